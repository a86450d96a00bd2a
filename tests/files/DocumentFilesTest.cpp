/*
 * Tests LoadFile and SaveFile on real files in a temporary folder: what a load puts into the
 * document, the recent list, the data folder and a backup archive; how missing, empty, foreign,
 * cut, oversized or random files are reported; and how a save replaces the file, falls back to
 * overwriting in place, reports errors and keeps file modes. App bundles a FileContext with a
 * recording prompt, a fixed clock, a recent list and program paths, so each test can see every
 * effect of a call. The message texts are compared word for word, in German with \r\n line breaks.
 */
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "FilesTestSupport.h"
#include "core/AppPaths.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/KVDoc.h"
#include "core/RecentFileList.h"
#include "files/DocumentFiles.h"
#include "files/KrvWriter.h"
#include "support/HostileFiles.h"
#include "support/RecordingPrompt.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// A fixed moment makes backup names and zip timestamps predictable: it gives the suffix
// -20210527-182110.
const DateTime kNow = DateTime::Make(2021, 5, 27, 18, 21, 10);

// The application around a load or save: prompt, clock, recent list, program folder.
struct App {
    // Members are built in declaration order: dir before paths, which lives in it, and every
    // member context refers to before context, which must stay last.
    test::TempDir dir;
    CKVDoc doc;
    test::RecordingPrompt prompt;
    FixedClock clock{kNow};
    RecentFileList recent;
    FixedAppPaths paths{dir / "prog"};
    std::string dataFolder;
    FileContext context{doc, prompt, clock, &recent, &paths, &dataFolder};

    // The error_code overload makes a missing backup folder an empty list instead of an exception.
    std::vector<fs::path> Backups() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(paths.BackupFolder(), ec))
            out.push_back(e.path());
        return out;
    }
};

// The bytes of test::FillSample's document as WriteKrvDaten writes them; by the checks below it
// holds 2 sections and 3 shooters.
std::string SampleText() {
    CKVDoc doc;
    test::FillSample(doc);
    return WriteKrvDaten(doc);
}

TEST(LoadFile, AcceptedFileFillsTheDocumentAndLeavesABackup) {
    App app;
    std::string path = app.dir / "Meisterschaft 2021.krv";
    std::string text = SampleText();
    WriteBytes(path, text);
    // Marking the document modified first shows that a load clears the flag.
    app.doc.SetModified(true);

    EXPECT_TRUE(LoadFile(app.context, path));
    EXPECT_TRUE(app.prompt.messages.empty());
    EXPECT_EQ(app.doc.SchuetzeCount(), 3u);
    EXPECT_EQ(app.doc.FilePath(), path);
    EXPECT_EQ(app.doc.Title(), path);
    EXPECT_FALSE(app.doc.IsModified());
    // The data folder becomes the folder of the loaded file.
    EXPECT_EQ(app.dataFolder, app.dir.Path());
    EXPECT_EQ(app.recent.Entries(), std::vector<std::string>{path});

    // One archive named after the file and the moment, holding the file as it was.
    auto backups = app.Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].filename(), "Meisterschaft 2021-20210527-182110.zip");
    // The archive has one entry and no archive comment; the entry is named by the file name alone,
    // deflated (method 8), with no extra field, zero attributes and a 37-byte entry comment.
    unzFile zip = unzOpen(backups[0].c_str());
    ASSERT_NE(zip, nullptr);
    unz_global_info global{};
    ASSERT_EQ(unzGetGlobalInfo(zip, &global), UNZ_OK);
    EXPECT_EQ(global.number_entry, 1u);
    EXPECT_EQ(global.size_comment, 0u);
    ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
    unz_file_info info{};
    char name[256];
    char comment[64];
    ASSERT_EQ(
        unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, comment, sizeof comment),
        UNZ_OK);
    EXPECT_STREQ(name, "Meisterschaft 2021.krv");
    EXPECT_EQ(info.compression_method, 8u);
    EXPECT_EQ(info.size_file_extra, 0u);
    EXPECT_EQ(info.internal_fa, 0u);
    EXPECT_EQ(info.external_fa, 0u);
    EXPECT_EQ(info.size_file_comment, 37u);
    // The entry time is the clock's moment; tm_mon counts from 0, so 4 is May.
    EXPECT_EQ(info.tmu_date.tm_year, 2021u);
    EXPECT_EQ(info.tmu_date.tm_mon, 4u);
    EXPECT_EQ(info.tmu_date.tm_mday, 27u);
    EXPECT_EQ(info.tmu_date.tm_hour, 18u);
    EXPECT_EQ(info.tmu_date.tm_min, 21u);
    EXPECT_EQ(info.tmu_date.tm_sec, 10u);
    ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
    std::string content(info.uncompressed_size, '\0');
    EXPECT_EQ(unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size())),
              static_cast<int>(content.size()));
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK);  // checks the CRC
    unzClose(zip);
    EXPECT_TRUE(test::SameBytes(text, content));

    // The same file again within the same second replaces that archive.
    ASSERT_TRUE(LoadFile(app.context, path));
    EXPECT_EQ(app.Backups().size(), 1u);
}

