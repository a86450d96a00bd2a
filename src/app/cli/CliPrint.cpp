#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/FileIdentity.h"
#include "core/KVDoc.h"
#include "files/DocumentFiles.h"
#include "lists/RanglistenZeilen.h"
#include "printing/PrintJob.h"
#include "printing/RecordingCanvas.h"
#include "printing/SektionsblattDateien.h"
#include "printing/UrkundenLayout.h"
#include "printing/qt/PdfExport.h"
#include "printing/qt/PrintFont.h"
#include "scoring/Ranglisten.h"

namespace korvane::cli {

namespace {

constexpr const char* kUsage =
    "print FILE.krv (--selection N [--section ID] | --node CODE) [--pdf OUT.pdf] [--ops]\n"
    "       korvane-cli print FILE.krv --selection 6 --all-sections --pdf FOLDER [--force]\n"
    "       korvane-cli print FILE.krv --certificates [--format a4|a5] [--first N | --section ID]\n"
    "                         (--pdf OUT.pdf | --ops)";

template <typename T>
std::optional<T> Number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int Usage() {
    std::fprintf(stderr, "Usage: korvane-cli %s\n", kUsage);
    return 2;
}

// The section the selection dialog offers first.
int FirstSektionByName(const CKVDoc& doc) {
    const std::vector<const _sektion*> sektionen = SektionenNachName(doc);
    return sektionen.empty() ? 0 : sektionen.front()->id;
}

std::string PdfPathFor(const std::string& krv) {
    const size_t slash = krv.find_last_of('/');
    const size_t dot = krv.find_last_of('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExt ? krv.substr(0, dot) : krv) + ".pdf";
}

// Loads FILE and prints a print selection (1..11, as the print selection dialog numbers
// them) or what the list pane shows for a tree node into an A4 PDF; --ops lists every
// drawing operation on stdout. Without --pdf and --ops the PDF goes next to FILE.
// The "Stand" of the sheets: now, or SOURCE_DATE_EPOCH (seconds since 1970) where it is
// set, so that a script or a test gets the same sheets on every run.
std::optional<DateTime> PrintTime() {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch) return SystemClock::Instance().Now();
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (errno != 0 || *end != '\0' || seconds < 0) return SystemClock::Instance().Now();
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    if (!localtime_r(&t, &local)) return SystemClock::Instance().Now();
    return DateTime::Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec);
}

// Fonts and the PDF writer need a GUI application; no screen is needed. Null when one
// runs already.
std::unique_ptr<QGuiApplication> GuiApplication() {
    if (QGuiApplication::instance()) return nullptr;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's notes about the session (no runtime folder, no screen) are not the user's
    // concern here; its errors still reach stderr.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
    });
    static int argc = 1;
    static char name[] = "korvane-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Whether the print font is there; says why not.
bool PrintFontReady() {
    const std::optional<std::string> fehler = LoadPrintFont();
    if (fehler) std::fprintf(stderr, "%s\n", fehler->c_str());
    return !fehler;
}

// Every section's sheet as its own PDF in `folder` (made when missing). Files already there
// stop the run before anything is written, unless `force`; each file is written whole or
// not at all.
int PrintAllSections(const CKVDoc& doc, const std::string& input, const std::string& folder,
                     bool force, ConsolePrompt& prompt) {
    if (doc.SektionCount() == 0) {
        std::fprintf(stderr, "Nichts zu drucken: die Datei hat keine Sektionen.\n");
        return 1;
    }
    const Rankings rankings = ComputeRankings(doc);
    const Sektionsblaetter blaetter = SektionsblaetterMitSchuetzen(doc, rankings);
    const std::vector<SektionsblattDatei>& dateien = blaetter.dateien;
    if (!blaetter.ohneSchuetzen.empty()) {
        std::fprintf(stderr, "Ohne Sektionsblatt, da ohne Schützen:\n");
        for (const std::string& name : blaetter.ohneSchuetzen)
            std::fprintf(stderr, "  %s\n", name.c_str());
    }
    if (dateien.empty()) {
        std::fprintf(stderr, "Nichts zu drucken: keine Sektion hat Schützen.\n");
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        TellFileError(prompt, FileAction::Save, folder, ec ? ec.value() : ENOTDIR);
        return 1;
    }
    auto pathOf = [&folder](const SektionsblattDatei& d) {
        return (std::filesystem::path(folder) / d.name).string();
    };
    std::vector<std::string> vorhanden;
    for (const SektionsblattDatei& d : dateien)
        if (std::filesystem::symlink_status(pathOf(d), ec).type() !=
            std::filesystem::file_type::not_found)
            vorhanden.push_back(d.name);
    if (!vorhanden.empty() && !force) {
        std::fprintf(stderr, "Diese Dateien gibt es in %s schon (--force ersetzt sie):\n",
                     folder.c_str());
        for (const std::string& name : vorhanden) std::fprintf(stderr, "  %s\n", name.c_str());
        return 1;
    }
    const std::optional<DateTime> stand = PrintTime();
    const std::unique_ptr<QGuiApplication> app = GuiApplication();
    if (!PrintFontReady()) return 1;
    for (const SektionsblattDatei& d : dateien) {
        const std::string out = pathOf(d);
        if (const int error = InputAsOutputError(out, input)) {
            TellFileError(prompt, FileAction::Save, out, error);
            return 1;
        }
        const std::vector<PrintPage> pages =
            SelectionPages(doc, rankings, auswahl::kEinzelSektion, d.sektionId);
        if (const int error = WritePdf(out, JobDrawing(doc, rankings, pages, stand),
                                       JobTitle(doc, pages), FileKind::PlacedOutput)) {
            TellFileError(prompt, FileAction::Save, out, error);
            return 1;
        }
    }
    std::printf("%zu Sektionsblätter in %s\n", dateien.size(), folder.c_str());
    return 0;
}

