#pragma once

#include <QDialog>
#include <vector>

class QButtonGroup;
class QComboBox;

namespace korvane {

class CKVDoc;

// "Ranglisten drucken": which lists to print (the selection codes of the print job) and,
// for one section's sheet, which section.
class CDlgPrintAuswahl : public QDialog {
    Q_OBJECT
public:
    explicit CDlgPrintAuswahl(const CKVDoc& doc, QWidget* parent = nullptr);

    int Code() const { return code_; }
    int SektionId() const { return sektionId_; }
    // Chooses a code as a click on its radio button does (tests, keyboard).
    void SetCode(int code);

private:
    void UpdateSektionEnabled();

    QButtonGroup* buttons_;
    QComboBox* sektion_;
    int code_ = 1;
    int sektionId_ = 0;
};

}  // namespace korvane
