#pragma once

#include <QWizard>
#include <array>
#include <functional>
#include <string>

#include "forms/NeuesWettschiessen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace korvane {

class UserPrompt;

// What the guide asks of the window: the master-data download (true when the club file
// came), and the save at the end (the save dialog and the new competition saved; true
// when it was).
struct NeuesWettschiessenAktionen {
    std::function<bool()> herunterladen;
    std::function<bool()> speichern;
};

// "Neues Wettschiessen": the guided new competition in three pages. "Durchführung":
// district, organising club, date, year and award limits; "Stammdaten": the federation's
// files, downloaded on request; "Sektionen": the district's clubs from the club file,
// chosen in a list. "Speichern..." asks for the file name and saves; the guide stays
// open when that is cancelled or fails. What the choices make is NeuesWettschiessenForm's.
class CDlgNeuesWettschiessen : public QWizard {
    Q_OBJECT
public:
    enum Seite { kDurchfuehrung, kStammdaten, kSektionen };

    // `vereineDatei`: the club file of the master data ("Daten/ruv-vereine.csv").
    CDlgNeuesWettschiessen(NeuesWettschiessenForm& form, UserPrompt& prompt,
                           std::string vereineDatei, NeuesWettschiessenAktionen aktionen,
                           QWidget* parent = nullptr);

    bool validateCurrentPage() override;

protected:
    void initializePage(int id) override;
    // "Zurück" from the clubs keeps their ticks.
    void cleanupPage(int id) override;

private:
    QWizardPage* MakeDurchfuehrung();
    QWizardPage* MakeStammdaten();
    QWizardPage* MakeSektionen();
    // The fields of the first page into the form.
    void TakeDurchfuehrung();
    void ShowStammdatenStand();
    void FillSektionen();
    void TakeSektionen();

    NeuesWettschiessenForm& form_;
    UserPrompt& prompt_;
    std::string vereineDatei_;
    NeuesWettschiessenAktionen aktionen_;
    bool vereineNeu_ = false;  // the club file came since the clubs were read

    QComboBox* bezirk_ = nullptr;
    QLineEdit* verein_ = nullptr;
    QLineEdit* datum_ = nullptr;
    QLineEdit* jahr_ = nullptr;
    std::array<QLineEdit*, NeuesWettschiessenForm::kKranzCount> kranz_{};
    QLabel* stand_ = nullptr;
    QLabel* sektionenText_ = nullptr;
    QListWidget* sektionen_ = nullptr;
};

}  // namespace korvane