// Each case starts from a fresh App holding one section, and a failed load must leave the document
// empty with exactly one message, or none for an empty file.
TEST(LoadFile, FailuresLeaveAnEmptyUnmodifiedDocumentWithTheirMessage) {
    const std::string notWellFormed = "SOAP: XML code is not well-formed.";
    struct Case {
        const char* label;
        std::string content;  // the file's bytes; "-" for no file at all
        const char* heading;  // nullptr: no message
        std::string text;     // "%p" stands for the path
        PromptIcon icon;
        bool keepsPath;
    } cases[] = {
        {"missing", "-", "Dateifehler",
         "Datei konnte nicht geladen werden:\r\n%p\r\n\r\nDatei oder Ordner nicht gefunden",
         PromptIcon::Exclamation, false},
        {"empty", "", nullptr, "", PromptIcon::Information, true},
        {"not xml", "Hello, world", "Dateifehler", notWellFormed, PromptIcon::Error, false},
        {"nul bytes", std::string(100, '\0'), "Dateifehler", notWellFormed, PromptIcon::Error,
         false},
        {"other envelope", "<Envelope><Body><m/></Body></Envelope>", "Dateifehler",
         "SOAP: Compatibility to version 1.1 expected", PromptIcon::Error, false},
        {"newer version",
         "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><krv_daten>"
         "<allgemein><version xsi:type=\"xsd:int\" xmlns:xsi=\"x\">1700</version></allgemein>"
         "</krv_daten></e:Body></e:Envelope>",
         "Datei kann nicht geladen werden!",
         "Bei dieser Datei handelt es sich entweder um keine gültige Datei oder sie wurde mit "
         "einer neueren Version erstellt.",
         PromptIcon::Exclamation, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        App app;
        std::string path = app.dir / "a.krv";
        if (c.content != "-") WriteBytes(path, c.content);
        _sektion s;
        app.doc.AddSektion(s);  // something to lose: a load always starts empty

        EXPECT_FALSE(LoadFile(app.context, path));
        if (c.heading) {
            ASSERT_EQ(app.prompt.messages.size(), 1u);
            std::string text = c.text;
            // Puts the real path where the expected text holds %p.
            if (size_t p = text.find("%p"); p != std::string::npos) text.replace(p, 2, path);
            EXPECT_EQ(app.prompt.Last().heading, c.heading);
            EXPECT_EQ(app.prompt.Last().text, text);
            EXPECT_EQ(app.prompt.Last().icon, c.icon);
        } else {
            EXPECT_TRUE(app.prompt.messages.empty());
        }
        EXPECT_EQ(app.doc.SektionCount(), 0u);
        // Ids restart at 1, so the failed load reset the whole document and not only its lists.
        EXPECT_EQ(app.doc.NextSektionId(), 1);
        EXPECT_FALSE(app.doc.IsModified());
        // Only an empty file keeps its path as the document's; the other failures clear it, and
        // the title follows the path either way.
        EXPECT_EQ(app.doc.FilePath(), c.keepsPath ? path : "");
        EXPECT_EQ(app.doc.Title(), app.doc.FilePath());
        // A file that did not load is no recent file.
        EXPECT_TRUE(app.recent.Entries().empty());
        // The data folder is set to the file's folder even when the load fails.
        EXPECT_EQ(app.dataFolder, app.dir.Path());
        EXPECT_TRUE(app.Backups().empty());
    }
}

// A file whose text ends before its document (cut short, a NUL byte, a block of zeros)
// loads what came before, and the load says where it stopped; a whole file, also with
// zeros after its end, says nothing. Both readers are met: the general one for the NUL
// bytes, the direct one for the cut.
TEST(LoadFile, AFileReadOnlyInPartSaysWhereItStopped) {
    // middle lies 300 bytes past "<schuetzen>", inside the shooters, so both sections before it
    // are read whole.
    const std::string whole = SampleText();
    const size_t middle = whole.find("<schuetzen>") + 300;
    std::string nul = whole;
    nul[middle] = '\0';
    std::string zeros = whole;
    // This replaces 4096 bytes from middle with zeros and keeps the file's length, unlike the NUL
    // case, which changes one byte.
    zeros.replace(middle, 4096, 4096, '\0');
    struct Case {
        const char* label;
        std::string bytes;
        std::optional<uint64_t> stoppedAt;
    } cases[] = {
        {"whole", whole, std::nullopt},
        {"zeros after the end", whole + std::string(4096, '\0'), std::nullopt},
        {"cut short", whole.substr(0, middle), middle},
        {"cut short after a byte order mark", "\xEF\xBB\xBF" + whole.substr(0, middle), middle + 3},
        {"a NUL byte", nul, middle},
        {"a block of zeros", zeros, middle},
    };
    // A byte order mark moves the stop by its 3 bytes, so the offset counts the file's bytes and
    // not the text's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        App app;
        const std::string path = app.dir / "a.krv";
        WriteBytes(path, c.bytes);
        ASSERT_TRUE(LoadFile(app.context, path));
        EXPECT_TRUE(app.prompt.messages.empty());
        // Whole files, also those with zeros after the end, leave stoppedEarlyAt empty.
        EXPECT_EQ(app.context.report.stoppedEarlyAt, c.stoppedAt);
        if (c.stoppedAt) {
            EXPECT_EQ(app.doc.SektionCount(), 2u);
            EXPECT_LT(app.doc.SchuetzeCount(), 4u);
        }
    }
    // The next load of a whole file forgets the earlier stop.
    App app;
    WriteBytes(app.dir / "cut.krv", whole.substr(0, middle));
    WriteBytes(app.dir / "whole.krv", whole);
    ASSERT_TRUE(LoadFile(app.context, app.dir / "cut.krv"));
    ASSERT_TRUE(app.context.report.stoppedEarlyAt);
    // The message gives the byte offset and the number of records read, as the sum of sections,
    // groups and shooters with each count.
    EXPECT_EQ(IncompleteFileText(app.dir / "cut.krv", *app.context.report.stoppedEarlyAt, app.doc),
              "Die Datei ist unvollständig:\r\n" + (app.dir / "cut.krv") +
                  "\r\n\r\nSie bricht nach " + std::to_string(middle) +
                  " Bytes mitten in den Daten ab. Gelesen wurden nur die " +
                  std::to_string(app.doc.SektionCount() + app.doc.GruppeCount() +
                                 app.doc.SchuetzeCount()) +
                  " Datensätze davor (2 Sektionen, " + std::to_string(app.doc.GruppeCount()) +
                  " Gruppen, " + std::to_string(app.doc.SchuetzeCount()) +
                  " Schützen); was danach kam, fehlt.");
    // A later complete load clears the stop the earlier load reported.
    ASSERT_TRUE(LoadFile(app.context, app.dir / "whole.krv"));
    EXPECT_FALSE(app.context.report.stoppedEarlyAt);
}

