/*
 * Builds the splash picture with the version drawn in its corner and shows it as a frameless,
 * top-most window centred on the owner's screen, fading in over 20 steps. A single-shot timer, the
 * first key press, or a left, right or middle mouse press anywhere in the program closes it
 * through HideSplash. An event filter installed on the whole application sees those presses.
 * g_current holds the splash now showing; ShowSplash refuses to make a second while it is set.
 * HideSplash runs once, emits closed and leaves deletion to the event loop; the destructor clears
 * g_current and removes the filter.
 */
#include "ui/app/SplashWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "core/Text.h"
#include "core/Version.h"
#include "ui/adapters/QtText.h"
#include "ui/app/Resources.h"

namespace korvane {

namespace {
// Set by the constructor and cleared by HideSplash or the destructor; while it is non-null,
// ShowSplash returns null.
CSplashWnd* g_current = nullptr;
constexpr int kFadeSteps = 20;
constexpr int kFadeMs = 500;
}  // namespace

QPixmap SplashPicture() {
    // The resources are registered first, so the ":/images" path resolves even if nothing else has
    // done it yet.
    EnsureResources();
    QPixmap pm(QStringLiteral(":/images/splash.png"));
    QPainter p(&pm);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString text = QStringFromProgram(Format("Version %d.%d", kVersionMajor, kVersionMinor));
    // Right and bottom edges 10 pixels inside the picture.
    p.drawText(QRect(0, 0, pm.width() - 10, pm.height() - 10), Qt::AlignRight | Qt::AlignBottom,
               text);
    return pm;
}

CSplashWnd* CSplashWnd::Current() {
    return g_current;
}

CSplashWnd* CSplashWnd::ShowSplash(QWidget* owner, bool allowed) {
    // Returns null when splashes are disallowed or one is already showing.
    if (!allowed || g_current) return nullptr;
    auto* splash = new CSplashWnd(owner);
    splash->show();
    return splash;
}

CSplashWnd::CSplashWnd(QWidget* owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(SplashPicture()) {
    setObjectName(QStringLiteral("splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(picture_.size());
    // Centres on the screen: for a 1920x1080 screen at the origin and a 400x300 picture, this is
    // (959,539) − (199,149), which moves the window to (760,390).
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    g_current = this;
    // A filter on qApp receives events meant for every object, which is how a press anywhere
    // reaches it.
    qApp->installEventFilter(this);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CSplashWnd::HideSplash);
    timer_.start(kShowMs);

    // Fades in over half a second where the window system can do it.
    setWindowOpacity(0.0);
    // 500 / 20 gives a 25 ms tick; each tick raises the opacity by 0.05, and step 20 reaches 1.0
    // and stops the timer.
    fade_.setInterval(kFadeMs / kFadeSteps);
    connect(&fade_, &QTimer::timeout, this, [this] {
        ++fadeStep_;
        setWindowOpacity(static_cast<double>(fadeStep_) / kFadeSteps);
        if (fadeStep_ >= kFadeSteps) fade_.stop();
    });
    fade_.start();
}

CSplashWnd::~CSplashWnd() {
    // Cleared only if it still points here, since HideSplash has already cleared it on the usual
    // path.
    if (g_current == this) g_current = nullptr;
    qApp->removeEventFilter(this);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    // Once closing, the filter stays installed until deleteLater runs, and the only thing it still
    // does is drop the context menu event.
    if (closing_) {
        // The right button's context menu follows its press within the same delivery.
        if (swallowContextMenu_ && event->type() == QEvent::ContextMenu) {
            swallowContextMenu_ = false;
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claim the key so that no shortcut fires; the key press that follows closes.
            event->accept();
            return true;
        case QEvent::KeyPress:
            HideSplash();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress: {
            const auto* me = static_cast<QMouseEvent*>(event);
            const Qt::MouseButton b = me->button();
            // Other buttons, such as back and forward, pass through and leave the splash open.
            if (b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton) {
                swallowContextMenu_ = b == Qt::RightButton;
                HideSplash();
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::HideSplash() {
    // The timer, a key press and a mouse press can each call this, so the guard makes closed fire
    // only once.
    if (closing_) return;
    closing_ = true;
    timer_.stop();
    fade_.stop();
    hide();
    // Repaints the owner right away, so the area the splash covered is drawn without waiting for
    // the event loop.
    if (QWidget* owner = parentWidget()) owner->repaint();
    if (g_current == this) g_current = nullptr;
    emit closed();
    // Stay alive (and keep filtering) until the event that closed us has been delivered.
    deleteLater();
}

}  // namespace korvane
