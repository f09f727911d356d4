#include "frame.h"

#include <algorithm>

#include "cp437.h"

namespace {
// DOS colours 0..7 are blue-green-red bits, ANSI ones red-green-blue.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t BlinkBit = 0x80;
constexpr std::uint8_t BackgroundBits = 0x70;
constexpr std::uint8_t HiddenCursorBit = 0x20;
constexpr int BlockStyle = 1, UnderlineStyle = 3;  // blinking, as the hardware cursor

// Fewer blanks than this are cheaper written than erased.
constexpr int EraseCharsMin = 10;
constexpr int EraseLineMin = 3;

void AppendNumber(std::string& out, int n)
{
    char digits[12];
    int count = 0;
    do digits[count++] = char('0' + n % 10);
    while ((n /= 10) > 0);
    while (count > 0) out += digits[--count];
}

void AppendCsi(std::string& out, int n, char final)
{
    out += "\x1b[";
    if (n != 1) AppendNumber(out, n);
    out += final;
}

bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0; }

// A blank shows only its background; blinking shows on the glyph alone.
bool SameLook(Cell a, Cell b)
{
    if (IsBlank(a.ch) && IsBlank(b.ch)) return (a.attr & BackgroundBits) == (b.attr & BackgroundBits);
    return a.ch == b.ch && a.attr == b.attr;
}

bool DrawableWithPen(const TerminalView& view, Cell c)
{
    if (!view.penKnown) return false;
    return IsBlank(c.ch) ? (c.attr & BackgroundBits) == (view.pen & BackgroundBits) : c.attr == view.pen;
}

int ForegroundSgr(std::uint8_t attr)
{
    int fg = attr & 0x0F;
    return fg < 8 ? 30 + ansiColour[fg] : 90 + ansiColour[fg - 8];
}

int BackgroundSgr(std::uint8_t attr) { return 40 + ansiColour[(attr >> 4) & 7]; }

void SetPen(TerminalView& view, std::uint8_t attr, std::string& out)
{
    if (view.penKnown && view.pen == attr) return;
    if (!view.penKnown) {
        out += AttributeSgr(attr);
    } else {
        out += "\x1b[";
        bool first = true;
        auto part = [&](int n) {
            if (!first) out += ';';
            AppendNumber(out, n);
            first = false;
        };
        if ((attr ^ view.pen) & BlinkBit) part(attr & BlinkBit ? 5 : 25);
        if ((attr ^ view.pen) & 0x0F) part(ForegroundSgr(attr));
        if ((attr ^ view.pen) & BackgroundBits) part(BackgroundSgr(attr));
        out += 'm';
    }
    view.pen = attr;
    view.penKnown = true;
}

std::string AbsoluteMove(int x, int y)
{
    std::string s = "\x1b[";
    if (y != 1 || x != 1) AppendNumber(s, y);
    if (x != 1) {
        s += ';';
        AppendNumber(s, x);
    }
    s += 'H';
    return s;
}

// Moving right over cells that already show what the model holds: writing
// them again with the pen in force costs their glyphs only.
bool WriteThrough(const Screen& model, const TerminalView& view, int from, int to, int y, std::string& s)
{
    s.clear();
    for (int x = from; x < to; ++x) {
        Cell shown = view.cells[y - 1][x - 1], want = model.cells[y - 1][x - 1];
        if (!SameLook(shown, want) || !DrawableWithPen(view, want)) return false;
        s += Cp437Utf8(want.ch);
    }
    return true;
}

std::string RelativeMove(const Screen& model, const TerminalView& view, int x, int y)
{
    std::string s;
    int dy = y - view.cursorY;
    // LF only towards column 1, where it is right whether or not the
    // terminal adds a CR; never on the bottom row, as y lies below.
    if (dy > 0 && dy <= 2 && x == 1) s.append(dy, '\n');
    else if (dy > 0) AppendCsi(s, dy, 'B');
    else if (dy < 0) AppendCsi(s, -dy, 'A');
    int dx = x - view.cursorX;
    std::string h;
    if (dx == 0) {
    } else if (x == 1) {
        h.push_back('\r');
    } else if (dx < 0) {
        if (-dx <= 4) h.assign(-dx, '\b');
        else AppendCsi(h, -dx, 'D');
        std::string fromLeft = "\r";
        AppendCsi(fromLeft, x - 1, 'C');
        if (fromLeft.size() < h.size()) h = fromLeft;
    } else {
        AppendCsi(h, dx, 'C');
        std::string through;
        if (dy == 0 && view.valid && WriteThrough(model, view, view.cursorX, x, y, through) && through.size() < h.size())
            h = through;
    }
    return s + h;
}

void MoveTo(const Screen& model, TerminalView& view, int x, int y, std::string& out)
{
    if (view.cursorX == x && view.cursorY == y) return;
    std::string move = AbsoluteMove(x, y);
    if (view.cursorX > 0 && view.cursorY > 0) {
        std::string relative = RelativeMove(model, view, x, y);
        if (relative.size() < move.size()) move = relative;
    }
    out += move;
    view.cursorX = x, view.cursorY = y;
}

