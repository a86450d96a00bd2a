#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "TestFiles.h"
#include "core/AppPaths.h"
#include "core/FileErrors.h"
#include "core/KVDoc.h"
#include "masterdata/MasterData.h"
#include "support/MemoryLimit.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

TEST(MasterFiles, DevicesAndPipesAreRefusedWithoutWaiting) {
    test::TempDir tmp;
    const std::string fifo = tmp / "ruv-schuetzen.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FixedAppPaths paths(tmp.Path());
    // A reader that waits for the pipe's writer, or reads /dev/zero for ever, is ended
    // by the alarm, and the test program with it.
    alarm(20);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        CKVDoc doc;
        test::RecordingPrompt prompt;
        int count = -1;
        EXPECT_EQ(ImportVereine(doc, path, count, prompt), kImportFileError) << path;
        EXPECT_EQ(ImportStammdaten(doc, path, prompt, paths), kImportFileError) << path;
        ASSERT_EQ(prompt.messages.size(), 2u) << path;
        for (const auto& m : prompt.messages)
            EXPECT_EQ(m.text, FileErrorMessage(FileAction::Load, path, EINVAL)) << path;
    }
    alarm(0);
}

TEST(MasterFiles, FilesTooBigForTheMemoryGiveTheFileError) {
    test::TempDir tmp;
    // Written in pieces: see the memory-limit macro. 10 MB of persons with a number
    // each: their records need far more than the bytes.
    const std::string schuetzenPath = tmp / "schuetzen.csv";
    {
        std::ofstream out(schuetzenPath, std::ios::binary);
        out << "adressnummer;geschlecht;vorname;nachname;strasse;plz;ort;telefonp;telefonm;"
               "emailp;geburtsdatum;verein;kategorie\n";
        for (int i = 1; i <= 400000; ++i) out << i << ";m;;;;;;;;;;1.19.0.10.00;\n";
    }
    // A district has at most 1,000 club numbers: 30 MB of names, read and then copied.
    const std::string vereinePath = tmp / "vereine.csv";
    {
        std::ofstream out(vereinePath, std::ios::binary);
        out << "verein;vereinsname\n";
        const std::string name(30000, 'V');
        for (int i = 0; i < 1000; ++i)
            out << "1.19.0.10." << std::to_string(1000 + i).substr(1) << ";" << name << "\n";
    }
    FixedAppPaths paths(tmp.Path());

    test::ExpectSucceedsWithMemoryLimit(45u << 20, [&] {
        CKVDoc doc;
        test::RecordingPrompt prompt;
        if (ImportStammdaten(doc, schuetzenPath, prompt, paths) != kImportFileError) return 1;
        if (!doc.Stammdaten().empty()) return 2;
        doc.county = "1.19.0.10";
        int count = -1;
        if (ImportVereine(doc, vereinePath, count, prompt) != kImportFileError) return 3;
        if (count != 0) return 4;
        if (prompt.messages.size() != 2) return 5;
        if (prompt.messages[0].text != FileErrorMessage(FileAction::Load, schuetzenPath, ENOMEM))
            return 6;
        if (prompt.messages[1].text != FileErrorMessage(FileAction::Load, vereinePath, ENOMEM))
            return 7;
        return 0;
    });
}

}  // namespace
}  // namespace korvane