// An internal entity may not multiply the file: expat's limit on what entities add
// refuses it as not well-formed. Used as little as a real file might, it still reads.
TEST(LoadFile, AnEntityThatMultipliesTheFileIsRefused) {
    // The default EntityBomb is refused with the same message as any file that is not well-formed.
    App app;
    const std::string path = app.dir / "entity.krv";
    WriteBytes(path, test::EntityBomb());
    EXPECT_FALSE(LoadFile(app.context, path));
    ASSERT_EQ(app.prompt.messages.size(), 1u);
    EXPECT_EQ(app.prompt.Last().text, "SOAP: XML code is not well-formed.");
    // A smaller EntityBomb(2, 10) still loads, and its expansion becomes the section name of 20
    // characters.
    WriteBytes(path, test::EntityBomb(2, 10));
    ASSERT_TRUE(LoadFile(app.context, path));
    ASSERT_EQ(app.doc.SektionCount(), 1u);
    EXPECT_EQ(app.doc.SektionAt(0).name, std::string(20, 'E'));
}

// No name is 1,000 characters long: a longer text is cut there, never inside a
// reference, by either reader, and the load counts it for the warning.
TEST(LoadFile, TextsLongerThanAnyNameAreCut) {
    // A character reference is 7 bytes in the file but one character in the text, which is what
    // the limit counts.
    const std::string euro = "&#8364;";
    struct Case {
        const char* label;
        std::string name;
        std::string expected;
    } cases[] = {
        {"five megabytes", std::string(5u << 20, 'n'), std::string(1000, 'n')},
        {"a reference at the end", std::string(999, 'n') + euro + "xy",
         std::string(999, 'n') + euro},
        {"references only",
         [&] {
             std::string s;
             for (int i = 0; i < 1200; ++i) s += euro;
             return s;
         }(),
         [&] {
             std::string s;
             for (int i = 0; i < 1000; ++i) s += euro;
             return s;
         }()},
        {"exactly the longest", std::string(1000, 'n'), std::string(1000, 'n')},
    };
    // Every case runs once through the direct reader and once through the general one.
    for (bool general : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (general ? " (general reader)" : ""));
            CKVDoc doc;
            _sektion s;
            s.name = c.name;
            s.leiterort = "Ort";
            doc.AddSektion(s);
            std::string text = WriteKrvDaten(doc);
            // A reference sends the file to the general reader.
            if (general)
                text.replace(text.find("<allgemein>"), 11, "<allgemein href=\"#a\"/><x id=\"a\">")
                    .replace(text.find("</allgemein>"), 12, "</x>");
            App app;
            const std::string path = app.dir / "lang.krv";
            WriteBytes(path, text);
            ASSERT_TRUE(LoadFile(app.context, path));
            ASSERT_EQ(app.doc.SektionCount(), 1u);
            EXPECT_EQ(app.doc.SektionAt(0).name, c.expected);
            // The field after the cut name still arrives, so the cut text does not disturb the
            // rest of the record.
            EXPECT_EQ(app.doc.SektionAt(0).leiterort, "Ort");
            // Only a text that was actually cut is counted; exactly 1000 characters counts 0.
            EXPECT_EQ(app.context.report.textsShortened, c.name == c.expected ? 0u : 1u);
        }
    }
    // ShortenedTextsText turns the count into the warning text.
    EXPECT_EQ(ShortenedTextsText(2),
              "2 Texte der Datei waren länger als 1000 Zeichen und wurden auf diese Länge "
              "gekürzt.");
}

