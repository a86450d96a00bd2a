#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/UserPrompt.h"

namespace korvane::test {

// Records every message the logic shows and plays scripted answers (first in, first
// out). Without a scripted answer a box answers with its default button.
class RecordingPrompt : public UserPrompt {
public:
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
};

}  // namespace korvane::test
