/*
 * Runs a program on a pseudo-terminal and plays its output to libvterm, whose screen, cursor and
 * pen the query functions read. StartSession opens the terminal, prepares the emulator and only
 * then spawns the child. The waiting functions work through Pump, which polls the master and the
 * pidfd, hands output to ReadAvailable and reaps the child at its end. Nothing is read in the
 * background, so screen and exit status advance only inside such calls.
 */
#include "pty_session.h"

#include "erase_default.h"
#include "exit_status.h"
#include "utf8.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace {

using Clock = std::chrono::steady_clock;

// Serves libvterm's replies, the cursor colour answer and typed keys alike. A short write goes on
// from the first unsent byte.
void AnswerTerminalQuery(const char* bytes, std::size_t len, void* user) {
    // Replies to queries such as a cursor position report go back to the program.
    auto* session = static_cast<PtySession*>(user);
    while (len > 0) {
        ssize_t n = write(session->master, bytes, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        len -= static_cast<std::size_t>(n);
    }
}

// libvterm announces these properties only as they change, so they are kept in the session;
// CursorNow adds the position, which it can ask for at any time.
int StoreTerminalProperty(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: session->cursor.visible = value->boolean; break;
    case VTERM_PROP_CURSORBLINK: session->cursor.blink = value->boolean; break;
    case VTERM_PROP_CURSORSHAPE: session->cursor.shape = value->number; break;
    default: break;
    }
    return 1;
}

void SetUpTerminal(PtySession& session, int rows, int cols) {
    // The order matters: UTF-8 and the callbacks must be in place before the
    // reset, which picks the character set and announces the cursor state.
    session.vt = vterm_new(rows, cols);
    vterm_set_utf8(session.vt, session.utf8);
    vterm_output_set_callback(session.vt, &AnswerTerminalQuery, &session);
    session.screen = vterm_obtain_screen(session.vt);
    // Without this libvterm ignores a program's switch to the alternate screen.
    vterm_screen_enable_altscreen(session.screen, 1);
    // Static because libvterm keeps the pointer, not a copy. It keeps the session's address as
    // well, so a session must stay where it was set up.
    static VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = &StoreTerminalProperty;
        return c;
    }();
    vterm_screen_set_callbacks(session.screen, &callbacks, &session);
    vterm_screen_reset(session.screen, 1);
}

// Blocks until the child ends, so it is called after a kill or once the pidfd is readable. Setting
// exitStatus also marks the pid as used up: after this it must not be killed or waited for again.
void Reap(PtySession& session) {
    int status = 0;
    pid_t r;
    do r = waitpid(session.pid, &status, 0);
    while (r < 0 && errno == EINTR);
    session.exitStatus = ExitFromWaitStatus(status);
}

