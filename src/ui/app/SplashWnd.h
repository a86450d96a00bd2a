#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace korvane {

// The splash screen: the picture with the version, shown once the main window exists.
// It closes after 2.5 seconds or on the first key press or mouse button press anywhere
// in the program, which it swallows; its closing is signalled once.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 2500;

    // Shows the splash screen over the owner unless one is shown already or the
    // command line disallows it. Returns the one shown now, or null.
    static CSplashWnd* ShowSplash(QWidget* owner, bool allowed);
    static CSplashWnd* Current();

    explicit CSplashWnd(QWidget* owner);
    ~CSplashWnd() override;

    // Closes it at once (as the timer does).
    void HideSplash();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap picture_;
    QTimer timer_;
    QTimer fade_;
    int fadeStep_ = 0;
    bool closing_ = false;
    bool swallowContextMenu_ = false;
};

// The splash picture with "Version 1.7" drawn onto it.
QPixmap SplashPicture();

}  // namespace korvane
