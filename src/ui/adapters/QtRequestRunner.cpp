#include "ui/adapters/QtRequestRunner.h"

#include <QEventLoop>
#include <QMetaObject>
#include <thread>

#include "ui/adapters/WaitCursor.h"

namespace korvane {

void QtRequestRunner::Run(const std::function<void()>& work) {
    const WaitCursor wait;
    QEventLoop loop;
    std::thread worker([&work, &loop] {
        work();
        // Posted to the loop's thread; a quit posted before exec() starts still counts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
}

}  // namespace korvane
