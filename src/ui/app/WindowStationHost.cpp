#include "ui/app/WindowStationHost.h"

#include <QMetaObject>
#include <QTimer>

namespace korvane {

WindowStationHost::WindowStationHost(CKVDoc& doc, CommitFn commit, DurableFn durable, ReadyFn ready,
                                     QObject* parent)
    : QObject(parent),
      doc_(doc),
      commit_(std::move(commit)),
      durable_(std::move(durable)),
      ready_(std::move(ready)),
      // Called from the server's threads: the run is queued on this object's thread and
      // dropped with the object.
      queue_([this] {
          QMetaObject::invokeMethod(
              this, [this] { queue_.RunPending(); }, Qt::QueuedConnection);
      }) {
    setObjectName(QStringLiteral("stationHost"));
}

void WindowStationHost::RunWhenReady() {
    if (ready_()) {
        queue_.RunPending();
        return;
    }
    // A dialog of the window is at work: a moment later.
    QTimer::singleShot(100, this, [this] { RunWhenReady(); });
}

}  // namespace korvane
