#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A holder that ends between the failed lock and the question who holds it
// leaves the file free; the lock is tried again, this many times in all.
const int kLockTries = 3;

// A write lock over the whole file.
struct flock WholeFileWriteLock()
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

}  // namespace

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::State InstanceLock::Take(const char* path)
{
    Release();
    // Not inherited by the programs the game starts (the web browser).
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason_ = std::string(path) + ": " + std::strerror(errno);
        state_ = State::kUnavailable;
        return state_;
    }
    if (!TryLock(fd, path)) {
        close(fd);
        state_ = State::kUnavailable;
        return state_;
    }
    if (state_ == State::kHeld) {
        fd_ = fd;
    } else {
        close(fd);  // another process's lock is not touched by this close
    }
    return state_;
}

bool InstanceLock::TryLock(int fd, const char* path)
{
    for (int i = 0; i < kLockTries; ++i) {
        struct flock lock = WholeFileWriteLock();
        if (fcntl(fd, F_SETLK, &lock) == 0) {
            state_ = State::kHeld;
            return true;
        }
        if (errno != EACCES && errno != EAGAIN) {
            reason_ = std::string(path) + ": " + std::strerror(errno);
            return false;
        }
        struct flock probe = WholeFileWriteLock();
        if (fcntl(fd, F_GETLK, &probe) != 0) {
            reason_ = std::string(path) + ": " + std::strerror(errno);
            return false;
        }
        if (probe.l_type != F_UNLCK) {
            holder_ = probe.l_pid;
            state_ = State::kTaken;
            return true;
        }
    }
    reason_ = std::string(path) + ": taken and released again at every try";
    return false;
}

void InstanceLock::Release()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    state_ = State::kNone;
    holder_ = 0;
    reason_.clear();
}
