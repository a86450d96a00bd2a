/*
 * Reads an XLSX workbook held in memory. minizip, fed by callbacks over a byte view, unpacks
 * single archive entries, and expat walks each entry's XML through XmlWalk, whose handlers see
 * names without namespace prefixes. Oeffnen must run first: it takes the sheet names and
 * relationship ids from the workbook, resolves each sheet's entry path through the workbook's
 * relationships, and loads the shared strings. LeseBlatt then reads one sheet's cells into a
 * Tabelle and looks up shared-string cells in the texts Oeffnen kept. The object keeps only a view
 * of the bytes, so they must outlive it.
 */
#include "imports/XlsxTabelle.h"

#include <expat.h>
#include <minizip/unzip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "core/Text.h"

namespace korvane {

namespace {

// No entry of a list's workbook comes near this; a larger one is refused, not unpacked.
constexpr uint64_t kMaxEntryBytes = uint64_t{256} << 20;
// The message for any input whose xl/workbook.xml cannot be unpacked.
constexpr const char* kKeineMappe = "Die Datei ist keine Excel-Arbeitsmappe (XLSX).";

// minizip reading from memory.
struct MemoryStream {
    std::string_view bytes;
    // The next byte MemRead returns; MemSeek never lets it pass bytes.size().
    uint64_t position = 0;
};

// Hands back the stream itself as minizip's handle, rewound to the start; the file name minizip
// passes is ignored.
voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int) {
    static_cast<MemoryStream*>(opaque)->position = 0;
    return opaque;
}

// Copies at most the bytes left after `position`, so a request past the end returns fewer bytes (0
// at the end) instead of reading beyond the view.
uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
    auto* m = static_cast<MemoryStream*>(stream);
    const uint64_t left = m->bytes.size() - m->position;
    const uLong n = static_cast<uLong>(std::min<uint64_t>(size, left));
    std::memcpy(buf, m->bytes.data() + m->position, n);
    m->position += n;
    return n;
}

// The archive is only read; any write reports 0 bytes written.
uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) {
    return static_cast<MemoryStream*>(stream)->position;
}

// Resolves the origin to a base and refuses unknown origins.
long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* m = static_cast<MemoryStream*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = m->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = m->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    // Refuses a target past the end without moving: for a 100-byte archive, SEEK_END with offset 0
    // gives position 100, while offset 1 returns -1.
    if (offset > m->bytes.size() - base) return -1;
    m->position = base + offset;
    return 0;
}

// Nothing to release, because the stream lives on ReadEntry's stack.
int ZCALLBACK MemClose(voidpf, voidpf) {
    return 0;
}

int ZCALLBACK MemError(voidpf, voidpf) {
    return 0;
}

// One archive entry's bytes; false when it is missing or broken.
bool ReadEntry(std::string_view archive, const std::string& name, std::string& out) {
    // Each call builds a fresh stream and minizip handle, so every entry read opens the archive
    // again.
    MemoryStream stream{archive};
    zlib_filefunc64_def io{};
    io.zopen64_file = MemOpen;
    io.zread_file = MemRead;
    io.zwrite_file = MemWrite;
    io.ztell64_file = MemTell;
    io.zseek64_file = MemSeek;
    io.zclose_file = MemClose;
    io.zerror_file = MemError;
    io.opaque = &stream;
    unzFile zip = unzOpen2_64("", &io);
    if (!zip) return false;
    bool ok = false;
    unz_file_info64 info{};
    // The name is matched case-sensitively (1), and the declared uncompressed size is checked
    // before any inflating, so an oversized entry is refused unpacked.
    if (unzLocateFile(zip, name.c_str(), 1) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size <= kMaxEntryBytes && unzOpenCurrentFile(zip) == UNZ_OK) {
        out.clear();
        char buffer[65536];
        int n;
        // The loop also ends when one more chunk would push `out` past the limit, leaving n
        // positive, which counts as failure; an entry whose header understates its size still
        // cannot grow beyond kMaxEntryBytes.
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0 &&
               out.size() + static_cast<size_t>(n) <= kMaxEntryBytes)
            out.append(buffer, static_cast<size_t>(n));
        // Success needs the read to have ended at 0 and the close to succeed. On failure the entry
        // is still closed, and `out` may hold a partial text the caller must not use.
        ok = n == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
        if (!ok) unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return ok;
}

// expat runs without namespace processing, so names arrive as written ("x:sheet", "r:id"); this
// keeps the part after the last colon.
std::string_view LocalName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// `atts` is expat's null-terminated array of name and value pairs; the first attribute whose local
// name matches wins, so "r:id" answers "id" but "sheetId" does not.
const char* Attribute(const char** atts, std::string_view local) {
    for (const char** a = atts; *a; a += 2)
        if (LocalName(a[0]) == local) return a[1];
    return nullptr;
}

