// The workbook reader: zip archive, workbook, relations, shared strings and sheets, from
// the bytes of a file; every sheet the workbook names is read (the first eight).
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "imports/XlsxTabelle.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XlsxMappe mappe;
    std::string fehler;
    if (!mappe.Oeffnen(std::string_view(reinterpret_cast<const char*>(data), size), fehler)) {
        fuzz::Check(!fehler.empty() && mappe.Blaetter().empty(),
                    "a refused workbook without reason");
        return 0;
    }
    fuzz::Check(!mappe.Blaetter().empty(), "a workbook without sheets was opened");
    for (size_t i = 0; i < mappe.Blaetter().size() && i < 8; ++i) {
        Tabelle t;
        if (!mappe.LeseBlatt(i, t, fehler)) {
            fuzz::Check(t.zeilen.empty(), "a failed sheet kept rows");
            continue;
        }
        for (const TabellenZeile& z : t.zeilen) {
            fuzz::Check(z.zellen.size() <= XlsxMappe::kMaxSpalten, "a row beyond the column limit");
            fuzz::Check(z.nummer >= 1 && z.nummer <= XlsxMappe::kMaxZeilen,
                        "a row numbered outside the sheet");
            for (const std::string& cell : z.zellen)
                fuzz::Check(fuzz::IsValidUtf8(cell), "a cell is no valid UTF-8");
        }
    }
    return 0;
}
