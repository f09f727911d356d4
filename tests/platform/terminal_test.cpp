// The terminal front end on a pseudo-terminal: every way out gives the
// terminal back its modes; suspend and resume; keys arrive.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "screen.h"
#include "signals.h"
#include "platform/posix/terminal.h"

namespace {
struct Child {
    int master = -1, slave = -1;
    pid_t pid = -1;
    std::string output;
    termios before{};

    // Runs body in a child process on the terminal front end of a new pty.
    explicit Child(const std::function<void()>& body, const TerminalCaps& caps = {})
    {
        winsize size{};
        size.ws_row = 25, size.ws_col = 80;
        EXPECT_EQ(0, openpty(&master, &slave, nullptr, nullptr, &size));
        tcgetattr(slave, &before);
        pid = fork();
        if (pid == 0) {
            setpgid(0, 0);  // a group of its own, so that it may stop
            close(master);
            TerminalSetup setup;
            setup.inFd = setup.outFd = slave;
            setup.caps = caps;
            static TerminalFrontEnd* terminal = new TerminalFrontEnd(setup);
            terminal->Start();
            InstallSignalHandlers(true);
            InstallFrontEnd(terminal);
            ResetScreen();
            SetColorTextMode();
            body();
            _exit(99);
        }
    }
    ~Child()
    {
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        close(master);
        close(slave);
    }

    // Reads the output until it holds text; false after five seconds.
    bool WaitFor(std::string_view text)
    {
        for (int waited = 0; output.find(text) == std::string::npos; ) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                if ((waited += 100) >= 5000) return false;
                continue;
            }
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return false;
            output.append(buffer, std::size_t(n));
        }
        return true;
    }
    void Send(std::string_view bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // The child's status once it ends (or stops, with WUNTRACED); -1 when
    // it does neither within five seconds.
    int Wait(int options = 0)
    {
        int status = 0;
        for (int waited = 0; waitpid(pid, &status, options | WNOHANG) == 0; waited += 10) {
            if (waited >= 5000) {
                ADD_FAILURE() << "the child goes on";
                return -1;
            }
            usleep(10000);
        }
        if (!WIFSTOPPED(status)) pid = -1;
        return status;
    }
    bool ModesAsBefore()
    {
        termios now{};
        tcgetattr(slave, &now);
        return now.c_lflag == before.c_lflag && now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag;
    }
    bool Raw()
    {
        termios now{};
        tcgetattr(slave, &now);
        return !(now.c_lflag & (ECHO | ICANON));
    }
};

void ShowKeys()
{
    WriteText("ready");
    for (;;) {
        std::uint8_t k = NextKey();
        WriteText("<");
        WriteNumber(k);
        WriteText(">");
        if (k == 'q') EndProgram(0);
    }
}

TEST(TerminalFrontEnd, EveryWayOutRestoresTheModes)
{
    struct Case {
        const char* name;
        std::function<void(Child&)> act;
        bool signalled;
        int status;  // exit code or signal
    } cases[] = {
        {"normal end", [](Child& c) { c.Send("q"); }, false, 0},
        {"ctrl-c", [](Child& c) { c.Send("\x03"); }, false, 255},
        {"sigint", [](Child& c) { kill(c.pid, SIGINT); }, false, 255},
        {"sigterm", [](Child& c) { kill(c.pid, SIGTERM); }, true, SIGTERM},
        {"sighup", [](Child& c) { kill(c.pid, SIGHUP); }, true, SIGHUP},
        {"crash", [](Child& c) { kill(c.pid, SIGSEGV); }, true, SIGSEGV},
    };
    for (const Case& c : cases) {
        Child child(ShowKeys);
        ASSERT_TRUE(child.WaitFor("ready")) << c.name;
        EXPECT_TRUE(child.Raw()) << c.name;
        c.act(child);
        int status = child.Wait();
        if (c.signalled) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.status) << c.name << " " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.name << " " << status;
        }
        EXPECT_TRUE(child.ModesAsBefore()) << c.name;
        EXPECT_TRUE(child.WaitFor("\x1b[0m\x1b[?25h")) << c.name;
        if (c.status == 255) {
            EXPECT_NE(child.output.find("^C"), std::string::npos) << c.name;
        }
    }
}

TEST(TerminalFrontEnd, CtrlCTypedAheadBreaksAtAConsoleWrite)
{
    Child child([] {
        WriteText("busy");
        Pause(0);  // shows it
        for (;;) WriteText("x");
    });
    ASSERT_TRUE(child.WaitFor("busy"));
    child.Send("ab\x03");
    int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    EXPECT_TRUE(child.WaitFor("^C"));
}

TEST(TerminalFrontEnd, KeysAndALoneEsc)
{
    Child child(ShowKeys);
    ASSERT_TRUE(child.WaitFor("ready"));
    child.Send("\x1b[A");
    EXPECT_TRUE(child.WaitFor("<0><72>"));
    child.Send("\x1b");
    EXPECT_TRUE(child.WaitFor("<27>"));
    child.Send("\x1bn\xc3\xa9q");
    EXPECT_TRUE(child.WaitFor("<27><110><130><113>"));
    EXPECT_TRUE(WIFEXITED(child.Wait()));
}

