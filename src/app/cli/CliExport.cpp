#include <cstdio>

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

namespace korvane::cli {

namespace {

constexpr const char* kUsage =
    "export FILE.krv --format xlsx|csv|html OUT [--list LIST] [--decimal-comma] [--final]";

int Usage() {
    std::fprintf(stderr,
                 "Usage: korvane-cli %s\n"
                 "LIST: einzel, einzel_jugend, gruppen, gruppen_jugend, sektionen, leiter, "
                 "teilnehmer\n"
                 "--decimal-comma: CSV with decimal commas (spreadsheets set to Germany or "
                 "Austria)\n"
                 "--final: the web page says \"definitiv\" instead of \"provisorisch\"\n",
                 kUsage);
    return 2;
}

int OnlyFor(const char* option, const char* format) {
    std::fprintf(stderr, "%s gilt nur für --format %s.\n", option, format);
    return 2;
}

// Loads FILE, computes the six rankings and writes them with the statistics as an
// Excel workbook, a web page or CSV: with --list one list into the file OUT, without
// it every list into the folder OUT.
int RunExport(const std::vector<std::string>& args) {
    std::string path, out, format, list;
    bool decimalComma = false, final = false;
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
    request.decimalComma = decimalComma;
    request.stand = final ? ExportStand::Definitiv : ExportStand::Provisorisch;
    request.time = SystemClock::Instance().Now();

    ConsolePrompt prompt(stderr);
    CKVDoc doc;
    FileContext context{doc, prompt, SystemClock::Instance()};
    if (!LoadForCli(context, prompt, path)) return 1;
    if (const int error = InputAsOutputError(out, path)) {
        TellFileError(prompt, FileAction::Save, out, error);
        return 1;
    }
    std::vector<std::string> warnings;
    if (const auto failure = ExportDocument(doc, request, out, &warnings)) {
        const std::string message = WithoutCarriageReturns(
            FileErrorMessage(failure->action, failure->path, failure->error));
        std::fprintf(stderr, "Dateifehler\n%s\n", message.c_str());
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
    "CSV or a web page",
    RunExport,
}};

}  // namespace

}  // namespace korvane::cli
