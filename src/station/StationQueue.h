#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace korvane {

// The way onto the document's thread for the server's threads: work waits here until
// the owner's loop runs it. `wake` is called (from any thread) after work was added and
// must make the owner call RunPending soon; the window queues a call on its event loop,
// the command-line host wakes its own loop. Closing drops the work still waiting, which
// ends every wait for it, so that a server stopping on the document's thread never waits
// for work only that thread could run.
class StationQueue {
public:
    explicit StationQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

    // False when closed.
    bool Post(std::function<void()> work);
    // On the document's thread: runs the work waiting now.
    void RunPending();
    void Close();
    void Open();

private:
    std::function<void()> wake_;
    std::mutex mutex_;
    std::deque<std::function<void()>> work_;
    bool open_ = true;
};

}  // namespace korvane
