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

// The values minizip's plain zipOpenNewFileInZip2 uses.
constexpr int kMemLevel = 8;
constexpr uLong kVersionMadeBy = 0;
// General purpose bit 11: the entry name is UTF-8. Without it tools read the bytes in
// the old DOS code page.
constexpr uLong kFlagUtf8Name = 1u << 11;

uLong EntryNameFlags(const std::string& name) {
    for (unsigned char c : name)
        if (c > 127) return kFlagUtf8Name;
    return 0;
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
    // The entry is fed as a raw deflate stream made here: minizip's own deflating marks
    // text entries in the internal attributes, and a backup entry carries none.
    if (zipOpenNewFileInZip4(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, kEntryComment,
                             Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, kMemLevel,
                             Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeBy,
                             EntryNameFlags(entryName)) != ZIP_OK) {
        zipClose(zip, nullptr);
        if (!append) std::remove(archivePath.c_str());
        return kCreateFailed;
    }

    int result = kOk;
    uLong crc = crc32(0L, Z_NULL, 0);
    uLong size = 0;
    z_stream stream{};
    bool deflating = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                                  Z_DEFAULT_STRATEGY) == Z_OK;
    std::unique_ptr<Bytef, decltype(&std::free)> buffer(
        static_cast<Bytef*>(std::malloc(kCopyBufferSize)), &std::free);
    if (!buffer || !deflating) {
        result = kNoMemory;
    } else {
        Bytef out[1 << 16];
        bool last = false;
        while (!last && result == kOk) {
            size_t n = std::fread(buffer.get(), 1, kCopyBufferSize, source.get());
            last = n < kCopyBufferSize;
            // A short read is the end only when it is not an error; an entry cut short
            // by one would pass for a complete backup.
            if (std::ferror(source.get())) {
                result = kReadFailed;
                break;
            }
            crc = crc32(crc, buffer.get(), static_cast<uInt>(n));
            size += static_cast<uLong>(n);
            stream.next_in = buffer.get();
            stream.avail_in = static_cast<uInt>(n);
            int flush = last ? Z_FINISH : Z_NO_FLUSH;
            int z;
            do {
                stream.next_out = out;
                stream.avail_out = sizeof out;
                z = deflate(&stream, flush);
                size_t produced = sizeof out - stream.avail_out;
                if (z == Z_STREAM_ERROR ||
                    (produced &&
                     zipWriteInFileInZip(zip, out, static_cast<unsigned>(produced)) < 0)) {
                    result = kWriteFailed;
                    break;
                }
            } while (stream.avail_out == 0 || (last && z != Z_STREAM_END));
        }
    }
    if (deflating) deflateEnd(&stream);
    if (zipCloseFileInZipRaw(zip, size, crc) != ZIP_OK && result == kOk) result = kCloseEntryFailed;
    if (zipClose(zip, nullptr) != ZIP_OK && result == kOk) result = kCloseArchiveFailed;
    // A new archive that failed is no backup; one that existed keeps its earlier entries.
    if (result != kOk && !append) std::remove(archivePath.c_str());
    return result;
}

}  // namespace korvane
