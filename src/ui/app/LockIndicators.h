#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>

class QLabel;

namespace korvane {

// The state of the three lock keys, when the window system tells it.
struct LockState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Reads the lock keys from the X server (Xkb through libX11, loaded at run time); nullopt
// on other platforms (Wayland, offscreen) or when the library is missing.
std::optional<LockState> ReadLockState();

// The status bar's keyboard indicators "UF" (caps lock), "NUM" and "RF" (scroll lock):
// shown in normal text while the lock is on, greyed out while it is off.
class LockIndicators : public QObject {
    Q_OBJECT
public:
    LockIndicators(QLabel* caps, QLabel* num, QLabel* scroll, QObject* parent);
    void Show(const LockState& state);
    void Refresh();

private:
    QLabel* caps_;
    QLabel* num_;
    QLabel* scroll_;
    QTimer timer_;
};

}  // namespace korvane
