#include "printing/SektionsblattDateien.h"

#include <set>

#include "core/KVDoc.h"
#include "core/Text.h"
#include "printing/PrintJob.h"

namespace korvane {

namespace {

constexpr std::string_view kVorne = "Sektionsrangliste ";
constexpr std::string_view kEndung = ".pdf";
constexpr size_t kHoechstens = 200;  // bytes of a whole file name, room for " (99)"

// Cuts a UTF-8 text to at most `bytes` bytes without splitting a character.
std::string CutUtf8(std::string text, size_t bytes) {
    if (text.size() <= bytes) return text;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// The text as a part of a file name: forbidden characters become "_", leading dots and
// trailing dots and spaces go, cut to `bytes`; "_" when nothing is left.
std::string NamensTeil(std::string_view utf8, size_t bytes) {
    std::string name;
    for (char c : utf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool verboten = u < 0x20 || u == 0x7F ||
                              std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += verboten ? '_' : c;
    }
    while (!name.empty() && name.front() == '.') name.erase(0, 1);
    name = CutUtf8(std::move(name), bytes);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    if (name.empty()) name = "_";
    return name;
}

}  // namespace

std::string SektionsblattDateiname(std::string_view sektionUtf8) {
    return std::string(kVorne) +
           NamensTeil(sektionUtf8, kHoechstens - kVorne.size() - kEndung.size()) +
           std::string(kEndung);
}

std::string PdfDateiname(std::string_view titelUtf8) {
    return NamensTeil(titelUtf8, kHoechstens - kEndung.size()) + std::string(kEndung);
}

std::vector<SektionsblattDatei> SektionsblattDateien(const CKVDoc& doc) {
    std::vector<SektionsblattDatei> dateien;
    std::set<std::string> vergeben;
    for (const _sektion* s : SektionenNachName(doc)) {
        const std::string basis = SektionsblattDateiname(RecordToUtf8(s->name));
        std::string name = basis;
        for (int n = 2; !vergeben.insert(name).second; ++n)
            name = basis.substr(0, basis.size() - kEndung.size()) + " (" + std::to_string(n) + ")" +
                   std::string(kEndung);
        dateien.push_back({s->id, name});
    }
    return dateien;
}

}  // namespace korvane
