#pragma once

#include <QDialog>
#include <vector>

#include "forms/SchuetzeForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace korvane {

class AppPaths;
class CKVDoc;
class UserPrompt;

// "Schützen erfassen / editieren": binds the widgets to a SchuetzeForm, which holds the
// rules. Stays open after each save; closing keeps what was saved.
class CDlgSchuetze : public QDialog {
    Q_OBJECT

public:
    // `schuetzeId` 0 opens an empty form for a new shooter; a `lizenz` above 0 is typed
    // into it and looked up.
    CDlgSchuetze(QWidget* owner, CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                 int schuetzeId, int lizenz = 0);

    SchuetzeForm& Form() { return form_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Closing by any way goes through the form, which asks about an unsaved entry.
    void reject() override;

private:
    void BuildWidgets();
    // The three boxes and the column of buttons; each creates the widgets it holds.
    QGroupBox* BuildSchuetzeBox();
    QGroupBox* BuildResultatBox();
    QGroupBox* BuildDatenBox();
    QVBoxLayout* BuildButtons();
    void Connect();
    // Shows the form's fields.
    void ShowForm();
    // Shows the form's fields after an operation and moves the focus as it asks, or
    // closes the dialog.
    void Apply(const SchuetzeForm::Outcome& o);
    void FillCombo(QComboBox* combo, const std::vector<ListEntry>& entries,
                   std::vector<ListEntry>& shown);
    void SelectById(QComboBox* combo, int id);
    void MoveFocus(SchuetzeForm::Field field);
    void PressKey(SchuetzeForm::Key key);
    // The user left the licence or the birth date (the rule of FieldLeaveWatcher).
    void FieldLeft(QWidget* widget);

    SchuetzeForm form_;
    bool showing_ = false;  // the dialog itself writes the widgets
    std::vector<ListEntry> shownSektionen_;
    std::vector<ListEntry> shownGruppen_;

    QLineEdit* lizenz_ = nullptr;
    QComboBox* sektion_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* vorname_ = nullptr;
    QCheckBox* weiblich_ = nullptr;
    QLineEdit* geburtsdatum_ = nullptr;
    QComboBox* kurs_ = nullptr;
    QComboBox* gruppe_ = nullptr;
    QPushButton* neueGruppe_ = nullptr;
    QLineEdit* ergebnis_ = nullptr;
    QLineEdit* tiefschuss_ = nullptr;
    QCheckBox* auszeichnung_ = nullptr;
    QLineEdit* strasse_ = nullptr;
    QLineEdit* wohnort_ = nullptr;
    QLineEdit* telefonP_ = nullptr;
    QLineEdit* telefonG_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* kategorie_ = nullptr;
    QPushButton* speichern_ = nullptr;
    QPushButton* schliessen_ = nullptr;
    QPushButton* leereMaske_ = nullptr;
};

// Opens the shooter dialog modally on `doc` (0: a new shooter) and returns when it is
// closed; every saved shooter is in the document then. The caller refreshes the panes.
void ShowSchuetzeDialog(QWidget* owner, CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                        int schuetzeId, int lizenz = 0);

}  // namespace korvane
