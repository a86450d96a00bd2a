// A data file that loads, exported in every format: the CSV files and the web page in
// memory, the workbook into a private temporary folder. No crash, every text stays
// UTF-8, the page never carries a tag that came from the file, and the workbook is
// written.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzDocument.h"
#include "FuzzSupport.h"
#include "export/CsvExport.h"
#include "export/ExportData.h"
#include "export/HtmlExport.h"
#include "export/XlsxExport.h"

using namespace korvane;

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseZurichTime();
    // tmpfs where there is one: the workbook is written for every input.
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/korvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) fuzz::Fail("no temporary folder");
    Folder() = pattern;
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CKVDoc doc;
    if (!fuzz::LoadSmallDocument(doc, data, size)) return 0;
    const ExportData exportData = CollectExportData(doc, ComputeRankings(doc));

    for (const CsvFile& file : CsvFiles(exportData))
        fuzz::Check(fuzz::IsValidUtf8(file.bytes), "a CSV file is no UTF-8");

    const std::string html = HtmlText(exportData);
    fuzz::Check(fuzz::IsValidUtf8(html), "the web page is no UTF-8");
    // Every text of the file is escaped: none of its markup reaches the page.
    for (std::string_view tag : {"<script", "<img", "<iframe", "<svg", "<b>"})
        fuzz::Check(html.find(tag) == std::string::npos, "markup from the file on the page");

    const std::string path = Folder() + "/ranglisten.xlsx";
    fuzz::Check(WriteXlsxFile(exportData, path) == 0, "the workbook was not written");
    std::filesystem::remove(path);
    return 0;
}
