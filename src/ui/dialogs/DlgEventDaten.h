#pragma once

#include <QDialog>
#include <array>

#include "forms/EventDatenForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvane {

class CKVDoc;
class UserPrompt;
class FieldLeaveWatcher;

// "Grunddaten": binds the event data form to its widgets. Each edit field is written
// when the user leaves it; "Schliessen", Escape and the close box first write the field
// that has the focus, then close once a district is chosen.
class CDlgEventDaten : public QDialog {
    Q_OBJECT
public:
    CDlgEventDaten(CKVDoc& doc, UserPrompt& prompt, QWidget* parent = nullptr);

    EventDatenForm& Form() { return form_; }
    QComboBox* Bezirk() const { return bezirk_; }
    QLineEdit* Field(EventDatenForm::Field f) const { return fields_[f]; }
    QPushButton* Schliessen() const { return schliessen_; }

public slots:
    void reject() override;

private:
    void FieldLeft(QWidget* widget);

    EventDatenForm form_;
    QComboBox* bezirk_ = nullptr;
    std::array<QLineEdit*, EventDatenForm::kFieldCount> fields_{};
    QPushButton* schliessen_ = nullptr;
    FieldLeaveWatcher* watcher_ = nullptr;
};

}  // namespace korvane
