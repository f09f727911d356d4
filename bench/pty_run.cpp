/*
 * Runs a program in an 80x25 pseudo-terminal and measures what it writes in answer to its start or
 * to keys. StartInPty comes first, then ReadResponse for the first frame and SendKeys for each
 * key, and last Finish or Stop, which reap the child and close the terminal. The PtyRun passed
 * through them holds the child, the master side and the cursor key mode. While a response is read,
 * the output is also watched for mode changes and for questions that a real terminal would answer.
 */
#include "pty_run.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {
// The pointers lead into the strings, which must outlive them unchanged. The null at the end is
// what execve needs to find the end of the list.
std::vector<char*> Pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Waits for output at most timeout; false when none came.
bool OutputWithin(int fd, Clock::duration timeout)
{
    // A deadline already past gives a negative time; as 0 it still takes output that is waiting,
    // while ppoll would reject it. 1.5 s splits into 1 s and 500000000 ns.
    auto ns = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count());
    timespec limit{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    pollfd p{fd, POLLIN, 0};
    int ready;
    while ((ready = ppoll(&p, 1, &limit, nullptr)) < 0 && errno == EINTR) {}
    // A hang-up counts as ready too, so the caller's read gets to see the end.
    return ready > 0;
}

// With WNOHANG a running child is left as it is. Once reaped, pid becomes -1, so that no later
// signal goes to a process that got the same number. Death by SIGKILL (9) gives 137.
void Reap(PtyRun& run, int options)
{
    int status = 0;
    if (run.pid <= 0 || waitpid(run.pid, &status, options) != run.pid) return;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.pid = -1;
}

// A terminal sends the cursor keys in their application form (SS3) while
// the program has asked for it (DECCKM).
void FollowCursorKeyMode(PtyRun& run, std::string_view output)
{
    run.recent += output;
    for (std::size_t at = run.recent.find("\x1b[?1"); at != std::string::npos; at = run.recent.find("\x1b[?1", at + 1))
        if (at + 4 < run.recent.size() && (run.recent[at + 4] == 'h' || run.recent[at + 4] == 'l'))
            run.cursorKeysApplication = run.recent[at + 4] == 'h';
    // The sequence has five bytes, so keeping four joins one cut between two reads, yet never
    // keeps a whole one to be seen twice.
    run.recent.erase(0, run.recent.size() > 4 ? run.recent.size() - 4 : 0);
}

// The questions the programs put at start-up, answered as xterm answers
// them: the cursor colour, then the device attributes.
void AnswerQuestions(PtyRun& run, std::string_view output)
{
    constexpr std::string_view answers[][2] = {{"\x1b]12;?", "\x1b]12;rgb:0000/0000/0000\a"}, {"\x1b[c", "\x1b[?64;1;2;6;22c"}};
    for (const auto& [question, answer] : answers)
        if (output.find(question) != std::string_view::npos && write(run.master, answer.data(), answer.size()) < 0) {}
}
}  // namespace

bool StartInPty(PtyRun& run, const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    // Built before the fork, so that the child has only execve left to do.
    std::vector<char*> args = Pointers(argv), environment = Pointers(env);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    run.started = Clock::now();
    run.pid = forkpty(&run.master, nullptr, nullptr, &size);
    if (run.pid < 0) return false;
    if (run.pid == 0) {
        execve(args[0], args.data(), environment.data());
        // Unlike exit, _exit does not flush the stdio buffers copied from the parent, whose
        // pending output would appear twice.
        _exit(127);
    }
    return true;
}

Response ReadResponse(PtyRun& run, Clock::time_point mark, const ReadTiming& timing)
{
    Response r;
    Clock::time_point last{};
    bool inBurst = false;
    char buffer[65536];
    for (;;) {
        // Three waits: the gap within a burst, firstByte from the mark before any output, quiet
        // from the last byte after that. A burst that runs out of its gap does not end the
        // response; only the longer wait does.
        Clock::duration wait = inBurst ? Clock::duration(timing.gap)
                               : r.bytes == 0 ? mark + timing.firstByte - Clock::now()
                                              : last + timing.quiet - Clock::now();
        if (!OutputWithin(run.master, wait)) {
            if (!inBurst) break;
            inBurst = false;  // the program paused: what comes next is a new burst
            continue;
        }
        ssize_t n = read(run.master, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the program has closed its terminal
        last = Clock::now();
        if (!inBurst) ++r.bursts;
        inBurst = true;
        r.bytes += static_cast<std::size_t>(n);
        r.text.append(buffer, static_cast<std::size_t>(n));
        r.reads.emplace_back(MsBetween(mark, last), static_cast<std::size_t>(n));
        FollowCursorKeyMode(run, std::string_view(buffer, static_cast<std::size_t>(n)));
        AnswerQuestions(run, std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    // Counts to the last byte, so the quiet time spent waiting for more is not in the figure.
    if (r.bytes > 0) r.ms = MsBetween(mark, last);
    return r;
}

Response SendKeys(PtyRun& run, std::string_view bytes, const ReadTiming& timing)
{
    std::string keys(bytes);
    const bool cursorKey = keys.size() == 3 && keys.compare(0, 2, "\x1b[") == 0 && std::strchr("ABCDHF", keys[2]);
    // Left, ESC [ D, becomes ESC O D; Del has four bytes and stays as it is.
    if (cursorKey && run.cursorKeysApplication) keys[1] = 'O';
    Clock::time_point mark = Clock::now();
    if (write(run.master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return {};
    return ReadResponse(run, mark, timing);
}

// Keeps reading while it waits, up to 5 s, because a program blocked on a full terminal buffer
// could not exit. After that it is killed.
void Finish(PtyRun& run, std::string_view lastKeys)
{
    if (run.pid > 0 && !lastKeys.empty() && write(run.master, lastKeys.data(), lastKeys.size()) < 0) {}
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
    char buffer[4096];
    bool open = true;
    while (run.pid > 0 && Clock::now() < limit) {
        // The terminal is closed but the child not yet reaped: the short sleep keeps the loop from
        // spinning.
        if (!open) usleep(1000);
        else if (OutputWithin(run.master, std::chrono::milliseconds(20)) && read(run.master, buffer, sizeof buffer) <= 0)
            open = false;
        Reap(run, WNOHANG);
    }
    if (run.pid > 0) {
        kill(run.pid, SIGKILL);
        Reap(run, 0);
    }
    if (run.master >= 0) close(run.master);
    run.master = -1;
}

void Stop(PtyRun& run)
{
    // Finish gets no keys here, so it only drains the output and waits for the signal to work.
    if (run.pid > 0) kill(run.pid, SIGTERM);
    Finish(run, {});
}