// Whether the file has a section with the id; says so when not.
bool HasSektion(const CKVDoc& doc, int id, const std::string& input) {
    if (doc.FindSektion(id)) return true;
    std::fprintf(stderr, "Eine Sektion mit der Id %d gibt es in %s nicht.\n", id, input.c_str());
    return false;
}

// Draws the job into an A4 PDF (titled `title`) and writes it to `pdf` unless that is
// empty; with `ops` lists the drawing operations of its pages on stdout.
int RenderJob(const std::function<void(PageCanvas&)>& draw, const std::string& title,
              const std::string& pdf, bool ops) {
    const std::unique_ptr<QGuiApplication> app = GuiApplication();
    if (!PrintFontReady()) return 1;
    // The operations are always those of the PDF's pages, also when no PDF is kept.
    std::string operations;
    const std::string bytes = RenderPdf(
        [&](PageCanvas& canvas) {
            RecordingCanvas recorder(&canvas);
            draw(ops ? static_cast<PageCanvas&>(recorder) : canvas);
            operations = recorder.Joined();
        },
        title);
    if (ops) std::fwrite(operations.data(), 1, operations.size(), stdout);
    if (pdf.empty()) return 0;
    if (const int error = WriteFileAtomically(pdf, bytes)) {
        ConsolePrompt prompt(stderr);
        TellFileError(prompt, FileAction::Save, pdf, error);
        return 1;
    }
    return 0;
}

// The options of the certificates.
struct CertificateOptions {
    bool wanted = false;
    std::optional<UrkundenFormat> format;
    std::optional<int> first;
};

// Certificates of all shooters, the first N of each course or one section's shooters.
int PrintCertificates(const CKVDoc& doc, const std::string& input,
                      const CertificateOptions& options, std::optional<int> section,
                      const std::string& pdf, bool ops, ConsolePrompt& prompt) {
    UrkundenWahl wahl;
    wahl.format = options.format.value_or(UrkundenFormat::A4);
    if (options.first) {
        wahl.satz = UrkundenSatz::ErsteJeKurs;
        wahl.erste = *options.first;
    } else if (section) {
        if (!HasSektion(doc, *section, input)) return 1;
        wahl.satz = UrkundenSatz::Sektion;
        wahl.sektionId = *section;
    }
    const std::vector<Urkunde> urkunden = UrkundenFor(doc, ComputeRankings(doc), wahl);
    if (urkunden.empty()) {
        std::fprintf(stderr, "Nichts zu drucken: keine Urkunden für diese Auswahl.\n");
        return 1;
    }
    if (const int error = InputAsOutputError(pdf, input)) {
        TellFileError(prompt, FileAction::Save, pdf, error);
        return 1;
    }
    return RenderJob([&](PageCanvas& canvas) { PrintUrkunden(doc, urkunden, wahl, canvas); },
                     JobTitle(doc, std::string("Urkunden")), pdf, ops);
}

