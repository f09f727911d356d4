// orvinst in real terminals (xterm, urxvt) on a virtual X display, in a
// light and a dark theme, seen as pixels: the cursor stands out from its
// cell and leaves the character readable, in a field and on the colour
// screen, and after the program the shell's cursor looks as before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "work_dir.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto Patience = std::chrono::seconds(60);  // a loaded machine, a sanitizer build

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// One cell of the 80x25 terminal, as its pixels.
struct CellPixels {
    std::vector<unsigned char> rgb;
};

// A binary PPM (P6, maxval 255), as import writes one.
std::optional<Picture> ReadPpm(const std::string& bytes)
{
    Picture p;
    int maxval = 0, used = 0;
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxval, &used) != 3 || maxval != 255) return {};
    std::size_t at = std::size_t(used) + 1;
    std::size_t size = std::size_t(p.width) * std::size_t(p.height) * 3;
    if (bytes.size() < at + size) return {};
    p.rgb.assign(bytes.begin() + long(at), bytes.begin() + long(at + size));
    return p;
}

// What a command writes on its standard output.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f) return out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    pclose(f);
    return out;
}

// The program in a process group of its own, its standard error into
// errors if given, else nowhere.
pid_t Start(const std::vector<std::string>& argv, int keepFd = -1, const std::string& errors = "")
{
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(null, 2);
        if (!errors.empty()) dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepFd) close(fd);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// SIGTERM first, so that Xvfb removes its socket.
void Stop(pid_t pid)
{
    if (pid <= 0) return;
    kill(-pid, SIGTERM);
    for (int waited = 0; waitpid(pid, nullptr, WNOHANG) == 0; waited += 10) {
        if (waited == 5000) kill(-pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool WaitUntil(const std::function<bool()>& condition)
{
    for (auto until = Clock::now() + Patience; Clock::now() < until;) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

int Difference(const unsigned char* a, const unsigned char* b)
{
    int d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[k]) - int(b[k])));
    return d;
}

constexpr int Visible = 60;  // a step in a channel that anybody sees

// The share of the pixels that differ visibly.
double ShareDiffering(const CellPixels& a, const CellPixels& b)
{
    std::size_t n = a.rgb.size() / 3, differing = 0;
    if (n == 0 || b.rgb.size() != a.rgb.size()) return -1;  // no picture: neither alike nor different
    for (std::size_t i = 0; i < n; ++i) differing += Difference(&a.rgb[3 * i], &b.rgb[3 * i]) > Visible;
    return double(differing) / double(n);
}

// A character shows in the cell: pixels of a colour visibly unlike the
// cell's commonest one, neither a mere speck nor the whole cell.
bool ShowsACharacter(const CellPixels& c)
{
    std::map<unsigned, int> counts;
    std::size_t n = c.rgb.size() / 3;
    for (std::size_t i = 0; i < n; ++i) ++counts[unsigned(c.rgb[3 * i]) << 16 | unsigned(c.rgb[3 * i + 1]) << 8 | c.rgb[3 * i + 2]];
    unsigned common = 0;
    int most = 0;
    for (auto [colour, count] : counts)
        if (count > most) most = count, common = colour;
    const unsigned char ground[3] = {static_cast<unsigned char>(common >> 16), static_cast<unsigned char>(common >> 8),
                                     static_cast<unsigned char>(common)};
    std::size_t unlike = 0;
    for (std::size_t i = 0; i < n; ++i) unlike += Difference(&c.rgb[3 * i], ground) > Visible;
    return n > 0 && unlike >= n / 20 && unlike <= n * 7 / 10;
}

struct Terminal {
    const char* name;
    const char* path;
    std::vector<std::string> options;  // font, size, no border or scroll bar
    const char* multiplexer = "";      // tmux or screen inside it, or none
};

struct Theme {
    const char* name;
    const char* fg;
    const char* bg;
};

struct Case {
    Terminal terminal;
    Theme theme;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.terminal.name << ", " << c.theme.name << " (" << c.theme.fg << " on " << c.theme.bg << ")";
}

std::string NameOf(const testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.terminal.name) + "_" + info.param.theme.name;
}

