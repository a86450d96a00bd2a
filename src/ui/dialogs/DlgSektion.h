#pragma once

#include <QDialog>
#include <array>

#include "forms/SektionForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class CKVDoc;
class UserPrompt;

// "Sektionen erfassen / editieren": binds the section form to its widgets. The club
// number is a masked field; "Kursteilnehmer" acts when the user leaves it.
class CDlgSektion : public QDialog {
    Q_OBJECT
public:
    // Id 0: new sections one after another; otherwise that section.
    CDlgSektion(CKVDoc& doc, UserPrompt& prompt, int sektionId, QWidget* parent = nullptr);

    SektionForm& Form() { return form_; }
    QLineEdit* Field(SektionForm::Field f) const { return fields_[f]; }
    QPushButton* Ok() const { return ok_; }

    // The club number as stored: the field's text with "_" at the places not filled in.
    static std::string VereinsnummerOf(const QLineEdit* edit);
    static void ShowVereinsnummer(QLineEdit* edit, const std::string& value);

private:
    void ToForm();
    void FromForm();
    void Apply(const SektionForm::Outcome& o);
    void OnOk();

    SektionForm form_;
    std::array<QLineEdit*, SektionForm::kNone> fields_{};
    std::array<QLabel*, SektionForm::kNone> labels_{};
    QPushButton* ok_ = nullptr;
};

}  // namespace korvane
