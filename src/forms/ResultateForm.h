#pragma once

#include <memory>
#include <string>
#include <vector>

namespace korvane {

class AppPaths;
class CKVDoc;
class DocumentSteps;
class UserPrompt;
struct UndoState;
struct _schuetze;

// "Resultate erfassen" without its widgets: one line (licence or name, result, low shot)
// that finds or creates the shooter and writes his result, the plausibility questions,
// and the list of the session's entries. Made for a stack of score sheets: licence,
// Return, result, Return, and the line is ready for the next sheet.
//
// Each saved entry is one step of the document's steps ("Resultat Muster Hans: 87"), so
// that undo takes back one sheet, not the sitting.
//
// `eingabe` holds record bytes (a name may carry umlauts); `ergebnis` and `tiefschuss`
// hold digits.
class ResultateForm {
public:
    enum Field { kEingabe, kErgebnis, kTiefschuss, kNone };

    // What the dialog does after an operation. `selectAll`: the text of the focused
    // field is selected, so that typing replaces it; otherwise the cursor goes to its end
    // (a name start to be typed on). `schuetzeDialog`: the user wants the full shooter
    // dialog for a new shooter; the dialog opens it and then calls SchuetzeDialogClosed.
    struct Outcome {
        Field focus = kNone;
        bool selectAll = true;
        bool schuetzeDialog = false;
        int lizenz = 0;  // with schuetzeDialog: the number typed, 0 for none
        bool close = false;
    };

    // One row of the session's list, newest first; texts are program texts (UTF-8).
    struct Zeile {
        int schuetzeId = 0;
        std::string name;
        std::string sektion;
        std::string kurs;
        std::string resultat;
        bool kranz = false;
    };

    // `steps` (may be null: no steps are made) takes each entry as a step.
    ResultateForm(CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                  DocumentSteps* steps = nullptr);
    ~ResultateForm();

    // Reads the default shooter file when the document holds no master records.
    Outcome Open();

    // Return in the licence field: digits look up the licence in the file, then in the
    // master data; anything else looks for shooters of the file whose "Name Vorname"
    // starts with it.
    Outcome EingabeReturn();
    // The licence field was typed in: a shooter looked up before leaves the line, so
    // that a result cannot go to him under another number.
    void EingabeGeaendert();
    // Return in the result or the low-shot field: the checks, then the save; the line
    // empties and the focus goes back to the licence.
    Outcome Speichern();
    // The Tiefschuss field changed (the shooter dialog's rule).
    void TiefschussChanged();
    // A row of the list chosen for correction: its shooter goes into the line.
    Outcome Korrigieren(int schuetzeId);
    // After the shooter dialog: the licence typed is looked up again, so that a shooter
    // the dialog created takes his result right away.
    Outcome SchuetzeDialogClosed();
    // Escape: a filled line is emptied, an empty one closes the dialog.
    Outcome Escape();
    // Closing: a result typed but not saved is asked about first.
    Outcome Schliessen();
    // Ctrl+Z: the session's last entry is undone (its step) and leaves the list; the line
    // empties. When the competition changed elsewhere since (an entry station), the step
    // is not the entry's any more and the user is told.
    Outcome Rueckgaengig();
    // The name of the step an entry makes: "Resultat Muster Hans: 87" (UTF-8).
    static std::string StepName(const _schuetze& s);

    // The shooter in the line, as "Name Vorname, Sektion, Kurs" (UTF-8); empty with none.
    std::string Gewaehlt() const;
    std::vector<Zeile> Liste() const;
    // "N erfasst, M ohne Resultat": shooters entered in this session, and every shooter
    // of the file still without points (youth and leaders too).
    std::string Zaehler() const;

    std::string eingabe;
    std::string ergebnis;
    std::string tiefschuss;

private:
    Outcome Laden(_schuetze& s, bool korrektur);
    // The checks before a save; false when the user said No to one.
    bool Plausibel(const _schuetze& s, int punkte);
    Outcome Leeren();
    _schuetze* Geladen();
    Outcome LizenzSuchen(int lizenz);
    Outcome NamenSuchen();
    Outcome Unbekannt(const char* heading, const std::string& text, int lizenz);

    CKVDoc& doc_;
    UserPrompt& prompt_;
    const AppPaths& paths_;
    // The shooter in the line: one of the file, or one made from the master data that
    // joins the file when his result is saved.
    int geladenId_ = 0;
    std::unique_ptr<_schuetze> neu_;
    // Loaded from the list to be corrected: no question about entering him again.
    bool korrektur_ = false;
    // The session's entries, newest first, each shooter once.
    std::vector<int> erfasst_;
    DocumentSteps* steps_;
    // The session's steps, oldest first: the state each led to and the list before it.
    struct Eintrag {
        std::shared_ptr<const UndoState> state;
        std::vector<int> erfasstVorher;
    };
    std::vector<Eintrag> eintraege_;
};

}  // namespace korvane
