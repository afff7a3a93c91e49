/*
 * Hands save writers to one worker thread that commits them in order. Submit queues a job and
 * wakes Run, while Flush waits until nothing is queued or being committed. One mutex guards the
 * queue, flags and last failure.
 */
#include "resources/SaveQueue.h"

#include <utility>

#include "platform/Log.h"
#include "platform/Threads.h"

std::string SaveQueue::CommitAndLog(SaveWriter& writer, const std::string& what)
{
    if (writer.Commit())
        return std::string();
    std::string failure = what + " not saved to " + writer.Path() + ": " + writer.Failure();
    Log(failure + "\n");
    return failure;
}

SaveQueue::~SaveQueue()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Not joinable if no job ever started the thread; otherwise Run drains jobs_ before it
    // returns.
    if (thread_.joinable())
        thread_.join();
}

void SaveQueue::Submit(std::unique_ptr<SaveWriter> writer, const std::string& what)
{
    if (!ThreadsAvailable()) {
        // One thread only (the browser, where the write goes to memory and
        // the page stores it later): the commit is made now.
        const std::string failure = CommitAndLog(*writer, what);
        std::lock_guard<std::mutex> lock(mutex_);
        lastFailure_ = failure;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{std::move(writer), what});
        if (!thread_.joinable())
            thread_ = std::thread(&SaveQueue::Run, this);
    }
    changed_.notify_all();
}

void SaveQueue::Flush()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Commit itself calls Flush; on this thread busy_ is still true, so waiting would never end.
    if (thread_.joinable() && std::this_thread::get_id() == thread_.get_id())
        return;
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::string SaveQueue::LastFailure() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lastFailure_;
}

void SaveQueue::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;  // stopping, and nothing left to commit
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking: the job has left jobs_, so only busy_ keeps Flush waiting.
        busy_ = true;
        // Commit locks mutex_ again through Flush, so holding it here would deadlock.
        lock.unlock();
        const std::string failure = CommitAndLog(*job.writer, job.what);
        job.writer.reset();
        lock.lock();
        // A success stores an empty string, clearing any earlier failure.
        lastFailure_ = failure;
        busy_ = false;
        changed_.notify_all();
    }
}

SaveQueue& TheSaveQueue()
{
    static SaveQueue queue;
    return queue;
}