// The program with the terminal as its controlling one and its standard
// streams.
bool SpawnInTerminal(PtySession& session, const RunOptions& options, std::string& error) {
    const int slave = session.slave;
    session.pid = SpawnChild(options, [slave] { return login_tty(slave) == 0; }, error);
    if (session.pid < 0) return false;
    session.pidfd = static_cast<int>(syscall(SYS_pidfd_open, session.pid, 0));
    // The pid is already stored, so after this failure the destructor still kills and reaps the
    // child.
    if (session.pidfd < 0) {
        error = std::string("pidfd_open: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Everything the program has written so far goes to the terminal emulator.
bool ReadAvailable(PtySession& session) {
    bool any = false;
    std::array<char, 65536> buffer;
    for (;;) {
        ssize_t n = read(session.master, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        // The master is non-blocking: once it is drained, read fails with EAGAIN and the loop ends
        // here. On a blocking one it would hang.
        if (n <= 0) return any;
        any = true;
        session.bytesRead += static_cast<std::size_t>(n);
        ++session.reads;
        session.output.append(buffer.data(), static_cast<std::size_t>(n));
        std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
        // libvterm answers the device attributes after it, so in order.
        if (!session.cursorColour.empty() && piece.find("\x1b]12;?") != std::string_view::npos) {
            std::string answer = "\x1b]12;" + session.cursorColour + "\a";
            AnswerTerminalQuery(answer.data(), answer.size(), &session);
        }
        // Declared outside the if because piece becomes a view into it and is used after it.
        std::string played;
        if (session.eraseInDefault) piece = played = EraseInDefaultColours(piece, session.carry);
        vterm_input_write(session.vt, piece.data(), piece.size());
    }
}

// Waits up to timeout for output or the program's end; true when output came.
bool Pump(PtySession& session, milliseconds timeout) {
    std::array<pollfd, 2> fds = {pollfd{session.master, POLLIN, 0},
                                 pollfd{session.pidfd, POLLIN, 0}};
    // The pidfd of an ended child stays readable for good; polled again, it would make every wait
    // return at once.
    nfds_t count = session.exitStatus ? 1 : 2;
    // A negative timeout would make poll wait without limit.
    int ready = poll(fds.data(), count, static_cast<int>(std::max<long long>(0, timeout.count())));
    if (ready <= 0) return false;
    bool any = false;
    if (fds[0].revents & POLLIN) any = ReadAvailable(session);
    if (count == 2 && (fds[1].revents & POLLIN)) {
        // The program may have written between the read above and its end, so the master is read
        // once more after reaping.
        Reap(session);
        any = ReadAvailable(session) || any;
    }
    return any;
}

milliseconds Remaining(Clock::time_point deadline) {
    return std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
}

// The default test comes first because a default colour also carries an index or RGB value, which
// would pass for one the program chose. ESC [ 31 m gives 1 as foreground, ESC [ 39 m gives -1.
int PaletteIndex(const VTermColor& color, bool isDefault) {
    if (isDefault) return -1;
    if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
    return -2;  // a direct RGB colour: these programs never send one
}

// Turns the tests' row 1, column 1 into libvterm's 0, 0. False for a cell outside the screen.
bool GetCell(const PtySession& session, int row, int col, VTermScreenCell& cell) {
    return vterm_screen_get_cell(session.screen, VTermPos{row - 1, col - 1}, &cell) != 0;
}

}  // namespace

PtySession::~PtySession() {
    // pid is -1 when nothing was started, and kill with -1 would signal every process it may
    // reach.
    if (pid > 0 && !exitStatus) {
        kill(pid, SIGKILL);
        Reap(*this);
    }
    for (int fd : {master, slave, pidfd})
        if (fd >= 0) close(fd);
    if (vt != nullptr) vterm_free(vt);
}

bool StartSession(PtySession& session, const RunOptions& options, std::string& error) {
    PtyPair pty;
    if (!OpenPty(pty, options.rows, options.cols, error)) return false;
    session.master = pty.master;
    session.slave = pty.slave;
    fcntl(session.master, F_SETFL, fcntl(session.master, F_GETFL) | O_NONBLOCK);
    // Taken before the program can change them: StartAgain restores these modes.
    tcgetattr(session.slave, &session.modesBefore);
    SetUpTerminal(session, options.rows, options.cols);
    return SpawnInTerminal(session, options, error);
}

bool StartAgain(PtySession& session, const RunOptions& options, std::string& error) {
    close(session.pidfd);
    session.pidfd = -1;
    // Left set, it would make WaitUntil give up at once and Pump ignore the new pidfd.
    session.exitStatus.reset();
    session.output.clear();
    session.carry.clear();
    session.bytesRead = 0;
    session.reads = 0;
    // Comes before the screen reset, which announces the cursor state through the callback and
    // must have the last word.
    session.cursor = CursorView{};
    tcsetattr(session.slave, TCSANOW, &session.modesBefore);
    vterm_screen_reset(session.screen, 1);
    return SpawnInTerminal(session, options, error);
}

void SendKeys(PtySession& session, std::string_view bytes) {
    AnswerTerminalQuery(bytes.data(), bytes.size(), &session);
}

bool WaitUntil(PtySession& session, const std::function<bool()>& condition, milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Tested before the end and the time, so that what the program wrote last still counts.
        if (condition()) return true;
        // Once the program has ended and its output is read, nothing changes any more.
        if (session.exitStatus) return false;
        milliseconds left = Remaining(deadline);
        if (left.count() <= 0) return false;
        Pump(session, left);
    }
}

bool WaitForText(PtySession& session, int row, std::string_view text, milliseconds timeout) {
    return WaitUntil(session, [&] { return RowContains(session, row, text); }, timeout);
}

bool WaitUntilRaw(PtySession& session, milliseconds timeout) {
    auto raw = [&] { return !(ModesNow(session).c_lflag & (ECHO | ICANON)); };
    // A mode change does not wake poll. One long WaitUntil would sleep until output came, so the
    // wait is cut into slices of 20 ms with a look at the modes after each.
    for (const auto deadline = Clock::now() + timeout; !raw() && Clock::now() < deadline;)
        WaitUntil(session, raw, milliseconds(20));
    return raw();
}

bool WaitForExit(PtySession& session, milliseconds timeout) {
    bool ended = WaitUntil(session, [&] { return session.exitStatus.has_value(); }, timeout);
    // Picks up what has reached the master since Pump last read it, and returns at once if there
    // is nothing.
    if (ended) ReadAvailable(session);
    return ended;
}

// The session's totals run on, so the result is the difference from their values at the start;
// both counts are 0 if nothing came.
OutputCount CountOutput(PtySession& session, milliseconds firstByte, milliseconds quiet) {
    const std::size_t startBytes = session.bytesRead;
    const int startReads = session.reads;
    const auto deadline = Clock::now() + firstByte;
    while (session.bytesRead == startBytes && !session.exitStatus) {
        milliseconds left = Remaining(deadline);
        if (left.count() <= 0) break;
        Pump(session, left);
    }
    // From here firstByte no longer matters: with quiet at 50 ms, each new piece of output starts
    // another wait of up to 50 ms.
    if (session.bytesRead != startBytes)
        while (Pump(session, quiet)) {
        }
    return OutputCount{session.bytesRead - startBytes, session.reads - startReads};
}

void Resize(PtySession& session, int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    vterm_set_size(session.vt, rows, cols);
    // This sends the SIGWINCH. The emulator must have the new size before the redraw is read, or
    // it would be laid out on the old grid.
    ioctl(session.master, TIOCSWINSZ, &size);
}

std::string RowText(const PtySession& session, int row, int firstCol, int lastCol) {
    std::string text;
    for (int col = firstCol; col <= lastCol; ++col) {
        VTermScreenCell cell;
        if (!GetCell(session, row, col, cell)) break;
        // A cell never written counts as a blank, so later text keeps its column.
        if (cell.chars[0] == 0) {
            text += ' ';
            continue;
        }
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
            AppendUtf8(text, static_cast<char32_t>(cell.chars[i]));
        // A wide character fills two cells and the second holds no text of its own: after one in
        // column 3, reading goes on at 5.
        if (cell.width == 2) ++col;
    }
    return text;
}

std::string RowText(const PtySession& session, int row) {
    int rows = 0, cols = 0;
    vterm_get_size(session.vt, &rows, &cols);
    std::string text = RowText(session, row, 1, cols);
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
    // goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

CellView CellAt(const PtySession& session, int row, int col) {
    CellView view;
    VTermScreenCell cell;
    // Outside the screen text stays empty, while an empty cell on it gives a blank.
    if (!GetCell(session, row, col, cell)) return view;
    view.text = RowText(session, row, col, col);
    view.fg = PaletteIndex(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    view.bg = PaletteIndex(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    view.blink = cell.attrs.blink;
    view.bold = cell.attrs.bold;
    view.reverse = cell.attrs.reverse;
    view.underline = cell.attrs.underline != 0;
    return view;
}

// Trailing blanks are already cut, so "ready " is not found in a row that ends with "ready".
bool RowContains(const PtySession& session, int row, std::string_view text) {
    return RowText(session, row).find(text) != std::string::npos;
}

std::string ScreenText(const PtySession& session) {
    int rows = 0, cols = 0;
    vterm_get_size(session.vt, &rows, &cols);
    std::string text;
    for (int row = 1; row <= rows; ++row) text += RowText(session, row) + "\n";
    return text;
}

CursorView CursorNow(const PtySession& session) {
    CursorView view = session.cursor;
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(session.vt), &pos);
    view.row = pos.row + 1;
    view.col = pos.col + 1;
    return view;
}

// Asks for the pen itself, not a cell, so a colour left set shows even when nothing was printed in
// it.
bool PenIsDefault(const PtySession& session) {
    const VTermState* state = vterm_obtain_state(session.vt);
    VTermValue fg, bg, blink, bold, reverse;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
    vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
    return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color) &&
           !blink.boolean && !bold.boolean && !reverse.boolean;
}

termios ModesNow(const PtySession& session) {
    termios modes{};
    tcgetattr(session.slave, &modes);
    return modes;
}

// Compares by field, since a memcmp would also take in padding; the line discipline and the
// separate speed fields are left out.
bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}
