#pragma once

#include <QDialog>

#include "imports/Zusammenfuehren.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace korvane {

class CKVDoc;
class Clock;
class FileChooser;
class UserPrompt;

// "Datei" > "Importieren" > "Wettschiessen zusammenführen...": another competition file
// chosen and read, the dialog, and on "Zusammenführen" the plan written into the open
// one. True when the document changed.
bool FuehreWettschiessenZusammen(QWidget* owner, CKVDoc& doc, FileChooser& chooser,
                                 UserPrompt& prompt, const Clock& clock);

// Every record of the other file as new, equal or differing, the differing ones first; a
// differing record shows both values of each field and a choice "meine behalten" /
// "andere übernehmen", also for all at once. "Zusammenführen" is enabled once every differing
// record is decided.
class CDlgZusammenfuehren : public QDialog {
    Q_OBJECT

public:
    CDlgZusammenfuehren(MergePlan& plan, QWidget* owner);

private:
    void Fill();
    void Update();

    MergePlan& plan_;
    QTableWidget* table_ = nullptr;
    QLabel* summe_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace korvane
