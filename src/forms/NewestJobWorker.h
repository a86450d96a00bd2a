#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace korvane {

// One worker thread for the writes the window must not wait for (the recovery copy, the
// live page). Only the newest wish counts: a job handed while another still waits
// replaces it. The worker keeps the errno of the last job, so that the window can tell a
// run of failures once. The thread starts with the first job.
class NewestJobWorker {
public:
    // Returns 0 or the errno of its failure.
    using Job = std::function<int()>;

    NewestJobWorker() = default;
    // Finishes the job in hand and the one waiting.
    ~NewestJobWorker();
    NewestJobWorker(const NewestJobWorker&) = delete;
    NewestJobWorker& operator=(const NewestJobWorker&) = delete;

    void Hand(Job job);
    // Waits until every job handed so far is done.
    void Flush();
    // After waiting: the errno of the last job, 0 when it worked.
    int LastError();
    // Without waiting: the last job that ended failed.
    bool Failing();
    // Without waiting: the errno of the failure that began the current run of failures,
    // once a run (a job that works ends the run); nullopt otherwise.
    std::optional<int> TakeUntoldFailure();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stop_ = false;
    int lastError_ = 0;
    bool failureTold_ = false;  // the current run of failures was taken
    std::thread worker_;
};

}  // namespace korvane
