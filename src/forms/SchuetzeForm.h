#pragma once

#include <string>
#include <vector>

#include "forms/ListEntry.h"

namespace korvane {

class AppPaths;
class CKVDoc;
class UserPrompt;
struct _schuetze;
struct _stammdaten;

// One entry of the course list.
struct KursEntry {
    int code;
    const char* text;  // program text
};

// The shooter dialog without its widgets: field values, the lists, the lookups and
// every message, carried out against the document and the prompt, so that each rule
// can be played through in a table test. The dialog writes what the user types into the
// fields, calls the operations for the user's actions and then shows the fields.
//
// Texts of the fields are record bytes (Windows-1252) except lizenznummer, ergebnis and
// tiefschuss, which hold digits. The birth date holds the field's text with '_' at the
// places not typed yet.
class SchuetzeForm {
public:
    // The fields in tab order; kNone where an operation moves the focus nowhere.
    enum Field {
        kLizenznummer,
        kSektion,
        kName,
        kVorname,
        kWeiblich,
        kGeburtsdatum,
        kKurs,
        kGruppe,
        kErgebnis,
        kTiefschuss,
        kNone
    };
    // The keys the dialog hands to the form.
    enum class Key { F4, F6, F7, F8, Enter, Escape };

    // What the dialog does after an operation: where the focus goes, and whether it
    // closes (the form has saved or been told to drop what it held by then).
    struct Outcome {
        Field focus = kNone;
        bool close = false;
    };

    SchuetzeForm(CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths);

    // The course list in its fixed order.
    static const std::vector<KursEntry>& KursListe();

    // Opening with a shooter id (0: a new shooter): the default shooter file is read
    // when the document holds no master records, the lists are filled, then the shooter
    // is shown or the form emptied.
    Outcome Open(int schuetzeId);

    // Every change of the Tiefschuss field: 0 or less empties it, more than 100 becomes
    // "100".
    void TiefschussChanged();

    // The user left a field. The birth date is refused when it is no date: the message
    // was shown and the focus goes back.
    Outcome LizenznummerLeft();
    Outcome GeburtsdatumLeft();
    // Return in the licence field: a number not looked up yet is looked up as leaving
    // the field does and the focus moves on; otherwise Return saves, as everywhere.
    Outcome LizenznummerReturn();

    // The user chose an entry of a list; `sektion` and `kurs` change only through these.
    void SektionChosen(int sektionId);
    void KursChosen(int kurs);

    // The buttons.
    void NeueGruppe();
    Outcome LeereMaske();
    // A shooter with neither name nor licence is refused with a message; the form keeps
    // what was typed then. A licence number typed but not looked up yet that names a
    // shooter of the file or a master record is looked up instead, and nothing is saved.
    Outcome Speichern();

    // A key of the dialog. F4 and Escape ask whether to save unsaved changes first.
    Outcome KeyPressed(Key key);

    // The user typed or chose something that is not in the document: for a new shooter
    // any entry (the section alone stays from shooter to shooter and does not count),
    // for a shown one any difference from what was shown.
    bool HasUnsavedChanges() const;

    bool Auszeichnung() const;
    // The shooter the form shows, 0 for a new one.
    int EditedId() const { return editedId_; }

    // What the user types or ticks; writing them does nothing else.
    std::string lizenznummer;
    std::string name;
    std::string vorname;
    bool weiblich = false;
    std::string geburtsdatum;
    int gruppe = 0;  // 0: the empty entry
    std::string ergebnis;
    std::string tiefschuss;
    // Set by the operations, only shown.
    int kurs = 0;
    int sektion = -1;  // -1 when the list is empty
    std::string strasse;
    std::string wohnort;
    std::string telefonP;
    std::string telefonG;
    std::string email;
    std::string kategorie;
    bool gruppeEnabled = true;
    bool punkteEnabled = false;
    std::vector<ListEntry> sektionen;
    std::vector<ListEntry> gruppen;

private:
    // What the user enters, compared for HasUnsavedChanges.
    struct Eingabe {
        std::string lizenznummer, name, vorname, geburtsdatum, ergebnis, tiefschuss;
        bool weiblich = false;
        int kurs = 0;
        int gruppe = 0;
        int sektion = -1;
        bool operator==(const Eingabe&) const = default;
    };
    Eingabe Current() const;
    // The save itself; false when it was refused or a lookup came first.
    bool Save();
    // The licence field holds a number not looked up yet that finds someone.
    bool LookupPending() const;
    Outcome Schliessen();
    _schuetze* Edited();
    _stammdaten* StammdatenZuLizenz();
    void ShowRecord();
    void EmptyForm();
    // `keepGruppe`: the group that stays selected when the new list still offers it.
    void SelectSektionByProgram(int sektionId, bool reversal, int keepGruppe = 0);
    void SelectKurs(int kurs, bool byUser);
    // Selects the course the age set (KursNachAlter); true when it set one.
    bool SelectKursNachAlter(int kurs);
    void FillGruppen(int keep);
    void UpdatePunkteEnabled();
    void Focus(Field field) { focus_ = field; }
    // The focus the operation asked for, handed to the dialog once.
    Outcome Done();

    CKVDoc& doc_;
    UserPrompt& prompt_;
    const AppPaths& paths_;
    int jahr_ = 0;
    int editedId_ = 0;
    bool filling_ = false;
    Field focus_ = kNone;
    // The form as last emptied or shown from the document.
    Eingabe shown_;
    // The licence number the form was last looked up or shown with.
    std::string lookedUp_;
};

}  // namespace korvane
