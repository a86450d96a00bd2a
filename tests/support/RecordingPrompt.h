#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/UserPrompt.h"

namespace korvane::test {

// Records every message the logic shows and plays scripted answers (first in, first
// out). Without a scripted answer a box answers with its default button. An answer
// still unplayed at the end fails the test: the box it was written for never came.
class RecordingPrompt : public UserPrompt {
public:
    RecordingPrompt() = default;
    RecordingPrompt(const RecordingPrompt&) = delete;
    RecordingPrompt& operator=(const RecordingPrompt&) = delete;
    ~RecordingPrompt() override {
        // A test that failed already may have stopped before its boxes came.
        if (::testing::Test::HasFailure() || (answers.empty() && inputAnswers.empty())) return;
        std::string unused;
        for (const PromptResult& r : answers) {
            unused.append(" ").append(AnswerName(r.answer));
            if (r.checkBoxChecked) unused.append("+checked");
        }
        for (const auto& a : inputAnswers) {
            if (a)
                unused.append(" input \"").append(*a).append("\"");
            else
                unused.append(" input cancel");
        }
        ADD_FAILURE() << "scripted answers never asked for:" << unused;
    }

    std::vector<PromptMessage> messages;
    std::vector<InputRequest> inputs;
    std::deque<PromptResult> answers;
    std::deque<std::optional<std::string>> inputAnswers;

    void Answer(PromptAnswer a, bool checked = false) { answers.push_back({a, checked}); }

    PromptResult Show(const PromptMessage& m) override {
        messages.push_back(m);
        if (!answers.empty()) {
            PromptResult r = answers.front();
            answers.pop_front();
            return r;
        }
        return {m.defaultAnswer, m.checkBoxChecked};
    }

    std::optional<std::string> Input(const InputRequest& r) override {
        inputs.push_back(r);
        if (inputAnswers.empty()) return std::nullopt;
        auto a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }

    const PromptMessage& Last() const { return messages.back(); }

private:
    static const char* AnswerName(PromptAnswer a) {
        switch (a) {
            case PromptAnswer::Ok:
                return "Ok";
            case PromptAnswer::Yes:
                return "Yes";
            case PromptAnswer::No:
                return "No";
            case PromptAnswer::Cancel:
                return "Cancel";
        }
        return "?";
    }
};

}  // namespace korvane::test
