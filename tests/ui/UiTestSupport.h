#pragma once

#include <QApplication>
#include <optional>
#include <string>
#include <vector>

#include "core/KVDoc.h"
#include "ui/FileChooser.h"

namespace korvane::test {

// Plays scripted file dialog answers (nullopt = cancelled) and records the options.
class ScriptedFileChooser : public FileChooser {
public:
    std::vector<std::optional<std::string>> answers;
    std::vector<FileDialogOptions> opens;
    std::vector<FileDialogOptions> saves;

    std::optional<std::string> ChooseOpen(const FileDialogOptions& o) override {
        opens.push_back(o);
        return Next();
    }
    std::optional<std::string> ChooseSave(const FileDialogOptions& o) override {
        saves.push_back(o);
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

inline int AddSektion(CKVDoc& doc, const std::string& name) {
    _sektion s;
    s.name = name;
    return doc.AddSektion(std::move(s));
}

inline int AddGruppe(CKVDoc& doc, int sektion, const std::string& name, bool jugend = false) {
    _gruppe g;
    g.sektion = sektion;
    g.name = name;
    g.flags = jugend ? _gruppe::kFlagJugend : 0;
    return doc.AddGruppe(std::move(g));
}

struct ShooterSpec {
    std::string name;
    std::string vorname;
    int sektion = 0;
    int kurs = 1;
    int punkte = 0;
    int tiefschuss = 0;
    int gruppe = 0;
    int lizenz = 0;
    DateTime birthdate{};
};

inline int AddSchuetze(CKVDoc& doc, const ShooterSpec& spec) {
    _schuetze s;
    s.name = spec.name;
    s.vorname = spec.vorname;
    s.sektion = spec.sektion;
    s.kurs = spec.kurs;
    s.punkte = spec.punkte;
    s.tiefschuss = spec.tiefschuss;
    s.gruppe = spec.gruppe;
    s.lizenz = spec.lizenz;
    s.birthdate = spec.birthdate;
    return doc.AddSchuetze(std::move(s));
}

// A temporary folder removed at the end of the test.
std::string MakeTempFolder();

}  // namespace korvane::test
