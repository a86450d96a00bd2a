#include "masterdata/CsvText.h"

#include <cstring>

namespace korvane {

namespace {

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view NextLine(std::string_view& buffer) {
    const void* lf = buffer.empty() ? nullptr : std::memchr(buffer.data(), '\n', buffer.size());
    size_t length =
        lf ? static_cast<size_t>(static_cast<const char*>(lf) - buffer.data()) + 1 : buffer.size();
    std::string_view line = buffer.substr(0, length);
    buffer.remove_prefix(length);
    return line;
}

std::string_view TrimField(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsTrimmed(text[begin])) ++begin;
    while (end > begin && IsTrimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

void SplitFields(std::string_view line, std::vector<std::string_view>& fields, size_t maxFields) {
    fields.clear();
    for (;;) {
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

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace korvane
