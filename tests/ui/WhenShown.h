#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace korvane::test {

// Acts on a dialog or popup menu of class T as soon as it is up, from inside the event
// loop that keeps it open. It looks again every few milliseconds rather than after a
// fixed delay, which acts too early on a busy machine. Nothing of the kind shown by the
// time the watch goes fails the test.
template <class T>
class ShownWatch {
public:
    ShownWatch(const ShownWatch&) = delete;
    ShownWatch& operator=(const ShownWatch&) = delete;
    ~ShownWatch() {
        if (!done_) ADD_FAILURE() << "no " << T::staticMetaObject.className() << " was shown";
    }
    bool Done() const { return done_; }

protected:
    ShownWatch(std::function<void(T*)> act, QWidget* (*active)()) {
        QObject::connect(&timer_, &QTimer::timeout, [this, act = std::move(act), active] {
            T* shown = qobject_cast<T*>(active());
            if (!shown || !shown->isVisible()) return;
            timer_.stop();
            done_ = true;
            act(shown);
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
    bool done_ = false;
};

// A modal dialog: a message box, a dialog run with exec().
template <class T = QWidget>
class WhenModal : public ShownWatch<T> {
public:
    explicit WhenModal(std::function<void(T*)> act)
        : ShownWatch<T>(std::move(act), &QApplication::activeModalWidget) {}
};

// A popup: a context menu run with exec().
template <class T = QWidget>
class WhenPopup : public ShownWatch<T> {
public:
    explicit WhenPopup(std::function<void(T*)> act)
        : ShownWatch<T>(std::move(act), &QApplication::activePopupWidget) {}
};

}  // namespace korvane::test
