#include "ui/QtRequestRunner.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <thread>

namespace korvane {

void QtRequestRunner::Run(const std::function<void()>& work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    std::thread worker([&work, &loop] {
        work();
        // Posted to the loop's thread; a quit posted before exec() starts still counts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    QApplication::restoreOverrideCursor();
}

}  // namespace korvane
