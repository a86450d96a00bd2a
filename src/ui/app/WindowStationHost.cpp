#include "ui/app/WindowStationHost.h"

#include <QMetaObject>

namespace korvane {

WindowStationHost::WindowStationHost(CKVDoc& doc, CommitFn commit, DurableFn durable,
                                     QObject* parent)
    : QObject(parent),
      doc_(doc),
      commit_(std::move(commit)),
      durable_(std::move(durable)),
      // Called from the server's threads: the run is queued on this object's thread and
      // dropped with the object.
      queue_([this] {
          QMetaObject::invokeMethod(
              this, [this] { queue_.RunPending(); }, Qt::QueuedConnection);
      }) {
    setObjectName(QStringLiteral("stationHost"));
}

}  // namespace korvane
