// The date-time and integer text readers and the Windows-1252 <-> UTF-8 conversions.
// The first byte chooses the reader.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/DateTime.h"
#include "core/GeburtsdatumText.h"
#include "core/Text.h"
#include "files/SoapMessage.h"

using namespace korvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Zurich", 1);
    return 0;
}

namespace {

void CheckCalendarDate(const DateTime& d) {
    fuzz::Check(d.month >= 1 && d.month <= 12, "month outside the calendar");
    fuzz::Check(d.day >= 1 && d.day <= DaysInMonth(d.year, d.month), "day outside the month");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int which = data[0] % 7;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (which) {
        case 0: {
            DateTime d = ParseDateTimeText(text);
            fuzz::Check(d.valid, "the lenient date-time text gave an invalid date");
            CheckCalendarDate(d);
            fuzz::Check(d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 &&
                            d.second >= 0 && d.second < 60,
                        "time outside the day");
            FormatDate(d);
            break;
        }
        case 1:
            ParseIntText(text);
            break;
        case 2: {
            // Every Windows-1252 text survives the way to UTF-8 and back.
            std::string utf8 = Cp1252ToUtf8(text);
            fuzz::Check(Utf8ToCp1252(utf8) == text,
                        "Windows-1252 -> UTF-8 -> Windows-1252 differs");
            break;
        }
        case 3:
            Utf8ToCp1252(text);
            break;
        case 4:
            RecordToUtf8(text);
            break;
        case 5: {
            // The data-file reader keeps the fields of a text without offset as they are
            // (a month 23 stays 23); what uses a date copes with such fields.
            DateTime d = ParseSoapDateTime(text);
            FormatDate(d);
            DaysInMonth(d.year, d.month);
            break;
        }
        case 6: {
            DateTime d = ParseBirthDateField(text);
            if (d.valid) {
                CheckCalendarDate(d);
                BirthDateFieldText(d);
            }
            break;
        }
    }
    return 0;
}
