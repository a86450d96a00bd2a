/*
 * One thread, started by the first Hand, runs one job at a time from a single pending slot that
 * each newer Hand overwrites. `mutex_` guards all state, `wake_` signals a new job or a stop, and
 * `idle_` signals that a job ended.
 */
#include "forms/NewestJobWorker.h"

namespace korvane {

NewestJobWorker::~NewestJobWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void NewestJobWorker::Hand(Job job) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(job);
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

void NewestJobWorker::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
        // A stop with a job still pending runs that job first, so the destructor finishes it.
        if (!pending_) break;  // stopped with nothing left to do
        Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        // Unlocked while the job runs, so Hand can replace the pending job and Failing never waits
        // for a write.
        lock.unlock();
        const int error = job();
        lock.lock();
        lastError_ = error;
        // A success ends the run of failures, so the next failure is told again.
        if (error == 0) failureTold_ = false;
        busy_ = false;
        idle_.notify_all();
    }
}

void NewestJobWorker::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

int NewestJobWorker::LastError() {
    Flush();
    std::lock_guard lock(mutex_);
    return lastError_;
}

bool NewestJobWorker::Failing() {
    std::lock_guard lock(mutex_);
    return lastError_ != 0;
}

std::optional<int> NewestJobWorker::TakeUntoldFailure() {
    std::lock_guard lock(mutex_);
    if (lastError_ == 0 || failureTold_) return std::nullopt;
    failureTold_ = true;
    return lastError_;
}

}  // namespace korvane
