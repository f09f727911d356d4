#include "frame.h"

#include <algorithm>

#include "cp437.h"

namespace {
// DOS colours 0..7 are blue-green-red bits, ANSI ones red-green-blue.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA palette the DOS colours were shown in, as OSC colour names; black
// and white a shade off, since xterm draws a cursor of exactly its own
// background colour in its foreground, which on a light theme is a black
// block on the black screen.
constexpr const char* vgaColour[16] = {
    "rgb:01/01/01", "rgb:00/00/aa", "rgb:00/aa/00", "rgb:00/aa/aa", "rgb:aa/00/00", "rgb:aa/00/aa",
    "rgb:aa/55/00", "rgb:aa/aa/aa", "rgb:55/55/55", "rgb:55/55/ff", "rgb:55/ff/55", "rgb:55/ff/ff",
    "rgb:ff/55/55", "rgb:ff/55/ff", "rgb:ff/ff/55", "rgb:fe/fe/fe",
};

constexpr std::uint8_t BlinkBit = 0x80;
constexpr std::uint8_t BackgroundBits = 0x70;
constexpr std::uint8_t IntensityBit = 0x08;
constexpr int OwnStyle = 0;  // the terminal's own cursor: none sent, or given back
constexpr int BlockStyle = 1, UnderlineStyle = 3, BarStyle = 5;  // blinking, as the hardware cursor

// The monochrome looks, as attributes of the colour screen.
constexpr std::uint8_t MonoNormal = 0x07, MonoUnderline = 0x01, MonoReverse = 0x70;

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

// What of an attribute a blank shows: its background, and without colour
// also whether it is underlined.
std::uint8_t BlankMask(const TerminalView& view) { return view.caps.colour ? BackgroundBits : BackgroundBits | 0x07; }

// The attribute the terminal is asked for.
std::uint8_t Look(const TerminalView& view, std::uint8_t attr) { return view.caps.colour ? attr : MonochromeLook(attr); }

// A blank shows only its background; blinking shows on the glyph alone.
bool SameLook(const TerminalView& view, Cell a, Cell b)
{
    if (IsBlank(a.ch) && IsBlank(b.ch)) return ((a.attr ^ b.attr) & BlankMask(view)) == 0;
    return a.ch == b.ch && a.attr == b.attr;
}

bool DrawableWithPen(const TerminalView& view, Cell c)
{
    if (!view.penKnown) return false;
    return IsBlank(c.ch) ? ((c.attr ^ view.pen) & BlankMask(view)) == 0 : c.attr == view.pen;
}

int ForegroundSgr(std::uint8_t attr)
{
    int fg = attr & 0x0F;
    return fg < 8 ? 30 + ansiColour[fg] : 90 + ansiColour[fg - 8];
}

int BackgroundSgr(std::uint8_t attr) { return 40 + ansiColour[(attr >> 4) & 7]; }

// The SGR of a monochrome look, with what the terminal has of it.
std::string MonochromeSgr(const TerminalCaps& caps, std::uint8_t look)
{
    std::string s = "\x1b[0";
    if (caps.bold && (look & IntensityBit)) s += ";1";
    if (caps.underline && (look & 0x07) == MonoUnderline) s += ";4";
    if (caps.blink && (look & BlinkBit)) s += ";5";
    if (caps.reverse && (look & BackgroundBits) == MonoReverse) s += ";7";
    s += 'm';
    return s;
}

// look: an attribute as Look gives it.
void SetPen(TerminalView& view, std::uint8_t look, std::string& out)
{
    if (view.penKnown && view.pen == look) return;
    if (!view.caps.colour) {
        out += MonochromeSgr(view.caps, look);
    } else if (!view.penKnown) {
        out += AttributeSgr(look);
    } else {
        out += "\x1b[";
        bool first = true;
        auto part = [&](int n) {
            if (!first) out += ';';
            AppendNumber(out, n);
            first = false;
        };
        if ((look ^ view.pen) & BlinkBit) part(look & BlinkBit ? 5 : 25);
        if ((look ^ view.pen) & 0x0F) part(ForegroundSgr(look));
        if ((look ^ view.pen) & BackgroundBits) part(BackgroundSgr(look));
        out += 'm';
    }
    view.pen = look;
    view.penKnown = true;
}

// A glyph in the character set it needs; a blank shows in either.
void AppendGlyph(TerminalView& view, std::uint8_t ch, std::string& out)
{
    const Glyph& g = view.caps.glyphs[ch];
    if (g.lineDrawing != view.lineDrawing && !IsBlank(ch)) {
        out += std::string_view(g.lineDrawing ? view.caps.lineDrawingOn : view.caps.lineDrawingOff);
        view.lineDrawing = g.lineDrawing;
    }
    out.append(g.bytes, g.length);
}

// The model cell shown at a terminal position (1-based).
Cell Wanted(const Screen& model, const TerminalView& view, int x, int y)
{
    Cell c = model.cells[view.originY + y - 1][view.originX + x - 1];
    if (x == view.ownCursorX && y == view.ownCursorY) return Cell{c.ch, OwnCursorLook(c.attr)};
    return Cell{c.ch, Look(view, c.attr)};
}

// Light backgrounds: green, cyan, brown, light grey.
bool LightBackground(int bg) { return bg == 2 || bg == 3 || bg == 6 || bg == 7; }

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
// them again with the pen and character set in force costs their glyphs only.
bool WriteThrough(const Screen& model, const TerminalView& view, int from, int to, int y, std::string& s)
{
    s.clear();
    for (int x = from; x < to; ++x) {
        Cell shown = view.cells[y - 1][x - 1], want = Wanted(model, view, x, y);
        const Glyph& g = view.caps.glyphs[want.ch];
        if (!SameLook(view, shown, want) || !DrawableWithPen(view, want)) return false;
        if (g.lineDrawing != view.lineDrawing && !IsBlank(want.ch)) return false;
        s.append(g.bytes, g.length);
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
// that a mostly blank screen costs little. Where erasing leaves the
// terminal's own background, every row is written whole afterwards.
void Redraw(const Screen& model, TerminalView& view, int width, int height, std::string& out)
{
    int count[8] = {};
    Cell sample[8] = {};
    for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x) {
            Cell c = Wanted(model, view, x, y);
            if (!IsBlank(c.ch)) continue;
            int bg = (c.attr >> 4) & 7;
            if (count[bg]++ == 0) sample[bg] = c;
        }
    int best = int(std::max_element(count, count + 8) - count);
    std::uint8_t attr = count[best] > 0 ? sample[best].attr : Wanted(model, view, 1, 1).attr;
    out += "\x1b[?7l";  // the bottom right cell must not scroll the terminal
    out += view.caps.lineDrawingSetup;
    out += view.caps.lineDrawingOff;
    view.lineDrawing = false;
    view.penKnown = false;
    SetPen(view, attr, out);
    out += "\x1b[H\x1b[J";
    for (auto& row : view.cells)
        for (auto& c : row) c = Cell{' ', attr};
    std::fill(std::begin(view.rowPainted), std::end(view.rowPainted), view.caps.eraseInColour);
    view.cursorX = 1, view.cursorY = 1;
    view.valid = true;
}

// Erases the blanks from x on, when that is cheaper than writing them;
// returns the first column after them, or x when nothing was erased.
int EraseBlanks(const Screen& model, TerminalView& view, int x, int y, int width, std::string& out)
{
    Cell* shown = view.cells[y - 1];
    Cell c = Wanted(model, view, x, y);
    if (!view.caps.eraseInColour || !IsBlank(c.ch)) return x;
    int end = x;
    while (end < width) {
        Cell next = Wanted(model, view, end + 1, y);
        if (!IsBlank(next.ch) || ((next.attr ^ c.attr) & BackgroundBits) != 0) break;
        ++end;
    }
    int last = end;
    while (last > x && SameLook(view, shown[last - 1], Wanted(model, view, last, y))) --last;
    bool toEdge = end == width && width == view.columns;
    int n = last - x + 1;
    if (!(toEdge && n >= EraseLineMin) && n < EraseCharsMin) return x;
    MoveTo(model, view, x, y, out);
    SetPen(view, view.penKnown ? std::uint8_t((view.pen & ~BackgroundBits) | (c.attr & BackgroundBits)) : c.attr, out);
    if (toEdge) {
        out += "\x1b[K";
        last = width;
    } else {
        AppendCsi(out, n, 'X');
    }
    for (int i = x; i <= last; ++i) shown[i - 1] = Cell{' ', view.pen};
    return last + 1;
}

void EncodeRow(const Screen& model, TerminalView& view, int y, int width, std::string& out)
{
    Cell* shown = view.cells[y - 1];
    bool painted = view.rowPainted[y - 1];
    int x = 1;
    while (x <= width) {
        Cell c = Wanted(model, view, x, y);
        if (painted && SameLook(view, shown[x - 1], c)) {
            ++x;
            continue;
        }
        if (int after = EraseBlanks(model, view, x, y, width, out); after != x) {
            x = after;
            continue;
        }
        MoveTo(model, view, x, y, out);
        if (!DrawableWithPen(view, c)) SetPen(view, c.attr, out);
        AppendGlyph(view, c.ch, out);
        shown[x - 1] = Cell{c.ch, view.pen};
        // The cursor stays on the terminal's last column; trust no guess there.
        view.cursorX = x < view.columns ? x + 1 : 0;
        ++x;
    }
    view.rowPainted[y - 1] = true;
}

// The first model cell shown along one axis: 0 while the cursor is in the
// first part, the part shown so far while it still holds the cursor, else
// a part with the cursor in its middle.
int Origin(int cursor, int shown, int size, int current)
{
    if (cursor <= shown) return 0;
    if (cursor > current && cursor <= current + shown) return current;
    return std::clamp(cursor - (shown + 1) / 2, 0, size - shown);
}

void ShowCursor(const Screen& model, TerminalView& view, std::string& out)
{
    int style = !model.shapeAsked ? OwnStyle
        : model.cursorStart <= 2 ? BlockStyle
        : model.cursorEnd > model.cursorStart ? BarStyle : UnderlineStyle;
    if (view.caps.cursorStyles && style != view.cursorStyle) {
        if (style != OwnStyle) {
            out += "\x1b[";
            AppendNumber(out, style);
            out += " q";
            view.styleEverSet = true;
        } else if (view.styleEverSet) {
            out += std::string_view(view.caps.cursorStyleReset);
        }
        view.cursorStyle = style;
    }
    int colour = CursorColour(model.cells[model.cursorY - 1][model.cursorX - 1].attr);
    if (view.caps.cursorColour && colour != view.cursorColour) {
        out += "\x1b]12;";
        out += vgaColour[colour];
        out += '\a';
        view.cursorColour = colour;
        view.colourEverSet = true;
    }
    if (view.cursorVisible != 1) {
        out += "\x1b[?25h";
        view.cursorVisible = 1;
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

std::uint8_t MonochromeLook(std::uint8_t attr)
{
    int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    std::uint8_t look = bg == 7 ? MonoReverse : fg == 1 && bg == 0 ? MonoUnderline : MonoNormal;
    return std::uint8_t(look | (attr & (IntensityBit | BlinkBit)));
}

int CursorColour(std::uint8_t attr)
{
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    if (fg != bg) return fg;
    return LightBackground(bg) ? 0 : 15;
}

std::uint8_t OwnCursorLook(std::uint8_t attr)
{
    int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    int behind = fg != bg ? fg : LightBackground(bg) ? 0 : 7;
    return std::uint8_t((attr & BlinkBit) | behind << 4 | bg);
}

void InvalidateView(TerminalView& view, int columns, int rows)
{
    view.valid = false;
    view.columns = columns, view.rows = rows;
    view.penKnown = false;
    view.cursorX = 0, view.cursorY = 0;
    view.cursorVisible = -1;
    view.cursorStyle = -1;
    view.cursorColour = -1;
}

void EncodeFrame(const Screen& model, TerminalView& view, std::string& out, bool lastFrame)
{
    int width = std::clamp(view.columns, 1, ScreenColumns);
    int height = std::clamp(view.rows, 1, ScreenRows);
    bool visible = (model.cursorStart & HiddenCursorBit) == 0;
    bool placed = visible || lastFrame;
    int originX = placed ? Origin(model.cursorX, width, ScreenColumns, view.originX) : 0;
    int originY = placed ? Origin(model.cursorY, height, ScreenRows, view.originY) : 0;
    if (originX != view.originX || originY != view.originY) {
        InvalidateView(view, view.columns, view.rows);
        view.originX = originX, view.originY = originY;
    }
    bool own = view.caps.ownCursor && visible && !lastFrame;
    view.ownCursorX = own ? model.cursorX - originX : 0;
    view.ownCursorY = own ? model.cursorY - originY : 0;
    if (own) view.ownCursorCell = model.cells[model.cursorY - 1][model.cursorX - 1];
    if ((!visible || view.caps.ownCursor) && view.cursorVisible != 0 && !lastFrame) {
        out += "\x1b[?25l";
        view.cursorVisible = 0;
    }
    if (!view.valid) Redraw(model, view, width, height, out);
    for (int y = 1; y <= height; ++y) EncodeRow(model, view, y, width, out);
    if (placed) MoveTo(model, view, model.cursorX - originX, model.cursorY - originY, out);
    if (visible && !lastFrame && !view.caps.ownCursor) ShowCursor(model, view, out);
}

std::string RestoreSequence(const TerminalView& view)
{
    std::string s;
    if (view.ownCursorX > 0) {
        const Glyph& g = view.caps.glyphs[view.ownCursorCell.ch];
        s += AbsoluteMove(view.ownCursorX, view.ownCursorY);
        s += AttributeSgr(view.ownCursorCell.attr);
        s += g.lineDrawing ? view.caps.lineDrawingOn : view.caps.lineDrawingOff;
        s.append(g.bytes, g.length);
        s += AbsoluteMove(view.ownCursorX, view.ownCursorY);
    }
    s += "\x1b[0m";
    s += view.caps.lineDrawingOff;
    s += "\x1b[?25h";
    if (view.caps.cursorStyles && view.styleEverSet) s += view.caps.cursorStyleReset;
    if (view.colourEverSet) s += view.caps.cursorColourReset;
    s += "\x1b[?7h";
    return s;
}

std::string LeaveSequence(const Screen& model, const TerminalView& view)
{
    std::string s = RestoreSequence(view);
    s += "\x1b[";
    AppendNumber(s, std::clamp(model.cursorY - view.originY, 1, std::max(view.rows, 1)));
    s += "H\r\n";
    return s;
}
