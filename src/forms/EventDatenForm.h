#pragma once

#include <array>
#include <string>
#include <vector>

namespace korvane {

class CKVDoc;
class UserPrompt;

// The event data dialog without its widgets. There is no OK: each field is written into
// the document when the user leaves it, and "Schliessen" writes the district and closes,
// but only once a district is chosen.
class EventDatenForm {
public:
    // The edit fields in tab order.
    enum Field { kJahr, kVerein, kDatum, kKurs1, kKurs2, kKurs3, kKurs4, kKurs5, kKurs6, kU15 };
    static constexpr int kFieldCount = 10;

    EventDatenForm(CKVDoc& doc, UserPrompt& prompt) : doc_(doc), prompt_(prompt) {}

    // The district list: the empty entry, then the districts in table order. Entry i
    // stands for table index i - 1 (the empty entry for -1).
    static std::vector<std::string> BezirkEntries();
    static bool IsNumeric(Field f) { return f != kVerein && f != kDatum; }

    // Takes the document's values into the fields: the district whose code equals
    // `county` (or none), numbers as "%d".
    void Open();
    // The field was left: its value goes into the document at once; a numeric field
    // gives the number at the start of its text, 0 when it is empty. A changed value
    // marks the document modified, so that closing the program asks to save.
    void FieldLeft(Field f);
    // "Schliessen", Escape and the close box. Without a district: the message, and
    // false (the dialog stays open with the focus on the district list). Otherwise
    // `county` takes the district's code and the dialog may close.
    bool Close();

    // Record bytes for the two texts, digits for the numbers.
    std::array<std::string, kFieldCount> text;
    int bezirk = -1;  // table index; -1: the empty entry

private:
    int* Number(Field f);

    CKVDoc& doc_;
    UserPrompt& prompt_;
};

}  // namespace korvane