// 50 MB of random 64-bit words from a fixed seed, so a failure repeats the same way.
TEST(LoadFile, RandomBytesNeverCrashOrHang) {
    App app;
    std::mt19937_64 random(20240501);
    std::string bytes(50u << 20, '\0');
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        uint64_t v = random();
        std::memcpy(&bytes[i], &v, 8);
    }
    std::string path = app.dir / "random.krv";
    WriteBytes(path, bytes);
    EXPECT_FALSE(LoadFile(app.context, path));
    // The same bytes without NULs reach the parser as a whole.
    for (char& c : bytes)
        if (c == '\0') c = '<';
    WriteBytes(path, bytes);
    EXPECT_FALSE(LoadFile(app.context, path));
    // Each failed load shows one message, so two in all.
    ASSERT_EQ(app.prompt.messages.size(), 2u);
    EXPECT_EQ(app.prompt.Last().text, "SOAP: XML code is not well-formed.");
    // Even after 50 MB of input the failed load leaves no record and an unmodified document.
    EXPECT_EQ(app.doc.SektionCount() + app.doc.GruppeCount() + app.doc.SchuetzeCount(), 0u);
    EXPECT_FALSE(app.doc.IsModified());
}

// A plain file where the program folder belongs makes any backup fail; the load succeeds anyway
// and says nothing.
TEST(LoadFile, BackupFailureIsSilent) {
    App app;
    std::string path = app.dir / "a.krv";
    WriteBytes(path, SampleText());
    WriteBytes(app.dir / "prog", "a file where the program folder should be");
    EXPECT_TRUE(LoadFile(app.context, path));
    EXPECT_TRUE(app.prompt.messages.empty());
}

