/*
 * Shows the state of Caps, Num and Scroll Lock in three status-bar labels by polling the X server.
 * ReadLockState takes the X11 display of the xcb platform and looks up XkbGetIndicatorState in
 * libX11 at run time; without either, it yields nullopt. LockIndicators greys all three labels at
 * first and starts a 250 ms poll only if a first read succeeds.
 */
#include "ui/app/LockIndicators.h"

#include <dlfcn.h>
#include <QGuiApplication>
#include <QLabel>

namespace korvane {

namespace {

using XkbGetIndicatorStateFn = int (*)(void* display, unsigned int device, unsigned int* state);
constexpr unsigned int kXkbUseCoreKbd = 0x0100;

// The display connection of the xcb platform, or null.
void* X11Display() {
#if QT_CONFIG(xcb)
    // Qt gives an X11 native interface only on the xcb platform; elsewhere, and before the
    // application exists, this is null.
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return x11->display();
#endif
    return nullptr;
}

XkbGetIndicatorStateFn IndicatorFunction() {
    // Looked up once per process. The library handle is never closed, so the function pointer
    // stays valid.
    static XkbGetIndicatorStateFn fn = []() -> XkbGetIndicatorStateFn {
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) return nullptr;
        // A libX11 without the symbol yields null, just as a missing library does.
        return reinterpret_cast<XkbGetIndicatorStateFn>(dlsym(lib, "XkbGetIndicatorState"));
    }();
    return fn;
}

}  // namespace

std::optional<LockState> ReadLockState() {
    void* display = X11Display();
    // The library is only loaded once there is a display.
    XkbGetIndicatorStateFn fn = display ? IndicatorFunction() : nullptr;
    if (!fn) return std::nullopt;
    unsigned int state = 0;
    // Any nonzero result is taken as no reading.
    if (fn(display, kXkbUseCoreKbd, &state) != 0) return std::nullopt;
    // The core keyboard's indicators in their usual order: Caps, Num, Scroll.
    return LockState{(state & 1u) != 0, (state & 2u) != 0, (state & 4u) != 0};
}

LockIndicators::LockIndicators(QLabel* caps, QLabel* num, QLabel* scroll, QObject* parent)
    : QObject(parent), caps_(caps), num_(num), scroll_(scroll) {
    // All greyed until a reading, and for good where no reading is possible.
    Show(LockState{});
    // The timer is only started where the first read works, so other platforms never poll.
    if (ReadLockState()) {
        connect(&timer_, &QTimer::timeout, this, &LockIndicators::Refresh);
        timer_.start(250);
        Refresh();
    }
}

void LockIndicators::Show(const LockState& s) {
    caps_->setEnabled(s.caps);
    num_->setEnabled(s.num);
    scroll_->setEnabled(s.scroll);
}

void LockIndicators::Refresh() {
    // A failed read leaves the labels as they were.
    if (std::optional<LockState> s = ReadLockState()) Show(*s);
}

}  // namespace korvane