// Clears the terminal in the background most blanks of the model have, so
// that a mostly blank screen costs little.
void Redraw(const Screen& model, TerminalView& view, int width, int height, std::string& out)
{
    int count[8] = {};
    Cell sample[8] = {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Cell c = model.cells[y][x];
            if (!IsBlank(c.ch)) continue;
            int bg = (c.attr >> 4) & 7;
            if (count[bg]++ == 0) sample[bg] = c;
        }
    int best = int(std::max_element(count, count + 8) - count);
    std::uint8_t attr = count[best] > 0 ? sample[best].attr : model.cells[0][0].attr;
    out += "\x1b[?7l";  // the bottom right cell must not scroll the terminal
    view.penKnown = false;
    SetPen(view, attr, out);
    out += "\x1b[H\x1b[J";
    for (auto& row : view.cells)
        for (auto& c : row) c = Cell{' ', attr};
    view.cursorX = 1, view.cursorY = 1;
    view.valid = true;
}

void EncodeRow(const Screen& model, TerminalView& view, int y, int width, std::string& out)
{
    Cell* shown = view.cells[y - 1];
    const Cell* want = model.cells[y - 1];
    int x = 1;
    while (x <= width) {
        if (SameLook(shown[x - 1], want[x - 1])) {
            ++x;
            continue;
        }
        Cell c = want[x - 1];
        if (IsBlank(c.ch)) {
            int end = x;
            while (end < width && IsBlank(want[end].ch) && ((want[end].attr ^ c.attr) & BackgroundBits) == 0) ++end;
            int last = end;
            while (last > x && SameLook(shown[last - 1], want[last - 1])) --last;
            bool toEdge = end == width && width == view.columns;
            int n = last - x + 1;
            if ((toEdge && n >= EraseLineMin) || n >= EraseCharsMin) {
                MoveTo(model, view, x, y, out);
                SetPen(view, view.penKnown ? std::uint8_t((view.pen & ~BackgroundBits) | (c.attr & BackgroundBits)) : c.attr, out);
                if (toEdge) {
                    out += "\x1b[K";
                    last = width;
                } else {
                    AppendCsi(out, n, 'X');
                }
                for (int i = x; i <= last; ++i) shown[i - 1] = Cell{' ', view.pen};
                x = last + 1;
                continue;
            }
        }
        MoveTo(model, view, x, y, out);
        if (!DrawableWithPen(view, c)) SetPen(view, c.attr, out);
        out += Cp437Utf8(c.ch);
        shown[x - 1] = Cell{c.ch, view.pen};
        // The cursor stays on the terminal's last column; trust no guess there.
        view.cursorX = x < view.columns ? x + 1 : 0;
        ++x;
    }
}
}  // namespace

std::string AttributeSgr(std::uint8_t attr)
{
    std::string s = "\x1b[0;";
    if (attr & BlinkBit) s += "5;";
    AppendNumber(s, ForegroundSgr(attr));
    s += ';';
    AppendNumber(s, BackgroundSgr(attr));
    s += 'm';
    return s;
}

void InvalidateView(TerminalView& view, int columns, int rows)
{
    view.valid = false;
    view.columns = columns, view.rows = rows;
    view.penKnown = false;
    view.cursorX = 0, view.cursorY = 0;
    view.cursorVisible = -1;
    view.cursorStyle = -1;
}

void EncodeFrame(const Screen& model, TerminalView& view, std::string& out, bool lastFrame)
{
    int width = std::clamp(view.columns, 1, ScreenColumns);
    int height = std::clamp(view.rows, 1, ScreenRows);
    bool visible = (model.cursorStart & HiddenCursorBit) == 0;
    if (!visible && view.cursorVisible != 0 && !lastFrame) {
        out += "\x1b[?25l";
        view.cursorVisible = 0;
    }
    if (!view.valid) Redraw(model, view, width, height, out);
    for (int y = 1; y <= height; ++y) EncodeRow(model, view, y, width, out);
    if (visible || lastFrame)
        MoveTo(model, view, std::clamp(model.cursorX, 1, width), std::clamp(model.cursorY, 1, height), out);
    if (!visible || lastFrame) return;
    int style = model.cursorStart <= 2 ? BlockStyle : UnderlineStyle;
    if (view.cursorStyles && style != view.cursorStyle) {
        out += "\x1b[";
        AppendNumber(out, style);
        out += " q";
        view.cursorStyle = style;
        view.styleEverSet = true;
    }
    if (view.cursorVisible != 1) {
        out += "\x1b[?25h";
        view.cursorVisible = 1;
    }
}

std::string RestoreSequence(const TerminalView& view)
{
    std::string s = "\x1b[0m\x1b[?25h";
    if (view.cursorStyles && view.styleEverSet) s += "\x1b[0 q";
    s += "\x1b[?7h";
    return s;
}