TEST(SaveFile, WritesTheDocumentAndClearsTheFlag) {
    App app;
    test::FillSample(app.doc);
    std::string path = app.dir / "out.krv";
    WriteBytes(path, "old");
    app.doc.SetFilePath(path);
    // Filling the sample marks the document modified, so the save must clear the flag.
    ASSERT_TRUE(app.doc.IsModified());

    EXPECT_TRUE(SaveFile(app.context));
    EXPECT_TRUE(app.prompt.messages.empty());
    EXPECT_TRUE(test::SameBytes(WriteKrvDaten(app.doc), ReadBytes(path)));
    EXPECT_FALSE(app.doc.IsModified());
    EXPECT_EQ(app.doc.Title(), path);
    EXPECT_EQ(app.recent.Entries(), std::vector<std::string>{path});
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(app.dir.Path()), fs::directory_iterator()), 1);
    // The saved file loads into the same competition.
    CKVDoc reloaded;
    FileContext again{reloaded, app.prompt, app.clock};
    ASSERT_TRUE(LoadFile(again, path));
    app.doc.SektionAt(0).leiterort.clear();  // a text of blanks comes back empty
    EXPECT_TRUE(test::SameBytes(WriteKrvDaten(app.doc), WriteKrvDaten(reloaded)));
}

// A folder that takes no new file: the file is overwritten in place, but only once a
// whole copy of it is in the backups, and the user is told where; without a copy the
// file stays as it was.
TEST(SaveFile, InPlaceOnlyAfterAWholeCopy) {
    // Every temporary file now fails to open with EACCES, which forces the in-place path; the
    // previous opener is put back at the end.
    const TempFileOpener previous =
        SetTempFileOpener([](const char*, int, unsigned) { return errno = EACCES, -1; });
    App app;
    test::FillSample(app.doc);
    const std::string path = app.dir / "kreis.krv";
    WriteBytes(path, "the old file");
    app.doc.SetFilePath(path);
    EXPECT_TRUE(SaveFile(app.context));
    EXPECT_EQ(ReadBytes(path), WriteKrvDaten(app.doc));
    ASSERT_EQ(app.Backups().size(), 1u);
    ASSERT_EQ(app.prompt.messages.size(), 1u);
    EXPECT_EQ(app.prompt.Last().heading, "Datei direkt überschrieben");
    // The message names the backup archive that holds the whole copy.
    EXPECT_NE(app.prompt.Last().text.find(app.Backups()[0].string()), std::string::npos);

    // With the program folder replaced by a plain file no backup can be made, so the save is
    // refused, the old bytes stay and the document remains modified.
    fs::remove_all(app.paths.ProgramFolder());
    WriteBytes(app.dir / "prog", "a file where the program folder should be");
    WriteBytes(path, "the old file");
    app.doc.SetModified(true);
    EXPECT_FALSE(SaveFile(app.context));
    EXPECT_EQ(ReadBytes(path), "the old file");
    EXPECT_TRUE(app.doc.IsModified());
    SetTempFileOpener(previous);
}

