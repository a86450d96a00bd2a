/*
 * Shows download progress in a frameless window for the DownloadProgress interface. Each interface
 * call emits a signal connected to a private slot. The slots create, update and close the window,
 * and ProgressTexts turns the request and the received byte count into the shown texts. Start must
 * come first because it builds the window; the other slots do nothing while no window exists,
 * including after the user closed it. Clock ticks are read at the call rather than at delivery, so
 * the texts see when the worker reported.
 */
#include "ui/dialogs/DlgDownloading.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "ui/adapters/QtText.h"

namespace korvane {

namespace {

// Rebuilds a DownloadRequest from the signal arguments, because the signals carry Qt strings and
// an int instead of the struct.
DownloadRequest Request(const QString& url, const QString& destination, int total) {
    DownloadRequest r;
    r.url = url.toStdString();
    r.destination = destination.toStdString();
    r.totalSize = total;
    return r;
}

}  // namespace

CDlgDownloading::CDlgDownloading(QWidget* parent, const Clock& clock)
    : parent_(parent), clock_(clock) {
    // Emitted on the downloading thread, carried out on this object's thread.
    connect(this, &CDlgDownloading::started, this, &CDlgDownloading::OnStarted);
    connect(this, &CDlgDownloading::initialised, this, &CDlgDownloading::OnInitialised);
    connect(this, &CDlgDownloading::progressed, this, &CDlgDownloading::OnProgressed);
    connect(this, &CDlgDownloading::ended, this, &CDlgDownloading::OnEnded);
}

// window_ is a QPointer, so data() is null once the window has deleted itself on close, and
// deleting null does nothing.
CDlgDownloading::~CDlgDownloading() {
    delete window_.data();
}

void CDlgDownloading::Start(const DownloadRequest& request) {
    emit started(QStringFromProgram(request.url), QStringFromProgram(request.destination),
                 request.totalSize, clock_.TickMs());
    DispatchWhenOnOwnThread();
}

void CDlgDownloading::Init(const DownloadRequest& request) {
    emit initialised(QStringFromProgram(request.url), QStringFromProgram(request.destination),
                     request.totalSize);
    DispatchWhenOnOwnThread();
}

void CDlgDownloading::Progress(int64_t received) {
    emit progressed(received, clock_.TickMs());
    DispatchWhenOnOwnThread();
}

void CDlgDownloading::End() {
    emit ended();
    DispatchWhenOnOwnThread();
}

void CDlgDownloading::CreateWindow() {
    // If no parent was given, or the parent is already destroyed (the QPointer is then null), the
    // owner is whatever window is active when Start is handled.
    QWidget* owner = parent_ ? parent_.data() : QApplication::activeWindow();
    auto* dlg = new QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint);
    dlg->setObjectName(QStringLiteral("dlgDownloading"));
    // The dialog deletes itself when closed. That nulls window_, and later slots then return
    // early.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    auto* outer = new QVBoxLayout(dlg);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(dlg);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    outer->addWidget(frame);

    auto* layout = new QGridLayout(frame);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* animation = new QProgressBar(frame);
    animation->setObjectName(QStringLiteral("animation"));
    animation->setRange(0, 0);  // an endless busy animation
    animation->setTextVisible(false);
    animation->setMinimumHeight(40);
    layout->addWidget(animation, 0, 0, 1, 2);

    auto* labels = new QLabel(QStringLiteral("Downloading:\nvon:\nnach:\nGrösse:"), frame);
    labels->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(labels, 1, 0);
    values_ = new QLabel(frame);
    values_->setObjectName(QStringLiteral("werte"));
    values_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    values_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(values_, 1, 1);

    bar_ = new QProgressBar(frame);
    bar_->setObjectName(QStringLiteral("fortschritt"));
    bar_->setTextVisible(false);
    layout->addWidget(bar_, 2, 0, 1, 2);

    layout->addWidget(new QLabel(QStringLiteral("Restdauer:"), frame), 3, 0);
    status_ = new QLabel(frame);
    status_->setObjectName(QStringLiteral("restdauer"));
    layout->addWidget(status_, 3, 1);
    layout->setColumnStretch(1, 1);

    // The width is fixed before adjustSize, so the height follows the content laid out at 400
    // pixels.
    dlg->setFixedWidth(400);
    dlg->adjustSize();
    if (owner) {
        QRect area = owner->frameGeometry();
        // Moves the dialog so that its centre matches the owner's frame centre.
        dlg->move(area.center() - dlg->rect().center());
    }
    window_ = dlg;
    dlg->show();
}

void CDlgDownloading::OnStarted(const QString& url, const QString& destination, int total,
                                quint64 tick) {
    // A second Start replaces a window that is still open rather than stacking another.
    delete window_.data();
    CreateWindow();
    DownloadRequest r = Request(url, destination, total);
    // texts_ is started with the tick before OnInitialised fills the value label through
    // texts_.Init.
    texts_.Start(r, tick);
    OnInitialised(url, destination, total);
}

void CDlgDownloading::OnInitialised(const QString& url, const QString& destination, int total) {
    if (!window_) return;
    DownloadRequest r = Request(url, destination, total);
    // A zero or unknown total gives the range 0..1, because 0..0 would turn this bar into a busy
    // animation.
    bar_->setRange(0, total > 0 ? total : 1);
    bar_->setValue(0);
    values_->setText(QStringFromProgram(texts_.Init(r)));
    status_->clear();
}

void CDlgDownloading::OnProgressed(qint64 received, quint64 tick) {
    if (!window_) return;
    // Clamps received into 0..maximum, with the maximum capped at INT32_MAX, before narrowing to
    // int. For example, 5000 bytes received against a maximum of 4096 shows 4096.
    bar_->setValue(static_cast<int>(
        std::clamp<qint64>(received, 0, std::min<qint64>(bar_->maximum(), INT32_MAX))));
    // When Progress yields no line, the previous remaining-time text stays.
    if (std::optional<std::string> line = texts_.Progress(received, tick)) {
        status_->setText(QStringFromProgram(*line));
    }
}

void CDlgDownloading::OnEnded() {
    // Closing triggers WA_DeleteOnClose, so the window is deleted and window_ becomes null.
    if (window_) window_->close();
}

// A download run on the user-interface thread itself gets no other chance to paint.
void CDlgDownloading::DispatchWhenOnOwnThread() {
    // On the same thread the signals were delivered directly, so the slots have already run, and
    // this lets the window paint. User input is excluded so that clicks and keys are not handled
    // in the middle of the download.
    if (QThread::currentThread() == thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace korvane
