/*
 * Hands work to the document's thread. Post appends under the mutex and calls wake_ only after
 * releasing it. RunPending takes the whole batch in one swap and runs it unlocked, so work posted
 * during the run waits for the next call.
 */
#include "station/StationQueue.h"

namespace korvane {

bool StationQueue::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (!open_) return false;
        work_.push_back(std::move(work));
    }
    wake_();
    return true;
}

void StationQueue::RunPending() {
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(work_);
    }
    for (auto& work : now) work();
}

void StationQueue::Close() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        dropped.swap(work_);
    }
    // Destroyed outside the lock: their waiters wake up now.
}

void StationQueue::Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
}

}  // namespace korvane
