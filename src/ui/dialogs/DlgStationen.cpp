/*
 * Runs a local web service through which other devices enter results, and keeps this dialog's view
 * of it current. Start builds a StationService over the host document, then a StationServer over
 * that service, tells the host to take work and starts the server on the chosen address and port.
 * Stop tells the host to stop taking work, stops the server and destroys server and service. A
 * one-second timer calls Refresh, which locks network and port while running, redraws address and
 * QR code only when the URL changes, shows the join code with its remaining time and rebuilds the
 * station list, keeping the selected station by id. QtStationsView keeps one dialog and shows or
 * stops it on request.
 */
#include "ui/dialogs/DlgStationen.h"

#include <qrencode.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Clock.h"
#include "station/StationService.h"
#include "station/http/StationServer.h"
#include "ui/adapters/QtText.h"

namespace korvane {

namespace {

// Starting value of the port spin box, which keeps every port within 1024 to 65535.
constexpr int kDefaultPort = 8080;
// Used both as the scaled size of the QR image and as the fixed size of its label, so the pixmap
// fills the label exactly.
constexpr int kQrPixels = 220;

// Shorthand for converting every text that comes from the service, the server or the URL.
QString Program(const std::string& text) {
    return QStringFromProgram(text);
}

// The address as a QR code a phone's camera opens; empty when it cannot be made.
QPixmap QrCode(const std::string& text) {
    // Version 0 lets libqrencode choose the smallest version that fits; level M error correction,
    // 8-bit mode, case-sensitive. A null result gives an empty pixmap, which leaves the label
    // blank.
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) return {};
    // Two light modules of margin on every side; a 25-module code becomes a 29 by 29 image before
    // scaling.
    const int quiet = 2;
    const int size = code->width + 2 * quiet;
    QImage image(size, size, QImage::Format_Mono);
    // Every pixel starts at colour index 1; each dark module is then set to index 0.
    image.fill(1);
    // Only the low bit of each module byte marks a dark module; libqrencode keeps its own flags in
    // the other bits.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1) image.setPixel(x + quiet, y + quiet, 0);
    // Freed before scaling, since the modules are already copied into the image.
    QRcode_free(code);
    // Fast scaling copies pixels without smoothing, so module edges stay sharp for the camera.
    return QPixmap::fromImage(
        image.scaled(kQrPixels, kQrPixels, Qt::KeepAspectRatio, Qt::FastTransformation));
}

}  // namespace

// Widgets and the interface list exist before the timer and the first Refresh, which read them; no
// service is started here, so the dialog opens in the stopped state.
CDlgStationen::CDlgStationen(QWidget* owner, StationDocument& host) : QDialog(owner), host_(host) {
    setObjectName(QStringLiteral("dlgStationen"));
    setWindowTitle(QStringLiteral("Stationen"));
    BuildWidgets();
    FillInterfaces();
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &CDlgStationen::Refresh);
    // Each tick updates the join-code countdown and the station list for as long as the dialog
    // lives.
    timer_->start(1000);
    Refresh();
}

// Stop also calls host_.StopTakingWork, which destroying the server and service members alone
// would not do.
CDlgStationen::~CDlgStationen() {
    Stop();
}

