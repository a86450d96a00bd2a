#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/FileChooser.h"

namespace korvane::test {

// Plays scripted file dialog answers (nullopt = cancelled) and records the options.
class ScriptedFileChooser : public FileChooser {
public:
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