// A small SAX walk over one XML text: the handlers see local names.
struct XmlWalk {
    std::function<void(std::string_view, const char**)> start;
    std::function<void(std::string_view)> end;
    std::function<void(std::string_view)> text;

    bool Run(const std::string& xml) {
        XML_Parser p = XML_ParserCreate("UTF-8");
        if (!p) return false;
        XML_SetUserData(p, this);
        // The captureless lambdas convert to the plain function pointers expat takes; the walk
        // itself travels as user data, and an unset handler is skipped.
        XML_SetElementHandler(
            p,
            [](void* self, const char* name, const char** atts) {
                auto* w = static_cast<XmlWalk*>(self);
                if (w->start) w->start(LocalName(name), atts);
            },
            [](void* self, const char* name) {
                auto* w = static_cast<XmlWalk*>(self);
                if (w->end) w->end(LocalName(name));
            });
        // expat may split one run of text over several calls, so text handlers append.
        XML_SetCharacterDataHandler(p, [](void* self, const char* s, int len) {
            auto* w = static_cast<XmlWalk*>(self);
            if (w->text) w->text(std::string_view(s, static_cast<size_t>(len)));
        });
        // The whole text goes in one final call; XML_Parse takes an int length, so a text over
        // INT32_MAX bytes fails like malformed XML.
        const bool ok = xml.size() <= INT32_MAX &&
                        XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
        XML_ParserFree(p);
        return ok;
    }
};

// "B12" -> column 1; a reference without letters gives `fallback`.
size_t ColumnOf(const char* ref, size_t fallback) {
    // Only upper-case letters count; the row digits end the name. Letters count in base 26 with A
    // as 1: "AA" gives 1*26+1 = 27, so column 26. Values past kMaxSpalten are clamped, which
    // LeseBlatt then drops.
    if (!ref || !(*ref >= 'A' && *ref <= 'Z')) return fallback;
    size_t column = 0;
    for (; *ref >= 'A' && *ref <= 'Z'; ++ref) {
        column = column * 26 + static_cast<size_t>(*ref - 'A' + 1);
        if (column > XlsxMappe::kMaxSpalten) return XlsxMappe::kMaxSpalten;
    }
    return column - 1;
}

// A number cell as a list shows it: whole numbers without decimals ("38718", not
// "38718.0"), anything else as written.
std::string NumberText(const std::string& v) {
    // The text must be consumed whole and be finite, whole and below 1e15 in size: "3.8718E4"
    // becomes "38718", while "1.5", "1e20" and "abc" come back unchanged.
    double d = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(d) ||
        d != std::floor(d) || std::fabs(d) >= 1e15)
        return v;
    return Format("%.0f", d);
}

// Targets are relative to xl/ unless they start with a slash: "worksheets/sheet1.xml" and
// "/xl/worksheets/sheet1.xml" both give "xl/worksheets/sheet1.xml".
std::string ResolveTarget(const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

}  // namespace

bool XlsxMappe::Oeffnen(std::string_view bytes, std::string& fehler) {
    // State is reset first, so a reused object keeps nothing from an earlier workbook, even when
    // this call fails.
    bytes_ = bytes;
    namen_.clear();
    pfade_.clear();
    texte_.clear();
    std::string xml;
    if (!ReadEntry(bytes, "xl/workbook.xml", xml)) {
        fehler = kKeineMappe;
        return false;
    }
    std::vector<std::string> ids;
    XmlWalk workbook;
    // Names and ids go into two parallel lists in sheet order; a missing attribute adds an empty
    // text so the lists stay aligned.
    workbook.start = [&](std::string_view name, const char** atts) {
        if (name != "sheet") return;
        const char* n = Attribute(atts, "name");
        const char* id = Attribute(atts, "id");
        namen_.emplace_back(n ? n : "");
        ids.emplace_back(id ? id : "");
    };
    if (!workbook.Run(xml) || namen_.empty()) {
        fehler = "Die Arbeitsmappe enthält kein lesbares Blatt.";
        namen_.clear();
        return false;
    }
    // The relationships are optional: without them, or for an id they do not list, a sheet falls
    // back to "xl/worksheets/sheetN.xml" with N its position from 1.
    std::map<std::string, std::string> targets;
    if (ReadEntry(bytes, "xl/_rels/workbook.xml.rels", xml)) {
        XmlWalk rels;
        rels.start = [&](std::string_view name, const char** atts) {
            if (name != "Relationship") return;
            const char* id = Attribute(atts, "Id");
            const char* target = Attribute(atts, "Target");
            if (id && target) targets[id] = ResolveTarget(target);
        };
        rels.Run(xml);
    }
    for (size_t i = 0; i < namen_.size(); ++i) {
        auto it = targets.find(ids[i]);
        pfade_.push_back(it != targets.end() ? it->second
                                             : Format("xl/worksheets/sheet%zu.xml", i + 1));
    }
    if (ReadEntry(bytes, "xl/sharedStrings.xml", xml)) {
        // The text of an item is its <t> elements, runs included; phonetic hints are not.
        int inItem = 0, inText = 0, inPhonetic = 0;
        // Each <si> opens a new entry, so a cell's index n names the n-th item counted from 0.
        XmlWalk strings;
        strings.start = [&](std::string_view name, const char**) {
            if (name == "si") {
                ++inItem;
                texte_.emplace_back();
            } else if (name == "t") {
                ++inText;
            } else if (name == "rPh") {
                ++inPhonetic;
            }
        };
        strings.end = [&](std::string_view name) {
            if (name == "si") --inItem;
            if (name == "t") --inText;
            if (name == "rPh") --inPhonetic;
        };
        strings.text = [&](std::string_view s) {
            if (inItem > 0 && inText > 0 && inPhonetic == 0) texte_.back().append(s);
        };
        // A broken shared-string part is dropped whole; the workbook still opens, and its
        // shared-string cells then read as empty.
        if (!strings.Run(xml)) texte_.clear();
    }
    return true;
}