// Each case makes the target unopenable in another way, and each must give the same heading, icon
// and text form with its own error.
TEST(SaveFile, UnopenableTargetShowsTheSaveMessage) {
    struct Case {
        const char* label;
        std::string relative;
        std::string error;
    } cases[] = {
        {"folder deleted", "gone/out.krv", "Datei oder Ordner nicht gefunden"},
        {"folder is a file", "plain/out.krv", "Ist kein Ordner"},
        {"write-protected file", "ro.krv", "Zugriff verweigert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        App app;
        std::string path = app.dir / c.relative;
        // A file named plain stands where the folder would be, so the path goes through a
        // non-folder.
        if (c.relative == "plain/out.krv") WriteBytes(app.dir / "plain", "");
        if (c.relative == "ro.krv") {
            // root ignores file permissions, so the write-protected case cannot fail for it and is
            // skipped.
            if (geteuid() == 0) continue;  // root writes everything
            WriteBytes(path, "old");
            chmod(path.c_str(), 0444);
        }
        app.doc.AddSektion(_sektion{});
        app.doc.SetFilePath(path);

        EXPECT_FALSE(SaveFile(app.context));
        ASSERT_EQ(app.prompt.messages.size(), 1u);
        EXPECT_EQ(app.prompt.Last().heading, "Dateifehler");
        EXPECT_EQ(app.prompt.Last().text,
                  "Datei konnte nicht gespeichert werden:\r\n" + path + "\r\n\r\n" + c.error);
        EXPECT_EQ(app.prompt.Last().icon, PromptIcon::Exclamation);
        // A failed save keeps the document modified and the title unchanged and adds nothing to
        // the recent list.
        EXPECT_TRUE(app.doc.IsModified());
        EXPECT_EQ(app.doc.Title(), path);
        EXPECT_TRUE(app.recent.Entries().empty());
        if (c.relative == "ro.krv") {
            EXPECT_EQ(ReadBytes(path), "old");
        }
    }
}

TEST(SaveFile, FailedWriteKeepsTheOldFileWhole) {
    App app;
    std::string path = app.dir / "out.krv";
    WriteBytes(path, "the old competition");
    test::FillSample(app.doc);
    app.doc.SetFilePath(path);

    // A file-size limit below the document makes the write itself fail.
    struct rlimit old {};
    // A 1000-byte file-size limit lets the temporary file open but makes its writing fail.
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    // Ignoring SIGXFSZ turns the excess into a failed write with an error instead of ending the
    // test process.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool saved = SaveFile(app.context);
    // Limit and handler are restored before any assertion can stop the test.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    ASSERT_EQ(app.prompt.messages.size(), 1u);
    EXPECT_EQ(app.prompt.Last().heading, "Dateifehler");
    EXPECT_EQ(app.prompt.Last().text, "Beim Schreiben der Datei ist ein Fehler aufgetreten:\r\n" +
                                          path + "\r\n\r\nDatei zu groß");
    // The old file is untouched, and the folder holds nothing else, so the temporary file was
    // removed.
    EXPECT_EQ(ReadBytes(path), "the old competition");
    EXPECT_TRUE(app.doc.IsModified());
    EXPECT_EQ(std::distance(fs::directory_iterator(app.dir.Path()), fs::directory_iterator()), 1);
}

// Saving through a symbolic link writes the file it points to, leaves the link a link, and keeps
// that file's 0640 mode.
TEST(SaveFile, KeepsTheModeAndFollowsALink) {
    App app;
    std::string real = app.dir / "real.krv";
    std::string link = app.dir / "link.krv";
    WriteBytes(real, "old");
    chmod(real.c_str(), 0640);
    fs::create_symlink(real, link);
    app.doc.SetFilePath(link);
    ASSERT_TRUE(SaveFile(app.context));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), WriteKrvDaten(app.doc));
    struct stat st {};
    stat(real.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A new file gets the mode any new file of the user gets.
    mode_t old = umask(027);
    std::string fresh = app.dir / "fresh.krv";
    app.doc.SetFilePath(fresh);
    bool saved = SaveFile(app.context);
    umask(old);
    ASSERT_TRUE(saved);
    stat(fresh.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace korvane
