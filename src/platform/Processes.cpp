#include "platform/Processes.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// argv as the exec family wants it; the strings stay owned by argv.
std::vector<char*> ExecArgs(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    return args;
}

pid_t WaitFor(pid_t pid, int* status)
{
    pid_t r;
    do {
        r = waitpid(pid, status, 0);
    } while (r < 0 && errno == EINTR);
    return r;
}

// Reads the exec report of a child: 0 bytes means the exec succeeded (the
// close-on-exec write end went away), an int means it failed with that errno.
bool ExecSucceeded(int readFd)
{
    int err = 0;
    ssize_t n;
    do {
        n = read(readFd, &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    return n == 0;
}

// In a forked child: exec the program or report errno on the pipe and leave.
// Only async-signal-safe calls from here on.
[[noreturn]] void ExecOrReport(std::vector<char*>& args, int reportFd)
{
    execvp(args[0], args.data());
    int err = errno;
    ssize_t ignored = write(reportFd, &err, sizeof err);
    (void)ignored;
    _exit(127);
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> args = ExecArgs(argv);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    // Two forks: the middle child ends at once and is reaped here, the program
    // itself is adopted by init, so the game never has to wait for it.
    pid_t middle = fork();
    if (middle < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (middle == 0) {
        close(report[0]);
        pid_t program = fork();
        if (program == 0) {
            setsid();
            ExecOrReport(args, report[1]);
        }
        _exit(program < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    bool forked = WaitFor(middle, &status) == middle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    bool started = ExecSucceeded(report[0]);
    close(report[0]);
    return forked && started;
}

int RunAndWait(const std::vector<std::string>& argv)
{
    if (argv.empty()) {
        return -1;
    }
    std::vector<char*> args = ExecArgs(argv);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return -1;
    }
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (child == 0) {
        close(report[0]);
        ExecOrReport(args, report[1]);
    }
    close(report[1]);
    bool started = ExecSucceeded(report[0]);
    close(report[0]);
    int status = 0;
    if (WaitFor(child, &status) != child || !started) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
