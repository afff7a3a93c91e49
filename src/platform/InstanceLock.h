// One running copy of the game per run folder. The running game holds a
// write lock (fcntl) on a small file in its working folder; the kernel drops
// it when the process ends in any way, so a crash or a kill leaves no stale
// lock behind. A second start learns who holds the folder from the lock
// itself (F_GETLK), never from a number written into a file.
//
// POSIX record locks belong to the process and end when the process closes
// any descriptor of the file: the lock keeps its one descriptor open, and
// nothing else in the game may open the lock file. Main thread only.
#ifndef PLATFORM_INSTANCELOCK_H
#define PLATFORM_INSTANCELOCK_H

#include <sys/types.h>

#include <string>

class InstanceLock final {
public:
    enum class State {
        kNone,         // not taken yet, or released
        kHeld,         // this process holds the lock
        kTaken,        // another process holds it (Holder)
        kUnavailable,  // the file could not be opened or locked (Reason)
    };

    InstanceLock() = default;
    // Closes the file, which releases the lock.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Releases any lock held before, opens path (created with mode 0644 when
    // missing) and tries once, without waiting, to take its write lock.
    // Returns the new state.
    State Take(const char* path);

    // Closes the file; the state is kNone again.
    void Release();

    State GetState() const { return state_; }
    // kTaken: the process that holds the lock; 0 when the kernel does not
    // name it (a process of another PID namespace).
    pid_t Holder() const { return holder_; }
    // kUnavailable: the file and the system's reason ("raintree.lock:
    // Permission denied").
    const std::string& Reason() const { return reason_; }

private:
    // The file's lock, or who holds it; false (reason_ set) on a failure.
    bool TryLock(int fd, const char* path);

    int fd_ = -1;  // owned while kHeld
    State state_ = State::kNone;
    pid_t holder_ = 0;
    std::string reason_;
};

#endif  // PLATFORM_INSTANCELOCK_H
