#ifndef RESOURCES_SAVEQUEUE_H
#define RESOURCES_SAVEQUEUE_H

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "resources/SaveWriter.h"

// Commits save files on a thread of its own, so that a save while the game
// is played never makes a frame wait for the disk (a sync can take tens of
// milliseconds on a busy one). Writers are committed one at a time, in the
// order they were handed over. A SaveWriter::Commit on any other thread
// first waits until the queue is empty, so a save made later never loses to
// an earlier one still on its way.
class SaveQueue final {
public:
    SaveQueue() = default;
    // Commits what is still queued, then ends the thread.
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // Takes the writer (opened and filled) and commits it on the queue's
    // thread (at once where the program may start no thread); what names the file in the log line of a
    // failure ("Game", "Settings": "<what> not saved to <path>: <reason>").
    void Submit(std::unique_ptr<SaveWriter> writer, const std::string& what);

    // Returns when every writer handed over has been committed. Does not wait
    // when called on the queue's own thread.
    void Flush();

    // The log line of the last background commit, empty when it succeeded.
    std::string LastFailure() const;

private:
    struct Job {
        std::unique_ptr<SaveWriter> writer;
        std::string what;
    };
    void Run();
    // Commits writer; the log line of a failure (also logged), or "".
    static std::string CommitAndLog(SaveWriter& writer, const std::string& what);

    mutable std::mutex mutex_;
    std::condition_variable changed_;  // a job came, one ended, or the queue stops
    std::deque<Job> jobs_;
    bool busy_ = false;  // a job is being committed
    bool stopping_ = false;
    std::string lastFailure_;
    std::thread thread_;  // started with the first job
};

// The process's queue.
SaveQueue& TheSaveQueue();

#endif