// A colour terminal takes a cursor colour once it reported its own: the keys typed while it answers stay keys, and the end gives
// back the colour reported, as it was ended.
TEST(TerminalFrontEnd, TheCursorColourReportedIsGivenBackAndTheKeysAroundItStay)
{
    Child child(ShowKeys, CapsFor(XtermLikeFacts(), LocaleCharset{}));
    ASSERT_TRUE(child.WaitFor("\x1b]12;?\a\x1b[c"));
    child.Send("a\x1b]12;rgb:1111/2222/3333\x1b\\b\x1b[?64;1c");
    ASSERT_TRUE(child.WaitFor("ready"));
    EXPECT_TRUE(child.WaitFor("<97><98>"));
    EXPECT_NE(child.output.find("\x1b]12;rgb:"), std::string::npos);  // a colour is set
    child.Send("q");
    EXPECT_TRUE(WIFEXITED(child.Wait()));
    EXPECT_TRUE(child.WaitFor("\x1b]12;rgb:1111/2222/3333\x1b\\\x1b[?7h"));
}

// A terminal that never answers delays the start by the wait alone, and
// an answer that comes later is no key.
TEST(TerminalFrontEnd, AnAnswerTooLateIsNoKey)
{
    Child child(ShowKeys, CapsFor(XtermLikeFacts(), LocaleCharset{}));
    ASSERT_TRUE(child.WaitFor("ready"));
    child.Send("\x1b]12;rgb:0000/0000/0000\a\x1b[?1;2cq");
    EXPECT_TRUE(WIFEXITED(child.Wait()));
    EXPECT_TRUE(child.WaitFor("<113>"));
    EXPECT_EQ(std::string::npos, child.output.find("<27>"));
    EXPECT_EQ(std::string::npos, child.output.find("\x1b]12;r"));  // no colour set: the cursor stays the program's
}

TEST(TerminalFrontEnd, CtrlZSuspendsAndTheResumeRedraws)
{
    Child child(ShowKeys);
    ASSERT_TRUE(child.WaitFor("ready"));
    child.Send("\x1a");
    int status = child.Wait(WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_TRUE(child.ModesAsBefore());
    child.output.clear();
    kill(child.pid, SIGCONT);
    EXPECT_TRUE(child.WaitFor("\x1b[J"));  // drawn again from a clear screen
    EXPECT_TRUE(child.WaitFor("ready"));
    EXPECT_TRUE(child.Raw());
    child.Send("q");
    EXPECT_TRUE(WIFEXITED(child.Wait()));
}
}  // namespace

namespace {
TEST(TerminalSetup, EscDelayAndTerminalType)
{
    struct Case {
        const char* escDelay;  // nullptr: unset
        const char* term;
        int delay;
        bool styles;
    } cases[] = {
        {nullptr, "xterm-256color", 30, true}, {"100", "xterm", 100, true}, {"0", "xterm", 0, true},
        {"abc", "xterm", 30, true}, {"", "xterm", 30, true}, {"-5", "xterm", 30, true},
        {"99999", "xterm", 30000, true}, {nullptr, "linux", 30, false}, {nullptr, "linux-16color", 30, false},
        {nullptr, "tmux-256color", 30, true}, {nullptr, "rxvt-unicode-256color", 30, false},
        {nullptr, "screen", 30, false}, {nullptr, "vt100", 30, false},
    };
    for (const Case& c : cases) {
        if (c.escDelay) setenv("ESCDELAY", c.escDelay, 1);
        else unsetenv("ESCDELAY");
        setenv("TERM", c.term, 1);
        TerminalSetup setup = TerminalSetupFromEnvironment();
        EXPECT_EQ(c.delay, setup.escDelayMs) << (c.escDelay ? c.escDelay : "unset");
        EXPECT_EQ(c.styles, setup.caps.cursorStyles) << c.term;
        EXPECT_EQ(c.styles ? "\x1b[2 q" : "", setup.caps.cursorStyleReset) << c.term;
    }
}

// What the installed terminfo entries and locales make of a terminal.
TEST(TerminalSetup, CapabilitiesFromTerminfoAndTheLocale)
{
    struct Case {
        const char* term;
        const char* locale;
        bool erase, colour, lineDrawing;
    } cases[] = {
        {"xterm-256color", "C.UTF-8", true, true, false}, {"screen", "C.UTF-8", false, true, false},
        {"rxvt-unicode-256color", "C.UTF-8", true, true, false}, {"tmux-256color", "C.UTF-8", false, true, false},
        {"vt100", "C.UTF-8", false, false, false},       {"linux", "C", true, true, true},
        {"xterm", "C", true, true, true},                 {"no-such-terminal", "C.UTF-8", true, true, false},
        {"xterm", "xx_XX.UTF-8", true, true, false},  // not installed: its name tells
    };
    for (const Case& c : cases) {
        setenv("TERM", c.term, 1);
        setenv("LC_ALL", c.locale, 1);
        TerminalCaps caps = TerminalSetupFromEnvironment().caps;
        EXPECT_EQ(c.erase, caps.eraseInColour) << c.term;
        EXPECT_EQ(c.colour, caps.colour) << c.term;
        // No cursor colour until the terminal reports its own; until then
        // a colour terminal's cursor is the program's.
        EXPECT_FALSE(caps.cursorColour) << c.term;
        EXPECT_EQ(c.colour, caps.ownCursor) << c.term;
        EXPECT_EQ(c.lineDrawing, !caps.lineDrawingOn.empty()) << c.term << " " << c.locale;
        EXPECT_EQ(c.lineDrawing ? 1 : 3, caps.glyphs[0xC4].length) << c.term << " " << c.locale;  // ─
    }
    unsetenv("LC_ALL");
}
}  // namespace
