#include "files/ZipFunctions.h"

#include <minizip/zip.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/Text.h"

namespace korvane {

static_assert(std::char_traits<char>::length(CZipFunctions::kEntryComment) == 37);

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

tm_zip ZipTime(const std::optional<DateTime>& t) {
    tm_zip z{};
    if (!t) {
        z.tm_year = 1980;
        z.tm_mday = 1;
        return z;
    }
    z.tm_year = static_cast<uInt>(t->year);
    z.tm_mon = static_cast<uInt>(t->month - 1);
    z.tm_mday = static_cast<uInt>(t->day);
    z.tm_hour = static_cast<uInt>(t->hour);
    z.tm_min = static_cast<uInt>(t->minute);
    z.tm_sec = static_cast<uInt>(t->second);
    return z;
}

}  // namespace

int CZipFunctions::Zip(const std::string& archivePath, const std::string& sourcePath, bool append,
                       bool keepFolder, const std::optional<DateTime>& entryTime) {
    zip_fileinfo info{};
    info.tmz_date = ZipTime(entryTime);

    std::unique_ptr<FILE, FileCloser> source(std::fopen(sourcePath.c_str(), "rb"));
    if (!source) return kSourceUnreadable;

    std::string entryName = keepFolder ? sourcePath : FileNameOf(sourcePath);
    // An entry name never starts at the root of the extracting machine.
    while (!entryName.empty() && entryName.front() == '/') entryName.erase(0, 1);

    zipFile zip =
        zipOpen(archivePath.c_str(), append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    if (!zip) return kCreateFailed;
    if (zipOpenNewFileInZip(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, kEntryComment,
                            Z_DEFLATED, Z_DEFAULT_COMPRESSION) != ZIP_OK) {
        zipClose(zip, nullptr);
        return kCreateFailed;
    }

    int result = kOk;
    std::unique_ptr<char, decltype(&std::free)> buffer(
        static_cast<char*>(std::malloc(kCopyBufferSize)), &std::free);
    if (!buffer) {
        result = kNoMemory;
    } else {
        for (;;) {
            size_t n = std::fread(buffer.get(), 1, kCopyBufferSize, source.get());
            if (n > 0 && zipWriteInFileInZip(zip, buffer.get(), static_cast<unsigned>(n)) < 0) {
                result = kWriteFailed;
                break;
            }
            if (n < kCopyBufferSize) break;
        }
    }
    if (zipCloseFileInZip(zip) != ZIP_OK && result == kOk) result = kCloseEntryFailed;
    if (zipClose(zip, nullptr) != ZIP_OK && result == kOk) result = kCloseArchiveFailed;
    return result;
}

}  // namespace korvane