bool XlsxMappe::LeseBlatt(size_t index, Tabelle& tabelle, std::string& fehler) const {
    tabelle = Tabelle{};
    tabelle.kodierung = "UTF-8";
    std::string xml;
    if (index >= pfade_.size() || !ReadEntry(bytes_, pfade_[index], xml)) {
        fehler = "Das Blatt kann nicht gelesen werden.";
        return false;
    }
    // Parser state shared by the handlers: the row being built, the last row number, the next
    // cell's column, and the current cell's type and gathered value.
    TabellenZeile row;
    int rowNumber = 0;
    size_t column = 0;
    std::string type, value;
    bool inCell = false, inValue = false, inInline = false;
    auto finishRow = [&] {
        // Cells are trimmed before the emptiness test, so a row of blanks is left out like an
        // empty one; the row is then reset.
        bool any = false;
        for (std::string& c : row.zellen) {
            c = std::string(Trim(c));
            any = any || !c.empty();
        }
        if (any) tabelle.zeilen.push_back(std::move(row));
        row = TabellenZeile{};
    };
    XmlWalk sheet;
    sheet.start = [&](std::string_view name, const char** atts) {
        if (name == "row") {
            const char* r = Attribute(atts, "r");
            const int n = r ? ParseIntText(r) : 0;
            // A row without its number, or out of order, follows the one before.
            rowNumber = std::min(kMaxZeilen, n > rowNumber ? n : rowNumber + 1);
            row = TabellenZeile{};
            row.nummer = rowNumber;
            column = 0;
        } else if (name == "c") {
            // A cell without "r" takes the running column, so it follows the cell before it.
            column = ColumnOf(Attribute(atts, "r"), column);
            const char* t = Attribute(atts, "t");
            type = t ? t : "n";
            value.clear();
            inCell = true;
        } else if (inCell && name == "v") {
            inValue = true;
        } else if (inCell && name == "is") {
            inInline = true;
        }
    };
    sheet.text = [&](std::string_view s) {
        if (inValue || inInline) value.append(s);
    };
    sheet.end = [&](std::string_view name) {
        if (name == "v") {
            inValue = false;
        } else if (name == "is") {
            inInline = false;
        } else if (name == "c" && inCell) {
            inCell = false;
            // Columns from kMaxSpalten on are dropped, though the count still advances. "s" looks
            // up a shared string, an index out of range giving empty text; "n" goes through
            // NumberText; "b", "str", "inlineStr" and the rest keep their text as written.
            if (column < kMaxSpalten) {
                std::string text;
                if (type == "s") {
                    const int i = ParseIntText(value);
                    if (i >= 0 && static_cast<size_t>(i) < texte_.size())
                        text = texte_[static_cast<size_t>(i)];
                } else if (type == "n") {
                    text = NumberText(value);
                } else {
                    text = value;
                }
                // Gaps are filled with empty cells: a cell at D after one at A leaves B and C
                // empty.
                if (row.zellen.size() <= column) row.zellen.resize(column + 1);
                row.zellen[column] = std::move(text);
            }
            ++column;
        } else if (name == "row") {
            finishRow();
        }
    };
    // A parse failure discards every row read so far.
    if (!sheet.Run(xml)) {
        tabelle = Tabelle{};
        fehler = "Das Blatt ist beschädigt und kann nicht gelesen werden.";
        return false;
    }
    return true;
}

}  // namespace korvane
