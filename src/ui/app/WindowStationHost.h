#pragma once

#include <QObject>

#include <functional>

#include "station/StationQueue.h"
#include "station/StationService.h"

namespace korvane {

// The window as the stations' document owner: their work runs on the window's event loop
// (also inside a modal dialog's), one piece after the other between the window's own
// events, so a station's entry and one typed at the PC never mix inside one step. The
// window supplies how a step is recorded and how its journal record is waited for.
class WindowStationHost : public QObject, public StationDocument {
public:
    using CommitFn = std::function<std::optional<uint64_t>(const std::string& stepName)>;
    using DurableFn = std::function<bool(uint64_t seq)>;
    // False while the document holds changes of the window's own that no step holds yet:
    // the stations' work waits until they are committed.
    using ReadyFn = std::function<bool()>;

    WindowStationHost(CKVDoc& doc, CommitFn commit, DurableFn durable, ReadyFn ready,
                      QObject* parent);

    bool Post(std::function<void()> work) override { return queue_.Post(std::move(work)); }
    CKVDoc& Document() override { return doc_; }
    std::optional<uint64_t> Commit(const std::string& stepName) override {
        return commit_(stepName);
    }
    bool WaitDurable(uint64_t seq) override { return durable_(seq); }

    void StopTakingWork() override { queue_.Close(); }
    void TakeWork() override { queue_.Open(); }

private:
    void RunWhenReady();

    CKVDoc& doc_;
    CommitFn commit_;
    DurableFn durable_;
    ReadyFn ready_;
    StationQueue queue_;
};

}  // namespace korvane