void CDlgStationen::BuildWidgets() {
    auto* hinweis = new QLabel(
        QStringLiteral("Weitere Geräte (Handy, Tablet, Laptop) im Netz der Halle erfassen "
                       "Resultate im Browser. Jede Station meldet sich mit einem Namen und dem "
                       "Code unten an; jede Eingabe ist ein Schritt, der sich rückgängig machen "
                       "lässt."),
        this);
    hinweis->setWordWrap(true);

    interface_ = new QComboBox(this);
    interface_->setObjectName(QStringLiteral("netzwerk"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("port"));
    port_->setRange(1024, 65535);
    port_->setValue(kDefaultPort);
    rangliste_ =
        new QCheckBox(QStringLiteral("&Rangliste für Zuschauer unter derselben Adresse"), this);
    rangliste_->setObjectName(QStringLiteral("rangliste"));
    rangliste_->setChecked(true);
    startStop_ = new QPushButton(this);
    startStop_->setObjectName(QStringLiteral("btnStartStop"));
    // Not auto-default, so Enter in a field does not start or stop the service.
    startStop_->setAutoDefault(false);

    adresse_ = new QLabel(this);
    adresse_->setObjectName(QStringLiteral("adresse"));
    adresse_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont big = adresse_->font();
    // Address and code appear 1.4 times as large and bold; a 9 pt font becomes 12.6 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    adresse_->setFont(big);
    qr_ = new QLabel(this);
    qr_->setObjectName(QStringLiteral("qrCode"));
    qr_->setFixedSize(kQrPixels, kQrPixels);
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("code"));
    code_->setFont(big);
    neuerCode_ = new QPushButton(QStringLiteral("&Neuer Code"), this);
    neuerCode_->setObjectName(QStringLiteral("btnNeuerCode"));
    neuerCode_->setAutoDefault(false);

    stationen_ = new QTreeWidget(this);
    stationen_->setObjectName(QStringLiteral("stationen"));
    stationen_->setRootIsDecorated(false);
    stationen_->setHeaderLabels({QStringLiteral("Station"), QStringLiteral("Adresse"),
                                 QStringLiteral("Letzter Eintrag"), QStringLiteral("Zustand")});
    // Column 2 takes the spare width; Refresh fits the other columns to their contents.
    stationen_->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    trennen_ = new QPushButton(QStringLiteral("&Trennen"), this);
    trennen_->setObjectName(QStringLiteral("btnTrennen"));
    trennen_->setAutoDefault(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Netzwerk:"), interface_);
    form->addRow(QStringLiteral("&Port:"), port_);
    form->addRow(QString(), rangliste_);
    form->addRow(QString(), startStop_);
    form->addRow(QStringLiteral("Adresse:"), adresse_);
    auto* codeZeile = new QHBoxLayout;
    codeZeile->addWidget(code_, 1);
    codeZeile->addWidget(neuerCode_);
    form->addRow(QStringLiteral("Code:"), codeZeile);

    auto* oben = new QHBoxLayout;
    oben->addLayout(form, 1);
    oben->addWidget(qr_, 0, Qt::AlignTop);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schliessen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* trennenZeile = new QHBoxLayout;
    trennenZeile->addStretch(1);
    trennenZeile->addWidget(trennen_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hinweis);
    layout->addLayout(oben);
    layout->addWidget(new QLabel(QStringLiteral("Angemeldete Stationen:"), this));
    layout->addWidget(stationen_, 1);
    layout->addLayout(trennenZeile);
    layout->addWidget(status_);
    layout->addWidget(buttons);

    // Decides by Running(), so while it is false Start builds a new service and server even if old
    // objects still exist. Refresh follows at once so the labels change without waiting for the
    // timer.
    connect(startStop_, &QPushButton::clicked, this, [this] {
        if (Running())
            Stop();
        else
            Start();
        Refresh();
    });
    connect(neuerCode_, &QPushButton::clicked, this, &CDlgStationen::NewCode);
    // Trennen is usable only while the service runs and a station row is selected.
    connect(stationen_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { trennen_->setEnabled(Running() && item != nullptr); });
    // The station id that Refresh stored under Qt::UserRole picks the station to disconnect;
    // without a service or a selection nothing happens.
    connect(trennen_, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* item = stationen_->currentItem();
        if (!service_ || !item) return;
        service_->Access().Disconnect(item->data(0, Qt::UserRole).toInt());
        Refresh();
    });
    // Only a running service is told; Start reads the checkbox again for the next service.
    connect(rangliste_, &QCheckBox::toggled, this, [this](bool on) {
        if (service_) service_->SetOptions({.rangliste = on});
    });
    resize(720, 560);
}

// Offers each non-loopback IPv4 address, with text and data the same, and loopback last; the item
// data is what Start binds to and what Refresh puts into the URL. With no network the loopback
// entry is the only one, otherwise a network address is selected first.
void CDlgStationen::FillInterfaces() {
    interface_->clear();
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback()) continue;
        interface_->addItem(a.toString(), a.toString());
    }
    // Only this computer: the stations then run in its own browser (or the address is
    // chosen once the network is there).
    interface_->addItem(QStringLiteral("127.0.0.1 (nur dieser Computer)"),
                        QStringLiteral("127.0.0.1"));
}

// False both when no server exists and when one exists but does not run.
bool CDlgStationen::Running() const {
    return server_ && server_->Running();
}

