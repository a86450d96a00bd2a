#include "printing/SektionsblattDateien.h"

#include <algorithm>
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

// Characters beyond ASCII that a file name must not carry: the C1 controls, the marks and
// overrides that turn the direction of a text (U+202E shows "...txt.exe.pdf" backwards)
// and the byte order mark.
bool IsHiddenControl(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Two names a Windows share takes for the same: equal but for the case of their
// letters (ASCII and Latin-1).
std::string CaseKey(const std::string& utf8) {
    std::string key = utf8;
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (c >= 'A' && c <= 'Z') key[i] = static_cast<char>(c + 32);
        const unsigned char next = i + 1 < key.size() ? static_cast<unsigned char>(key[i + 1]) : 0;
        if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97)
            key[i + 1] = static_cast<char>(next + 0x20);
    }
    return key;
}

// The text as a part of a file name: forbidden characters and hidden controls become "_",
// leading dots and trailing dots and spaces go, cut to `bytes`; "_" when nothing is left.
std::string NamensTeil(std::string_view utf8, size_t bytes) {
    std::string name;
    for (size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const size_t n = std::min(SequenceLength(u), utf8.size() - i);
            size_t at = i;
            const char32_t cp = NextUtf8(utf8, at);
            if (IsHiddenControl(cp))
                name += '_';
            else
                name.append(utf8.substr(i, n));
            i += n;
            continue;
        }
        const bool verboten = u < 0x20 || u == 0x7F ||
                              std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += verboten ? '_' : c;
        ++i;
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
        for (int n = 2; !vergeben.insert(CaseKey(name)).second; ++n)
            name = basis.substr(0, basis.size() - kEndung.size()) + " (" + std::to_string(n) + ")" +
                   std::string(kEndung);
        dateien.push_back({s->id, name});
    }
    return dateien;
}

Sektionsblaetter SektionsblaetterMitSchuetzen(const CKVDoc& doc, const Rankings& rankings) {
    std::set<int> ohne;
    for (const _sektion* s : SektionenOhneSchuetzen(doc, rankings)) ohne.insert(s->id);
    Sektionsblaetter out;
    for (SektionsblattDatei& d : SektionsblattDateien(doc)) {
        if (!ohne.contains(d.sektionId))
            out.dateien.push_back(std::move(d));
        else if (const _sektion* s = doc.FindSektion(d.sektionId))
            out.ohneSchuetzen.push_back(RecordToUtf8(s->name));
    }
    return out;
}

}  // namespace korvane
