/*
 * Runs a program on three pipes and serves them all from one poll loop, so that neither side
 * blocks on a full pipe while the other waits. SpawnChild runs the connect step in the child; if
 * the start fails, the loop is never entered. The loop ends when both output pipes reach end of
 * data or the time is up, and the child is reaped after that.
 */
#include "piped_run.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
    int read = -1;
    int write = -1;
};

bool OpenPipe(Pipe& p) {
    int fds[2];
    // The copies dup2 makes on 0, 1 and 2 lose this flag and survive the exec. The originals must
    // not: a program holding the write end of its own input would never see it end.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    p = Pipe{fds[0], fds[1]};
    return true;
}

void Close(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what is there; false at end of data.
bool Drain(int fd, std::string& into) {
    std::array<char, 65536> buffer;
    ssize_t n;
    do n = read(fd, buffer.data(), buffer.size());
    while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    into.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

}  // namespace

PipedRun RunPiped(const RunOptions& options, std::string_view input, milliseconds timeout) {
    PipedRun run;
    Pipe in, out, err;
    if (!OpenPipe(in) || !OpenPipe(out) || !OpenPipe(err)) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    auto connect = [&] {
        // A session of its own: no controlling terminal to fall back on.
        return setsid() >= 0 && dup2(in.read, 0) == 0 && dup2(out.write, 1) == 1 &&
               dup2(err.write, 2) == 2;
    };
    pid_t pid = SpawnChild(options, connect, run.error);
    // With a write end of out or err still open here, read would never report end of data.
    Close(in.read);
    Close(out.write);
    Close(err.write);
    if (pid < 0) {
        Close(in.write);
        Close(out.read);
        Close(err.read);
        return run;
    }
    // A blocking write of a long input could hang here while the program itself hangs on output
    // nobody reads.
    fcntl(in.write, F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);  // a program that stops reading must not end the test

    const auto deadline = Clock::now() + timeout;
    std::size_t written = 0;
    if (input.empty()) Close(in.write);
    while (out.read >= 0 || err.read >= 0) {
        std::vector<pollfd> fds;
        if (in.write >= 0) fds.push_back({in.write, POLLOUT, 0});
        if (out.read >= 0) fds.push_back({out.read, POLLIN, 0});
        if (err.read >= 0) fds.push_back({err.read, POLLIN, 0});
        auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        if (poll(fds.data(), fds.size(), static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (const pollfd& p : fds) {
            // Any event counts, not only POLLIN: a hang-up without data must reach Drain, whose
            // false closes the pipe.
            if (p.revents == 0) continue;
            if (p.fd == in.write) {
                ssize_t n = write(in.write, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                if (n < 0 || written == input.size()) Close(in.write);
            } else if (p.fd == out.read) {
                if (!Drain(out.read, run.out)) Close(out.read);
            } else if (!Drain(err.read, run.err)) {
                Close(err.read);
            }
        }
    }
    const bool finished = out.read < 0 && err.read < 0;
    Close(in.write);
    Close(out.read);
    Close(err.read);
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (finished) run.status = ExitFromWaitStatus(status);
    return run;
}