// The service receives the host document, the system clock, this dialog's random source and the
// checkbox state; the host takes work before the server listens.
void CDlgStationen::Start() {
    const std::string address = interface_->currentData().toString().toStdString();
    service_ =
        std::make_unique<StationService>(host_, SystemClock::Instance(), random_,
                                         StationOptions{.rangliste = rangliste_->isChecked()});
    server_ = std::make_unique<StationServer>(*service_);
    host_.TakeWork();
    const std::string error = server_->Start(address, port_->value());
    // A non-empty string means the server did not start; server and service are dropped so
    // Running() stays false, and the error is shown.
    if (!error.empty()) {
        server_.reset();
        service_.reset();
        status_->setText(Program(error));
        return;
    }
    status_->setText(
        QStringLiteral("Der Dienst läuft. Stationen öffnen die Adresse oben im "
                       "Browser."));
    // A join code is made at once so the first station can log in without pressing "Neuer Code".
    NewCode();
}

void CDlgStationen::Stop() {
    // Does nothing without a server, so the destructor, the button and StopStations may each call
    // it.
    if (!server_) return;
    host_.StopTakingWork();
    server_->Stop();
    server_.reset();
    service_.reset();
    if (status_)
        status_->setText(
            QStringLiteral("Der Dienst ist beendet; Stationen können nichts mehr eingeben."));
}

// Without a service only the view is refreshed.
void CDlgStationen::NewCode() {
    if (service_) service_->Access().NewCode();
    Refresh();
}

void CDlgStationen::Refresh() {
    const bool running = Running();
    startStop_->setText(running ? QStringLiteral("Dienst &beenden")
                                : QStringLiteral("Dienst &starten"));
    interface_->setEnabled(!running);
    port_->setEnabled(!running);
    neuerCode_->setEnabled(running);
    trennen_->setEnabled(running && stationen_->currentItem());
    // Stopped: address, QR code, join code and station list are all emptied.
    if (!running) {
        adresse_->setText(QStringLiteral("(nicht gestartet)"));
        qr_->clear();
        code_->clear();
        stationen_->clear();
        return;
    }
    const std::string url =
        StationUrl(interface_->currentData().toString().toStdString(), server_->Port());
    // Comparing the text first keeps the QR code from being encoded every second; it is redrawn
    // only when the URL changes.
    if (adresse_->text() != Program(url)) {
        adresse_->setText(Program(url));
        qr_->setPixmap(QrCode(url));
    }
    const std::optional<std::string> code = service_->Access().CurrentCode();
    // Remaining time in whole seconds; 125400 ms gives 125 s, shown as 2:05 with the seconds
    // padded to two digits.
    const uint64_t left = service_->Access().CodeRemainingMs() / 1000;
    code_->setText(code ? Program(*code) + QStringLiteral("  (noch %1:%2)")
                                               .arg(left / 60)
                                               .arg(left % 60, 2, 10, QLatin1Char('0'))
                        : QStringLiteral("– (für eine weitere Station: Neuer Code)"));

    // The selected station's id is remembered before the list is cleared, then its new row is
    // selected again; 0 stands for no selection.
    const int current =
        stationen_->currentItem() ? stationen_->currentItem()->data(0, Qt::UserRole).toInt() : 0;
    stationen_->clear();
    for (const StationInfo& s : service_->Access().Stations()) {
        auto* item = new QTreeWidgetItem(
            stationen_, {Program(s.name), Program(s.address), Program(s.letzterEintrag),
                         s.getrennt ? QStringLiteral("getrennt") : QStringLiteral("angemeldet")});
        item->setData(0, Qt::UserRole, s.id);
        if (s.id == current) stationen_->setCurrentItem(item);
    }
    // Column 2 stretches, so only the others are fitted to their contents.
    for (int c : {0, 1, 3}) stationen_->resizeColumnToContents(c);
    // Running is already known true here, so Trennen follows the selection alone.
    trennen_->setEnabled(stationen_->currentItem() != nullptr);
}

// The dialog is made once with the owner and host of the first call; QPointer turns null if it is
// destroyed, and then the next call makes a new one. Raising and activating brings an open dialog
// to the front.
void QtStationsView::ShowStations(QWidget* owner, StationDocument& host) {
    if (!dialog_) dialog_ = new CDlgStationen(owner, host);
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

// Stops the service of an existing dialog; the dialog itself remains.
void QtStationsView::StopStations() {
    if (dialog_) dialog_->Stop();
}

}  // namespace korvane
