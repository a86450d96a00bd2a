#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane {

class AppPaths;
class CKVDoc;
class UserPrompt;
struct _schuetze;
struct _stammdaten;

// The fields of the shooter dialog, in tab order; also what the form asks the dialog
// to move the focus to.
enum class SchuetzeFeld {
    Lizenznummer,
    Sektion,
    Name,
    Vorname,
    Weiblich,
    Geburtsdatum,
    Kurs,
    Gruppe,
    Ergebnis,
    Tiefschuss,
};

// The keys the dialog handles itself.
enum class SchuetzeTaste { F4, F6, F7, F8, Enter, Escape };

// One entry of the section or group list: the record's id and its name (record bytes).
struct ListenEintrag {
    int id = 0;
    std::string name;
    bool operator==(const ListenEintrag&) const = default;
};

// One entry of the course list.
struct KursEintrag {
    int code;
    const char* text;  // program text
};

// The shooter dialog without its widgets: field values, the lists, the lookups and
// every message, carried out against the document and the prompt, so that each rule
// can be played through in a table test. The dialog writes what the user types with
// the setters, calls the operations for the user's actions and then shows the state.
//
// Texts of the fields are record bytes (Windows-1252) except Lizenznummer, Ergebnis and
// Tiefschuss, which hold digits. The birth date holds the field's text with '_' at the
// places not typed yet.
class SchuetzeForm {
public:
    SchuetzeForm(CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths);

    // The course list in its fixed order.
    static const std::vector<KursEintrag>& KursListe();

    // Opening with a shooter id (0: a new shooter): the default shooter file is read
    // when the document holds no master records, the lists are filled, then the shooter
    // is shown or the form emptied.
    void Open(int schuetzeId);

    // What the user typed or ticked; nothing else happens.
    void SetLizenznummer(std::string text) { lizenz_ = std::move(text); }
    void SetName(std::string text) { name_ = std::move(text); }
    void SetVorname(std::string text) { vorname_ = std::move(text); }
    void SetWeiblich(bool on) { weiblich_ = on; }
    void SetGeburtsdatum(std::string text) { geburtsdatum_ = std::move(text); }
    void SetGruppe(int id) { gruppe_ = id; }
    void SetErgebnis(std::string text) { ergebnis_ = std::move(text); }
    // Every change of the field: 0 or less empties it, more than 100 becomes "100".
    void SetTiefschuss(std::string text);

    // The user left a field.
    void LizenznummerLeft();
    // False when the text is no date: the message was shown and the focus goes back.
    bool GeburtsdatumLeft();

    // The user chose an entry of a list.
    void SektionChosen(int sektionId);
    void KursChosen(int kurs);

    // The buttons.
    void NeueGruppe();
    void LeereMaske();
    void Speichern();

    // A key of the dialog; true when the dialog is to close (what the form holds is
    // not saved).
    bool Taste(SchuetzeTaste taste);

    // State for the dialog to show.
    const std::string& Lizenznummer() const { return lizenz_; }
    const std::string& Name() const { return name_; }
    const std::string& Vorname() const { return vorname_; }
    bool Weiblich() const { return weiblich_; }
    const std::string& Geburtsdatum() const { return geburtsdatum_; }
    int Kurs() const { return kurs_; }
    int Sektion() const { return sektion_; }  // -1 when the list is empty
    int Gruppe() const { return gruppe_; }    // 0: the empty entry
    const std::string& Ergebnis() const { return ergebnis_; }
    const std::string& Tiefschuss() const { return tiefschuss_; }
    bool Auszeichnung() const;
    const std::string& Strasse() const { return strasse_; }
    const std::string& Wohnort() const { return wohnort_; }
    const std::string& TelefonP() const { return telefonP_; }
    const std::string& TelefonG() const { return telefonG_; }
    const std::string& Email() const { return email_; }
    const std::string& Kategorie() const { return kategorie_; }
    bool GruppeEnabled() const { return gruppeEnabled_; }
    bool PunkteEnabled() const { return punkteEnabled_; }
    const std::vector<ListenEintrag>& Sektionen() const { return sektionen_; }
    const std::vector<ListenEintrag>& Gruppen() const { return gruppen_; }
    // The shooter the form shows, 0 for a new one.
    int EditedId() const { return editedId_; }

    // Where the focus is to go after the latest operation; taking it clears it.
    std::optional<SchuetzeFeld> TakeFocus();

private:
    _schuetze* Edited();
    _stammdaten* StammdatenZuLizenz();
    void ShowRecord();
    void EmptyForm();
    // `keepGruppe`: the group that stays selected when the new list still offers it.
    void SelectSektionByProgram(int sektionId, bool reversal, int keepGruppe = 0);
    void SelectKurs(int kurs, bool byUser);
    // The course the age in the event's year sets (leader, youth); true when it set one.
    bool SelectKursNachGeburtsjahr(int geburtsjahr);
    void FillGruppen(int keep);
    void UpdatePunkteEnabled();
    void Focus(SchuetzeFeld feld) { focus_ = feld; }

    CKVDoc& doc_;
    UserPrompt& prompt_;
    const AppPaths& paths_;
    int jahr_ = 0;
    int editedId_ = 0;
    bool filling_ = false;

    std::string lizenz_;
    std::string name_;
    std::string vorname_;
    bool weiblich_ = false;
    std::string geburtsdatum_;
    int kurs_ = 0;
    int sektion_ = -1;
    int gruppe_ = 0;
    std::string ergebnis_;
    std::string tiefschuss_;
    std::string strasse_;
    std::string wohnort_;
    std::string telefonP_;
    std::string telefonG_;
    std::string email_;
    std::string kategorie_;
    bool gruppeEnabled_ = true;
    bool punkteEnabled_ = false;
    std::vector<ListenEintrag> sektionen_;
    std::vector<ListenEintrag> gruppen_;
    std::optional<SchuetzeFeld> focus_;
};

}  // namespace korvane
