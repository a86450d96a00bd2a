#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

#include "forms/UiServices.h"
#include "station/StationAccess.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace korvane {

class StationServer;
class StationService;
class WindowStationHost;

// "Stationen...": starts and stops the stations' service of the running window, shows
// the address to open (as text and QR code), the interface and port it listens on, the
// join code (a new one on demand) and the stations with their last entry and "Trennen".
// Off until started here; closing the dialog leaves a running service running.
class CDlgStationen : public QDialog {
    Q_OBJECT
public:
    CDlgStationen(QWidget* owner, StationDocument& host);
    ~CDlgStationen() override;

    bool Running() const;
    void Stop();

private:
    void BuildWidgets();
    void Start();
    void NewCode();
    void Refresh();
    void FillInterfaces();

    StationDocument& host_;
    SystemRandom random_;
    std::unique_ptr<StationService> service_;
    std::unique_ptr<StationServer> server_;

    QComboBox* interface_ = nullptr;
    QSpinBox* port_ = nullptr;
    QCheckBox* rangliste_ = nullptr;
    QPushButton* startStop_ = nullptr;
    QLabel* adresse_ = nullptr;
    QLabel* qr_ = nullptr;
    QLabel* code_ = nullptr;
    QPushButton* neuerCode_ = nullptr;
    QTreeWidget* stationen_ = nullptr;
    QPushButton* trennen_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* timer_ = nullptr;
};

// The stations' part of the print and export module: one dialog for the window's life,
// made at its first use.
class QtStationsView : public StationsView {
public:
    void ShowStations(QWidget* owner, StationDocument& host) override;
    void StopStations() override;

private:
    QPointer<CDlgStationen> dialog_;
};

}  // namespace korvane
