#pragma once
// A real program run in a pseudo-terminal, its output interpreted by libvterm,
// so that a test sees the screen a person would see. Screen rows and columns
// are counted from 1, as on the DOS screen.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <termios.h>

#include "spawn.h"
#include "exit_status.h"

struct VTerm;
struct VTermScreen;

// One screen cell as the terminal shows it. fg and bg are ANSI palette
// indexes, -1 for the terminal's default colour.
struct CellView {
    std::string text;  // UTF-8, a blank for an empty cell
    int fg = -1;
    int bg = -1;
    bool blink = false;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
};

// What the terminal knows of its cursor; shape is a VTERM_PROP_CURSORSHAPE_*.
struct CursorView {
    int row = 1;
    int col = 1;
    bool visible = true;
    bool blink = true;
    int shape = 1;
};

// Bytes and reads seen on the terminal side within one stretch of output.
struct OutputCount {
    std::size_t bytes = 0;
    int reads = 0;
};

struct PtySession {
    pid_t pid = -1;
    int master = -1;
    int slave = -1;   // kept open so the terminal modes can be read after the end
    int pidfd = -1;   // readable once the child has ended
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    CursorView cursor;
    termios modesBefore{};
    std::optional<ExitStatus> exitStatus;
    std::size_t bytesRead = 0;
    int reads = 0;
    std::string output;  // every byte the program wrote to the terminal, as it came
    // Set before the start: the terminal's character set is UTF-8 (else the
    // DEC sets), and erasing keeps the terminal's own background (no bce).
    bool utf8 = true;
    bool eraseInDefault = false;
    // The cursor colour reported when the program asks (OSC 12 ; ?), as
    // xterm does; empty: the question goes unanswered, as in urxvt or tmux.
    std::string cursorColour = "rgb:ffff/ffff/ffff";
    std::string carry;   // an erase cut at the end of a read

    PtySession() = default;
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession();  // kills a child still running and frees everything
};

// Starts the program; false (with the reason in error) when it cannot start.
bool StartSession(PtySession& session, const RunOptions& options, std::string& error);

// Once the program has ended: starts it again in the same terminal, as if
// new (the screen cleared, the modes as before, nothing of the last run kept).
bool StartAgain(PtySession& session, const RunOptions& options, std::string& error);

// Types the bytes as the terminal would send them.
void SendKeys(PtySession& session, std::string_view bytes);

// Reads the program's output until condition holds; false on timeout or
// when the program has ended and condition can no longer change.
bool WaitUntil(PtySession& session, const std::function<bool()>& condition,
               milliseconds timeout = waitLimit);
bool WaitForText(PtySession& session, int row, std::string_view text,
                 milliseconds timeout = waitLimit);
// Until the program reads the terminal raw and unechoed (ECHO and ICANON
// off). That change comes without output: the modes are looked at every
// few milliseconds.
bool WaitUntilRaw(PtySession& session, milliseconds timeout = waitLimit);
// Waits for the program to end and reaps it; the output it left is read too.
bool WaitForExit(PtySession& session, milliseconds timeout = waitLimit);

// Counts what arrives from now until the output has been quiet for `quiet`,
// waiting at most firstByte for anything to arrive at all.
OutputCount CountOutput(PtySession& session, milliseconds firstByte, milliseconds quiet);

// Sets a new terminal size, as a window resize does (the program gets SIGWINCH).
void Resize(PtySession& session, int rows, int cols);

std::string RowText(const PtySession& session, int row);  // trailing blanks removed
std::string RowText(const PtySession& session, int row, int firstCol, int lastCol);
CellView CellAt(const PtySession& session, int row, int col);
CursorView CursorNow(const PtySession& session);
bool RowContains(const PtySession& session, int row, std::string_view text);
std::string ScreenText(const PtySession& session);  // every row, for failure messages

// The terminal's pen (the colours new text would get) is the default one.
bool PenIsDefault(const PtySession& session);

termios ModesNow(const PtySession& session);
bool SameModes(const termios& a, const termios& b);
