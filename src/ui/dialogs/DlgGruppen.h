#pragma once

#include <QDialog>

#include "forms/GruppenForm.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvane {

class CKVDoc;
class UserPrompt;

// "Gruppen erfassen / editieren": binds the group form to its widgets. A double-click
// (or Space) moves a shooter between the two lists.
class CDlgGruppen : public QDialog {
    Q_OBJECT
public:
    // Id 0: new groups one after another; otherwise that group.
    CDlgGruppen(CKVDoc& doc, UserPrompt& prompt, int gruppeId, QWidget* parent = nullptr);

    GruppenForm& Form() { return form_; }
    QComboBox* Sektion() const { return sektion_; }
    QLineEdit* Name() const { return name_; }
    QCheckBox* Jugend() const { return jugend_; }
    QListWidget* Frei() const { return frei_; }
    QListWidget* Mitglieder() const { return mitglieder_; }
    QPushButton* Ok() const { return ok_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box of the dialog with its fields, and the two lists with their buttons in it.
    QGroupBox* BuildBox();
    QGridLayout* BuildLists(QGroupBox* box);
    // The form's sections, name and youth flag, then its lists.
    void ShowForm();
    void Connect();
    void ShowLists();
    void Move(QListWidget* from);
    void OnOk();

    GruppenForm form_;
    QComboBox* sektion_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* jugend_ = nullptr;
    QListWidget* frei_ = nullptr;
    QListWidget* mitglieder_ = nullptr;
    QPushButton* hinzufuegen_ = nullptr;
    QPushButton* entfernen_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace korvane
