#pragma once

#include <QDialog>

#include "forms/ResultateForm.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace korvane {

class AppPaths;
class CKVDoc;
class DocumentSteps;
class RecordDialogs;
class UserPrompt;

// "Resultate erfassen": one line for the score sheet in hand (licence or name, result,
// low shot) above the list of the session's entries. Binds the widgets to a
// ResultateForm, which holds the rules; every result is in the document once its line
// was saved.
class CDlgResultate : public QDialog {
    Q_OBJECT

public:
    CDlgResultate(QWidget* owner, CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                  RecordDialogs& dialogs, DocumentSteps* steps = nullptr);

    ResultateForm& Form() { return form_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Closing by any way goes through the form, which asks about a result not saved.
    void reject() override;

private:
    void BuildWidgets();
    void Connect();
    void Apply(const ResultateForm::Outcome& o);
    void ShowForm();
    void FillListe();
    void Korrigieren();

    ResultateForm form_;
    RecordDialogs& dialogs_;
    CKVDoc& doc_;

    QLineEdit* eingabe_ = nullptr;
    QLabel* gewaehlt_ = nullptr;
    QLineEdit* ergebnis_ = nullptr;
    QLineEdit* tiefschuss_ = nullptr;
    QTreeWidget* liste_ = nullptr;
    QLabel* zaehler_ = nullptr;
    QPushButton* schliessen_ = nullptr;
};

// Opens the result entry modally on `doc` and returns when it is closed. `dialogs`
// opens the shooter dialog for a shooter the entry cannot find; `steps` takes each entry
// as a step. The caller refreshes the panes.
void ShowResultateDialog(QWidget* owner, CKVDoc& doc, UserPrompt& prompt, const AppPaths& paths,
                         RecordDialogs& dialogs, DocumentSteps* steps);

}  // namespace korvane
