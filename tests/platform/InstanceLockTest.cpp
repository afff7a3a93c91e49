// The run folder's lock between processes. POSIX record locks belong to a
// process, so a second lock taken in the same process would always succeed
// and prove nothing: the other copy of the game is a forked child here.
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"

namespace {

// What a lock in another process found.
struct Seen {
    InstanceLock::State state;
    pid_t holder;
};

// Takes the lock on path in a child process and reports what it found; the
// child ends at once, which releases whatever it took.
Seen TakeInChild(const std::string& path)
{
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {InstanceLock::State::kNone, 0};
    }
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        InstanceLock lock;
        Seen seen = {lock.Take(path.c_str()), lock.Holder()};
        _exit(write(fds[1], &seen, sizeof seen) == sizeof seen ? 0 : 1);
    }
    close(fds[1]);
    Seen seen = {InstanceLock::State::kNone, 0};
    EXPECT_EQ(static_cast<ssize_t>(sizeof seen), read(fds[0], &seen, sizeof seen));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return seen;
}

// A child that takes the lock on path and keeps it until it is killed;
// returns its pid once it holds the lock (-1 when it could not take it).
pid_t HoldInChild(const std::string& path)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        InstanceLock lock;
        char held = lock.Take(path.c_str()) == InstanceLock::State::kHeld ? 'y' : 'n';
        if (write(fds[1], &held, 1) != 1 || held != 'y') {
            _exit(1);
        }
        for (;;) {
            pause();
        }
    }
    close(fds[1]);
    char held = 'n';
    if (read(fds[0], &held, 1) != 1 || held != 'y') {
        held = 'n';
    }
    close(fds[0]);
    if (held != 'y') {
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

TEST(InstanceLock, TheFirstProcessHoldsTheFolderAndTheNextLearnsWhich)
{
    TempFolder folder;
    const std::string path = folder.File("raintree.lock");
    InstanceLock lock;
    ASSERT_EQ(InstanceLock::State::kHeld, lock.Take(path.c_str())) << lock.Reason();
    EXPECT_EQ(InstanceLock::State::kHeld, lock.GetState());

    Seen seen = TakeInChild(path);
    EXPECT_EQ(InstanceLock::State::kTaken, seen.state);
    EXPECT_EQ(getpid(), seen.holder) << "the holder comes from the lock itself";
    // The other process's look (open, probe, close) leaves the lock in place.
    EXPECT_EQ(InstanceLock::State::kTaken, TakeInChild(path).state);

    lock.Release();
    EXPECT_EQ(InstanceLock::State::kNone, lock.GetState());
    EXPECT_EQ(InstanceLock::State::kHeld, TakeInChild(path).state) << "released: free for the next";
}

TEST(InstanceLock, AHolderKilledLeavesNoStaleLock)
{
    TempFolder folder;
    const std::string path = folder.File("raintree.lock");
    pid_t holder = HoldInChild(path);
    ASSERT_GT(holder, 0);

    InstanceLock lock;
    EXPECT_EQ(InstanceLock::State::kTaken, lock.Take(path.c_str()));
    EXPECT_EQ(holder, lock.Holder());

    ASSERT_EQ(0, kill(holder, SIGKILL));
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(InstanceLock::State::kHeld, lock.Take(path.c_str()))
        << "the kernel dropped the dead one's lock";
    EXPECT_EQ(0, lock.Holder());
}

TEST(InstanceLock, TakingAnotherFileReleasesTheFirst)
{
    TempFolder folder;
    const std::string first = folder.File("first.lock");
    const std::string second = folder.File("second.lock");
    InstanceLock lock;
    ASSERT_EQ(InstanceLock::State::kHeld, lock.Take(first.c_str()));
    ASSERT_EQ(InstanceLock::State::kHeld, lock.Take(second.c_str()));
    EXPECT_EQ(InstanceLock::State::kHeld, TakeInChild(first).state);
    EXPECT_EQ(InstanceLock::State::kTaken, TakeInChild(second).state);
}

// Where no lock file can be made the game runs unguarded; the reason names
// the file and the system's error.
TEST(InstanceLock, NoLockFileIsUnavailableWithTheReason)
{
    TempFolder folder;
    ASSERT_EQ(0, mkdir(folder.File("folder.lock").c_str(), 0755));
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {
        {folder.File("missing/raintree.lock"), "No such file or directory"},
        {folder.File("folder.lock"), "Is a directory"},
    };
    for (const Case& c : cases) {
        InstanceLock lock;
        EXPECT_EQ(InstanceLock::State::kUnavailable, lock.Take(c.path.c_str())) << c.path;
        EXPECT_EQ(c.path + ": " + c.error, lock.Reason());
    }
}

}  // namespace
