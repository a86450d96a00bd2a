#pragma once

#include <QApplication>

namespace korvane {

// The program's QApplication: a command that runs out of memory ends with the program's
// own message instead of ending the program (std::bad_alloc out of an event handler).
class KorvaneApplication : public QApplication {
public:
    KorvaneApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace korvane
