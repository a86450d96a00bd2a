#pragma once

#include <string>

namespace korvane {

class CKVDoc;
class UserPrompt;

// The section dialog without its widgets: new sections one after another (id 0), or
// one existing section. Participants, counting results and WS points are computed and
// only shown; the OP, FS and WS points exist only for the district that scores them.
class SektionForm {
public:
    // The fields in tab order; kNone where a command moves the focus nowhere.
    enum Field {
        kVereinsnummer,
        kName,
        kKursbestand,
        kOpPoints,
        kFsPoints,
        kWettkampf,
        kZaehlresultate,
        kWsPoints,
        kNone
    };
    static constexpr const char* kLeereVereinsnummer = "_.__._.__.___";

    // What the dialog does after a command: where the focus goes (with the text
    // selected when `select`), and whether it closes.
    struct Outcome {
        Field focus = kNone;
        bool select = false;
        bool close = false;
    };

    CKVDoc& doc;
    const int sektionId;
    const bool withPoints;  // the district scores OP, FS and WS points

    // Record bytes for name and club number (the club number as the masked field shows
    // it, "_" at places not filled in), digits for the numbers.
    std::string name;
    std::string vereinsnummer;
    std::string kursbestand, wettkampf, zaehlresultate, oppoints, fspoints, wspoints;

    SektionForm(CKVDoc& doc, UserPrompt& prompt, int sektionId);
    bool IsNew() const { return sektionId == 0; }
    static bool IsPointsField(Field f) {
        return f == kOpPoints || f == kFsPoints || f == kWsPoints;
    }

    // Takes the edited section's values (new: empty texts, numbers 0); the focus goes to
    // the name.
    Outcome Open();
    // "Kursteilnehmer" was left. New: participants and counting results show 0. Edit:
    // the number is written into the section at once (0 counts the section's course
    // participants), participants and counting results are recomputed and shown.
    Outcome KursbestandLeft();
    // New: creates the section and empties the fields for the next one. Edit: writes
    // the fields, recomputes and closes.
    Outcome Ok();

private:
    struct Zahlen {
        int kursbestand, wettkampf, zaehlresultate, oppoints, fspoints;
    };
    // Every numeric field as a number; an emptied one is refused with the message and
    // its field in `refused`.
    bool Read(Zahlen& z, Field& refused);
    void Reset();
    void Show(const Zahlen& z);

    UserPrompt& prompt_;
};

}  // namespace korvane