int RunPrint(const std::vector<std::string>& args) {
    std::string path, pdf;
    std::optional<int> selection, section;
    std::optional<NodeCode> nodeCode;
    bool ops = false;
    bool allSections = false;
    bool force = false;
    CertificateOptions certificates;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--ops") {
            ops = true;
        } else if (arg == "--all-sections") {
            allSections = true;
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--certificates") {
            certificates.wanted = true;
        } else if (arg == "--format" && hasValue) {
            const std::string& format = args[++i];
            if (format != "a4" && format != "a5") return Usage();
            certificates.format = format == "a4" ? UrkundenFormat::A4 : UrkundenFormat::A5;
        } else if (arg == "--first" && hasValue) {
            certificates.first = Number<int>(args[++i]);
            if (!certificates.first || *certificates.first < 1) return Usage();
        } else if (arg == "--selection" && hasValue) {
            selection = Number<int>(args[++i]);
            if (!selection) return Usage();
        } else if (arg == "--section" && hasValue) {
            section = Number<int>(args[++i]);
            if (!section) return Usage();
        } else if (arg == "--node" && hasValue) {
            nodeCode = Number<NodeCode>(args[++i]);
            if (!nodeCode) return Usage();
        } else if (arg == "--pdf" && hasValue) {
            pdf = args[++i];
        } else if (path.empty() && !arg.empty() && arg[0] != '-') {
            path = arg;
        } else {
            return Usage();
        }
    }
    if (path.empty()) return Usage();
    if (certificates.wanted) {
        if (selection || nodeCode || allSections || force || (certificates.first && section) ||
            (pdf.empty() && !ops)) {
            std::fprintf(stderr,
                         "--certificates gilt ohne --selection und --node, mit --first oder "
                         "--section (nicht beiden) und mit --pdf oder --ops.\n");
            return 2;
        }
    } else if (certificates.format || certificates.first) {
        return Usage();
    }
    if (!certificates.wanted &&
        (selection.has_value() == nodeCode.has_value() || (section && !selection)))
        return Usage();
    if (selection && (*selection < auswahl::kErste || *selection > auswahl::kLetzte)) {
        std::fprintf(stderr, "Die Auswahl %d gibt es nicht; erlaubt sind %d bis %d.\n", *selection,
                     auswahl::kErste, auswahl::kLetzte);
        return 2;
    }
    // A tree node (--node) has no selection: an empty one is not selection 6.
    if (allSections && (selection != auswahl::kEinzelSektion || section || ops || pdf.empty())) {
        std::fprintf(stderr,
                     "--all-sections gilt nur für die Auswahl 6 (--selection 6, nicht --node), "
                     "mit --pdf ORDNER und ohne --section und --ops.\n");
        return 2;
    }
    if (force && !allSections) return Usage();
    if (section && selection && *selection != auswahl::kEinzelSektion) {
        std::fprintf(stderr,
                     "--section gilt nur für die Auswahl 6 (Einzelrangliste einer Sektion).\n");
        return 2;
    }

    CliDocument file;
    if (!file.Load(path)) return 1;
    CKVDoc& doc = file.Doc();
    ConsolePrompt& prompt = file.Prompt();

    if (allSections) return PrintAllSections(doc, path, pdf, force, prompt);
    if (certificates.wanted)
        return PrintCertificates(doc, path, certificates, section, pdf, ops, prompt);

    if (selection && section && !HasSektion(doc, *section, path)) return 1;
    const Rankings rankings = ComputeRankings(doc);
    const std::vector<PrintPage> pages =
        selection ? SelectionPages(doc, rankings, *selection,
                                   section ? *section : FirstSektionByName(doc))
                  : NodePages(doc, rankings, *nodeCode);
    if (pages.empty()) {
        std::fprintf(stderr, "Nichts zu drucken: %s\n",
                     !selection                ? "für diesen Knoten wird nichts gedruckt."
                     : doc.SektionCount() == 0 ? "die Datei hat keine Sektionen."
                                               : "keine Sektion hat Schützen.");
        return 1;
    }

    if (pdf.empty() && !ops) pdf = PdfPathFor(path);
    // "print list.pdf" would otherwise put the PDF in the place of its own data file.
    if (const int error = InputAsOutputError(pdf, path)) {
        TellFileError(prompt, FileAction::Save, pdf, error);
        return 1;
    }
    const std::optional<DateTime> stand = PrintTime();
    return RenderJob(JobDrawing(doc, rankings, pages, stand), JobTitle(doc, pages), pdf, ops);
}

const CliRegistration kPrint{{
    "print",
    kUsage,
    "print a selection (1-12), a tree node's list or certificates into an A4 PDF, or list the "
    "drawing",
    RunPrint,
}};

}  // namespace

}  // namespace korvane::cli
