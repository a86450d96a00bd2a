#pragma once

#include <QDialog>
#include <string>

#include "forms/UrkundenForm.h"

class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace korvane {

class CKVDoc;

// "Urkunden drucken": the headline (`titel` offered), for whom (all shooters, the first N
// of each course, one section) and in which format; then print, preview or save as PDF.
// The form decides; the rankings are computed before the dialog opens.
class CDlgUrkunden : public QDialog {
    Q_OBJECT
public:
    CDlgUrkunden(const CKVDoc& doc, const Rankings& rankings, const std::string& titel,
                 QWidget* parent = nullptr);

    const UrkundenWahl& Wahl() const { return form_.wahl; }
    UrkundenAktion Aktion() const { return aktion_; }

private:
    void Update();

    UrkundenForm form_;
    UrkundenAktion aktion_ = UrkundenAktion::Drucken;
    QLineEdit* titel_;
    QButtonGroup* satz_;
    QButtonGroup* format_;
    QSpinBox* erste_;
    QComboBox* sektion_;
    QLabel* zusammenfassung_;
    QDialogButtonBox* buttons_;
};

}  // namespace korvane
