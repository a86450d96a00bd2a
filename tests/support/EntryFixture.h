#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "core/AppPaths.h"
#include "core/KVDoc.h"
#include "support/RecordingPrompt.h"
#include "support/TempFolder.h"

namespace korvane::test {

// The ground of the shooter and result entry tests: a program folder whose master data
// is the fixture shooter file (tests/data/ui/schuetzen.csv; its clubs 1.19.0.10.001 to
// .003 are the sections the tests add), and the competition of 2024.
class EntryFixture : public ::testing::Test {
protected:
    EntryFixture() : folder(MakeTempFolder()), paths(folder) {
        std::filesystem::create_directories(folder + "Daten");
        std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/ui/schuetzen.csv",
                                   folder + "Daten/ruv-schuetzen.csv");
        doc.jahr = 2024;
    }

    // A section with its club number and course participants.
    int AddSektion(const std::string& name, const std::string& vereinsnummer, int kursbestand = 0) {
        _sektion s;
        s.name = name;
        s.vereinsnummer = vereinsnummer;
        s.kursbestand = kursbestand;
        return doc.AddSektion(std::move(s));
    }

    std::string folder;
    FixedAppPaths paths;
    CKVDoc doc;
    RecordingPrompt prompt;
};

}  // namespace korvane::test