class OrvinstOnX : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        if (!*XVFB_PATH) GTEST_SKIP() << "no Xvfb (Debian package xvfb)";
        if (!*XDOTOOL_PATH || !*IMPORT_PATH) GTEST_SKIP() << "no xdotool or import (Debian packages xdotool, imagemagick)";
        if (!*GetParam().terminal.path) GTEST_SKIP() << "no " << GetParam().terminal.name << " (Debian package xterm or rxvt-unicode)";
        const std::string multiplexer = GetParam().terminal.multiplexer;
        if (multiplexer == "tmux" && !*TMUX_PATH) GTEST_SKIP() << "no tmux (Debian package tmux)";
        if (multiplexer == "screen" && !*SCREEN_PATH) GTEST_SKIP() << "no screen (Debian package screen)";
        StartDisplay();
        CopyExample(dir, "ORV.EXE");
        std::FILE* script = std::fopen((dir.path / "run.sh").c_str(), "w");
        ASSERT_NE(script, nullptr);
        std::fprintf(script,
                     "printf '\\033[H\\033[2J$ '; : >before; read line\n"
                     "%s\n"
                     "printf '\\033[H\\033[2J$ '; : >after; read line\n",
                     ORVINST_PATH);
        std::fclose(script);
        const Case& c = GetParam();
        std::vector<std::string> argv = {c.terminal.path, "-geometry", "80x25+0+0", "-fg", c.theme.fg, "-bg", c.theme.bg};
        argv.insert(argv.end(), c.terminal.options.begin(), c.terminal.options.end());
        argv.push_back("-e");
        const std::string run = (dir.path / "run.sh").string();
        // A server of the test's own, ended with it; screen never detached.
        socket = "orv-x11-" + std::to_string(getpid());
        if (std::string(c.terminal.multiplexer) == "tmux") {
            argv.insert(argv.end(), {std::string(TMUX_PATH), "-L", socket, "-f", "/dev/null", "new-session"});
        } else if (std::string(c.terminal.multiplexer) == "screen") {
            WriteFile(dir.path / "screenrc", "autodetach off\nstartup_message off\n");
            argv.insert(argv.end(), {std::string(SCREEN_PATH), "-c", (dir.path / "screenrc").string(), "-S", socket});
        }
        argv.insert(argv.end(), {"/bin/sh", run});
        ASSERT_EQ(0, chdir(dir.path.c_str()));
        terminal = Start(argv, -1, (dir.path / "terminal.err").string());
        bool ended = false;
        ASSERT_TRUE(WaitUntil([&] {
            ended = ended || waitpid(terminal, nullptr, WNOHANG) == terminal;
            window = Output(std::string(XDOTOOL_PATH) + " search --onlyvisible --pid " + std::to_string(terminal) + " 2>/dev/null | head -n 1");
            while (!window.empty() && window.back() == '\n') window.pop_back();
            return ended || !window.empty();
        }) && !ended) << "the terminal's window never showed" << (ended ? "; the terminal ended, saying:\n" : "")
                      << (ended ? ReadFile(dir.path / "terminal.err") : "");
    }

    void TearDown() override
    {
        Stop(terminal);
        if (std::string(GetParam().terminal.multiplexer) == "tmux" && !socket.empty())
            Output(std::string(TMUX_PATH) + " -L " + socket + " kill-server 2>/dev/null");
        Stop(server);
    }

    // Xvfb on a display number of its own choosing. Never reset: by default
    // the server resets whenever its last client leaves, and every xdotool
    // call is such a client; a reset closes a connection still in its
    // handshake, so a terminal starting then could not open the display.
    void StartDisplay()
    {
        int pipeFds[2];
        ASSERT_EQ(0, pipe(pipeFds));
        server = Start({XVFB_PATH, "-displayfd", std::to_string(pipeFds[1]), "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                       pipeFds[1]);
        close(pipeFds[1]);
        std::string number;
        pollfd p{pipeFds[0], POLLIN, 0};
        char ch;
        while (poll(&p, 1, int(std::chrono::milliseconds(Patience).count())) > 0 && read(pipeFds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(pipeFds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
    }

    void Key(const char* key)
    {
        std::string focus = std::string(XDOTOOL_PATH) + " windowfocus --sync " + window + " 2>/dev/null; ";
        ASSERT_EQ(0, std::system((focus + XDOTOOL_PATH + " key " + key + " 2>/dev/null").c_str())) << key;
    }

    Picture Shot()
    {
        Output(std::string(XDOTOOL_PATH) + " windowfocus --sync " + window + " 2>/dev/null");
        std::optional<Picture> p = ReadPpm(Output(std::string(IMPORT_PATH) + " -window " + window + " -depth 8 ppm:- 2>/dev/null"));
        return p ? *p : Picture{};
    }

    // The cell at row and column (from 1) of the terminal's 80x25.
    static CellPixels Cell(const Picture& p, int row, int col)
    {
        CellPixels c;
        const int w = p.width / 80, h = p.height / 25;
        if (w == 0 || h == 0) return c;
        for (int y = (row - 1) * h; y < row * h; ++y)
            for (int x = (col - 1) * w; x < col * w; ++x) {
                const unsigned char* px = &p.rgb[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 3];
                c.rgb.insert(c.rgb.end(), px, px + 3);
            }
        return c;
    }

    bool Exists(const char* name) const { return std::filesystem::exists(dir.path / name); }

    // The cursor on the cell at (row, col), a character under it: the cell
    // shows it readably, and once the key moves the cursor on to (nextRow,
    // nextCol) the cell looks visibly different.
    void ExpectCursorSeenOn(int row, int col, int nextRow, int nextCol, const char* key, const char* where)
    {
        Picture with;
        ASSERT_TRUE(WaitUntil([&] {
            with = Shot();
            return ShowsACharacter(Cell(with, nextRow, nextCol)) && ShowsACharacter(Cell(with, row, col));
        })) << where << ": the character under the cursor cannot be read";
        Key(key);
        Picture without;
        ASSERT_TRUE(WaitUntil([&] {
            without = Shot();
            return ShareDiffering(Cell(with, nextRow, nextCol), Cell(without, nextRow, nextCol)) > 0.15;
        })) << where << ": the cursor never showed on the next cell";
        EXPECT_GT(ShareDiffering(Cell(with, row, col), Cell(without, row, col)), 0.15) << where;
        EXPECT_TRUE(ShowsACharacter(Cell(without, nextRow, nextCol))) << where << ": the character under the cursor cannot be read";
    }

    WorkDir dir;
    pid_t server = -1, terminal = -1;
    std::string window;
    std::string socket;
};

TEST_P(OrvinstOnX, TheCursorIsSeenAndTheShellsCursorIsAsBefore)
{
    ASSERT_TRUE(WaitUntil([&] { return Exists("before"); })) << "the shell never started";
    // The shell's cursor after "$ ", beside a blank cell without it, once
    // the window has the focus and shows it so.
    CellPixels shellCursor;
    ASSERT_TRUE(WaitUntil([&] {
        Picture p = Shot();
        CellPixels last = shellCursor;
        shellCursor = Cell(p, 1, 3);
        return ShareDiffering(shellCursor, Cell(p, 1, 10)) > 0.15 && ShareDiffering(last, shellCursor) == 0;
    })) << "no cursor at the shell's prompt";
    Key("Return");
    Key("1");
    // "Modename: VGA", the cursor on the V.
    ExpectCursorSeenOn(9, 33, 9, 34, "Right", "the VideoMode field");
    Key("Return");
    Key("4");
    // The colour screen, the cursor on "Green", then on "Black" below it.
    ExpectCursorSeenOn(15, 30, 16, 30, "Down", "the colour screen");
    Key("ctrl+c");
    ASSERT_TRUE(WaitUntil([&] { return Exists("after"); })) << "the program never ended";
    double share = 1;
    EXPECT_TRUE(WaitUntil([&] { share = ShareDiffering(shellCursor, Cell(Shot(), 1, 3)); return share >= 0 && share < 0.02; }))
        << "the shell's cursor looks unlike before the program " << share;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, OrvinstOnX,
    testing::Values(Case{{"xterm", XTERM_PATH, {"-b", "0", "-fa", "DejaVu Sans Mono", "-fs", "10"}}, {"light", "black", "white"}},
                    Case{{"xterm", XTERM_PATH, {"-b", "0", "-fa", "DejaVu Sans Mono", "-fs", "10"}}, {"dark", "white", "black"}},
                    Case{{"urxvt", URXVT_PATH, {"-b", "0", "+sb", "-fn", "xft:DejaVu Sans Mono:pixelsize=14"}}, {"light", "black", "white"}},
                    Case{{"urxvt", URXVT_PATH, {"-b", "0", "+sb", "-fn", "xft:DejaVu Sans Mono:pixelsize=14"}}, {"dark", "white", "black"}},
                    Case{{"tmux_in_urxvt", URXVT_PATH, {"-b", "0", "+sb", "-fn", "xft:DejaVu Sans Mono:pixelsize=14"}, "tmux"},
                         {"light", "black", "white"}},
                    Case{{"tmux_in_xterm", XTERM_PATH, {"-b", "0", "-fa", "DejaVu Sans Mono", "-fs", "10"}, "tmux"},
                         {"dark", "white", "black"}},
                    Case{{"screen_in_xterm", XTERM_PATH, {"-b", "0", "-fa", "DejaVu Sans Mono", "-fs", "10"}, "screen"},
                         {"light", "black", "white"}},
                    Case{{"screen_in_urxvt", URXVT_PATH, {"-b", "0", "+sb", "-fn", "xft:DejaVu Sans Mono:pixelsize=14"}, "screen"},
                         {"dark", "white", "black"}}),
    NameOf);
}  // namespace
