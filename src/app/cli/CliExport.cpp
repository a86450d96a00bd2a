#include <signal.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <ctime>

#include "cli/CliCommand.h"
#include "cli/CliLoad.h"
#include "cli/ConsolePrompt.h"
#include "core/Clock.h"
#include "core/FileErrors.h"
#include "core/FileIdentity.h"
#include "core/KVDoc.h"
#include "export/Export.h"
#include "export/ExportData.h"
#include "files/DocumentFiles.h"
#include "scoring/Ranglisten.h"

namespace korvane::cli {

namespace {

constexpr const char* kUsage =
    "export FILE.krv --format xlsx|csv|html OUT [--list LIST] [--decimal-comma] [--final] "
    "[--watch]";

int Usage() {
    std::fprintf(stderr,
                 "Usage: korvane-cli %s\n"
                 "LIST: einzel, einzel_jugend, gruppen, gruppen_jugend, sektionen, leiter, "
                 "teilnehmer\n"
                 "--decimal-comma: CSV with decimal commas (spreadsheets set to Germany or "
                 "Austria)\n"
                 "--final: the web page says \"definitiv\" instead of \"provisorisch\"\n"
                 "--watch: the web page with a reload hint, written again whenever FILE.krv "
                 "changes, until SIGINT (Ctrl+C) or SIGTERM\n",
                 kUsage);
    return 2;
}

int OnlyFor(const char* option, const char* format) {
    std::fprintf(stderr, "%s gilt nur für --format %s.\n", option, format);
    return 2;
}

// SIGINT or SIGTERM came during --watch.
volatile std::sig_atomic_t gStop = 0;

extern "C" void OnStop(int) {
    gStop = 1;
}

// Loads FILE and writes its live page; false, with the reason on stderr, when either fails.
bool WriteLivePage(const std::string& path, const std::string& out, ExportStand stand) {
    CliDocument file;
    if (!file.Load(path, true)) return false;
    CKVDoc& doc = file.Doc();
    ConsolePrompt& prompt = file.Prompt();
    if (const int error = InputAsOutputError(out, path)) {
        TellFileError(prompt, FileAction::Save, out, error);
        return false;
    }
    // A pipe or terminal named as OUT is written into, as by the export without --watch;
    // a link in its place (the folder may be open to others) is replaced, never followed.
    if (const auto failure =
            ExportLivePage(doc, ComputeRankings(doc), stand, SystemClock::Instance().Now(), out,
                           FileKind::PlacedOutput)) {
        // A write the stop cut short is not a failure worth telling.
        if (!gStop) TellFileError(prompt, failure->action, failure->path, failure->error);
        return false;
    }
    return true;
}

// --watch: the page at once (its failure ends the command), then again whenever FILE
// changes, looked at every second. Only a whole file is taken: one that cannot be loaded
// then (another program in the middle of writing it, or the file gone for a moment) is
// reported and the page stays as it was, whole, until the next change loads. SIGINT and
// SIGTERM end it with 0 once the step in hand is done; the page is replaced by a rename,
// so no signal leaves half of one.
int Watch(const std::string& path, const std::string& out, ExportStand stand) {
    // Without SA_RESTART: a write blocked on a pipe that nobody reads gives way to the signal.
    struct sigaction stop {};
    stop.sa_handler = OnStop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    FileStamp seen = StampOf(path);
    if (!WriteLivePage(path, out, stand)) return gStop ? 0 : 1;
    while (!gStop) {
        // A signal cuts the second short.
        const timespec poll{1, 0};
        nanosleep(&poll, nullptr);
        if (gStop) break;
        const FileStamp now = StampOf(path);
        if (now == seen) continue;
        seen = now;
        if (!WriteLivePage(path, out, stand) && !gStop)
            std::fprintf(stderr, "%s bleibt auf dem letzten Stand.\n", out.c_str());
    }
    return 0;
}

// Loads FILE, computes the six rankings and writes them with the statistics as an
// Excel workbook, a web page or CSV: with --list one list into the file OUT, without
// it every list into the folder OUT. With --watch the web page follows the file.
int RunExport(const std::vector<std::string>& args) {
    std::string path, out, format, list;
    bool decimalComma = false, final = false, watch = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--format" && hasValue && format.empty())
            format = args[++i];
        else if (arg == "--list" && hasValue && list.empty())
            list = args[++i];
        else if (arg == "--decimal-comma" && !decimalComma)
            decimalComma = true;
        else if (arg == "--final" && !final)
            final = true;
        else if (arg == "--watch" && !watch)
            watch = true;
        else if (!arg.empty() && arg[0] != '-' && path.empty())
            path = arg;
        else if (!arg.empty() && arg[0] != '-' && out.empty())
            out = arg;
        else
            return Usage();
    }
    if (path.empty() || out.empty() || format.empty()) return Usage();
    ExportRequest request;
    if (format == "xlsx")
        request.format = ExportFormat::Xlsx;
    else if (format == "csv")
        request.format = ExportFormat::Csv;
    else if (format == "html")
        request.format = ExportFormat::Html;
    else
        return Usage();
    if (!list.empty()) {
        if (request.format != ExportFormat::Csv) return OnlyFor("--list", "csv");
        if (!IsCsvListKey(list)) return Usage();
        request.csvList = list;
    }
    if (decimalComma && request.format != ExportFormat::Csv)
        return OnlyFor("--decimal-comma", "csv");
    if (final && request.format != ExportFormat::Html) return OnlyFor("--final", "html");
    if (watch && request.format != ExportFormat::Html) return OnlyFor("--watch", "html");
    request.decimalComma = decimalComma;
    request.stand = final ? ExportStand::Definitiv : ExportStand::Provisorisch;
    request.time = SystemClock::Instance().Now();
    if (watch) return Watch(path, out, request.stand);

    CliDocument file;
    if (!file.Load(path)) return 1;
    CKVDoc& doc = file.Doc();
    ConsolePrompt& prompt = file.Prompt();
    if (const int error = InputAsOutputError(out, path)) {
        TellFileError(prompt, FileAction::Save, out, error);
        return 1;
    }
    std::vector<std::string> warnings;
    if (const auto failure = ExportDocument(doc, ComputeRankings(doc), request, out, &warnings)) {
        TellFileError(prompt, failure->action, failure->path, failure->error);
        return 1;
    }
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "Warnung: %s\n", warning.c_str());
    return 0;
}

const CliRegistration kExport{{
    "export",
    kUsage,
    "write the rankings, the list of all shooters and the statistics as an Excel workbook, "
    "CSV or a web page (--watch: a page that follows the file)",
    RunExport,
}};

}  // namespace

}  // namespace korvane::cli
