#pragma once

#include <QDialog>
#include <vector>

#include "forms/AnzeigeForm.h"

class QCheckBox;
class QComboBox;
class QScreen;
class QSpinBox;

namespace korvane {

class CKVDoc;
class SettingsStore;

// The settings box of "Ranglisten anzeigen": the screen, how long a page stays, the lists
// and a section's list. The choices are kept in the settings for the next time.
class CDlgAnzeige : public QDialog {
    Q_OBJECT

public:
    CDlgAnzeige(const CKVDoc& doc, SettingsStore& settings, QWidget* owner);

    AnzeigeEinstellungen Einstellungen() const;
    QScreen* Screen() const;

    void accept() override;

private:
    SettingsStore& settings_;
    QComboBox* screen_ = nullptr;
    QSpinBox* sekunden_ = nullptr;
    std::vector<QCheckBox*> listen_;
    QComboBox* sektion_ = nullptr;
};

}  // namespace korvane
