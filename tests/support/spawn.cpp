/*
 * Starts programs with fork and execve and reports whether the exec worked. SpawnChild prepares
 * the environment and arguments, forks, and listens on a close-on-exec pipe: end of data means the
 * program runs, an errno means RunChild failed on the way. The caller's connect function runs in
 * the child and attaches its standard streams. WaitForChild reaps a child within a time limit, and
 * OpenPty supplies a terminal pair.
 */
#include "spawn.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::array<std::string_view, 7> clearedNames = {
    "NO_COLOR", "COLUMNS", "LINES", "LPT1", "ESCDELAY", "LC_ALL", "LC_CTYPE"};

// "TERM=dumb" gives "TERM"; without a '=' find returns npos and the whole entry is the name.
std::string_view NameOf(std::string_view entry) {
    return entry.substr(0, entry.find('='));
}

void Remove(std::vector<std::string>& entries, std::string_view name) {
    std::erase_if(entries, [&](const std::string& e) { return NameOf(e) == name; });
}

// Later steps win: options.env replaces the two defaults and can bring back a cleared name, and
// unset removes even what env has set.
std::vector<std::string> ChildEnvironment(const RunOptions& options) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
    for (std::string_view name : clearedNames) Remove(entries, name);
    std::vector<std::string> wanted = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    wanted.insert(wanted.end(), options.env.begin(), options.env.end());
    for (const std::string& entry : wanted) {
        Remove(entries, NameOf(entry));
        entries.push_back(entry);
    }
    for (const std::string& name : options.unset) Remove(entries, name);
    return entries;
}

[[noreturn]] void RunChild(const RunOptions& options, const std::function<bool()>& connect,
                           int errorPipe, char* const* argv, char* const* envp) {
    // The test runner may have signals blocked or ignored; the program must
    // start with the defaults a shell would give it.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // execve keeps ignored signals ignored, so the SIG_IGN that RunPiped sets for SIGPIPE would
    // otherwise pass to programs started later.
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGCHLD, SIGWINCH})
        signal(sig, SIG_DFL);
    // The directory changes first, so a relative program path counts from cwd. execve does not
    // search PATH.
    if (connect() && (options.cwd.empty() || chdir(options.cwd.c_str()) == 0))
        execve(argv[0], argv, envp);
    int err = errno;
    (void)!write(errorPipe, &err, sizeof err);
    // Unlike exit, this neither flushes stdio buffers copied from the test runner nor runs its
    // exit handlers.
    _exit(127);
}

}  // namespace

RunOptions ProgramIn(std::string program, std::string cwd) {
    RunOptions options;
    options.program = std::move(program);
    options.cwd = std::move(cwd);
    return options;
}

pid_t SpawnChild(const RunOptions& options, const std::function<bool()>& connect,
                 std::string& error) {
    // All arrays are built before the fork, so the child need not allocate. envp and argv point
    // into env and words, which must not change once the pointers are taken.
    std::vector<std::string> env = ChildEnvironment(options);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {options.program};
    words.insert(words.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) RunChild(options, connect, errorPipe[1], argv.data(), envp.data());
    // While this copy is open, the read below could not see end of data.
    close(errorPipe[1]);
    if (pid < 0) {
        close(errorPipe[0]);
        error = std::string("fork: ") + std::strerror(errno);
        return -1;
    }
    int childErrno = 0;
    ssize_t n;
    do n = read(errorPipe[0], &childErrno, sizeof childErrno);
    while (n < 0 && errno == EINTR);
    close(errorPipe[0]);
    if (n > 0) {
        // The failed child is reaped here, since the caller gets no pid to wait for.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        error = options.program + ": " + std::strerror(childErrno);
        return -1;
    }
    return pid;
}

std::optional<ExitStatus> WaitForChild(pid_t pid, milliseconds timeout) {
    // waitpid has no timeout, but a pidfd can be polled with one.
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd p{pidfd, POLLIN, 0};
    bool ended = pidfd >= 0 && poll(&p, 1, static_cast<int>(timeout.count())) == 1;
    if (pidfd >= 0) close(pidfd);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The status would only show the SIGKILL sent above, so the result is empty.
    if (!ended) return std::nullopt;
    return ExitFromWaitStatus(status);
}

bool OpenPty(PtyPair& pty, int rows, int cols, std::string& error) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    if (openpty(&pty.master, &pty.slave, nullptr, nullptr, &size) != 0) {
        error = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    // The program should have the terminal only as its standard streams, without stray copies of
    // either end.
    fcntl(pty.master, F_SETFD, FD_CLOEXEC);
    fcntl(pty.slave, F_SETFD, FD_CLOEXEC);
    return true;
}
