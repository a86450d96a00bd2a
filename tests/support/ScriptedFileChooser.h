#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/FileChooser.h"

namespace korvane::test {

// Plays scripted file dialog answers (nullopt = cancelled) and records the options. An
// answer still unplayed at the end fails the test, as the recording prompt's do: the
// dialog it was written for never came.
class ScriptedFileChooser : public FileChooser {
public:
    ScriptedFileChooser() = default;
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;
    ~ScriptedFileChooser() override {
        if (::testing::Test::HasFailure() || answers.empty()) return;
        std::string unused;
        for (const auto& a : answers) unused.append(" ").append(a ? "\"" + *a + "\"" : "cancel");
        ADD_FAILURE() << "scripted file dialog answers never asked for:" << unused;
    }

    std::vector<std::optional<std::string>> answers;
    std::vector<FileDialogOptions> opens;
    std::vector<FileDialogOptions> saves;
    std::vector<FileDialogOptions> folders;

    std::optional<std::string> ChooseOpen(const FileDialogOptions& o) override {
        opens.push_back(o);
        return Next();
    }
    std::optional<std::string> ChooseSave(const FileDialogOptions& o) override {
        saves.push_back(o);
        return Next();
    }
    std::optional<std::string> ChooseFolder(const FileDialogOptions& o) override {
        folders.push_back(o);
        return Next();
    }

private:
    std::optional<std::string> Next() {
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

}  // namespace korvane::test
