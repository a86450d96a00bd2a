/*
 * Cuts the semicolon files with memchr on bytes. NextLine takes lines off the front of a view, and
 * SplitFields cuts a line into trimmed fields. Every result is a view into the caller's buffer, so
 * that buffer must outlive them.
 */
#include "masterdata/CsvText.h"

#include <cstring>

#include "core/Text.h"

namespace korvane {

std::string_view NextLine(std::string_view& buffer) {
    // An empty view is never passed to memchr.
    const void* lf = buffer.empty() ? nullptr : std::memchr(buffer.data(), '\n', buffer.size());
    size_t length =
        lf ? static_cast<size_t>(static_cast<const char*>(lf) - buffer.data()) + 1 : buffer.size();
    std::string_view line = buffer.substr(0, length);
    buffer.remove_prefix(length);
    return line;
}

std::string_view TrimField(std::string_view text) {
    return Trim(text, kWhiteSpace);
}

void SplitFields(std::string_view line, std::vector<std::string_view>& fields, size_t maxFields) {
    fields.clear();
    for (;;) {
        // Once maxFields - 1 fields are held, the search stops and the rest, semicolons included,
        // becomes the last field. With maxFields 3, "a;b;c;d" gives a, b and "c;d". A trailing
        // semicolon gives a final empty field.
        const void* sep = line.empty() || fields.size() + 1 >= maxFields
                              ? nullptr
                              : std::memchr(line.data(), ';', line.size());
        if (!sep) {
            fields.push_back(TrimField(line));
            return;
        }
        size_t length = static_cast<size_t>(static_cast<const char*>(sep) - line.data());
        fields.push_back(TrimField(line.substr(0, length)));
        line.remove_prefix(length + 1);
    }
}

}  // namespace korvane
