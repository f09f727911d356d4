// Any key sequence in a field of any width, text and place: the text never
// grows past the width or the caller's room, the cursor stays inside the
// field or one column past it, and nothing is written outside the field's
// row or beyond what the field shows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console.h"
#include "fieldeditor.h"
#include "fuzzsupport.h"
#include "screen.h"
#include "testfrontend.h"

namespace {
struct Window {
    int left, top, right, bottom;
};
constexpr Window menuWindow{23, 7, 80, 25};
constexpr Window wholeScreen{1, 1, ScreenColumns, ScreenRows};

struct Field {
    int width;
    int left, row;  // screen column and row of its first cell
    int extent;     // columns the entry shows: the width, or a longer text
    // A text holding bytes the console acts on (CR, LF, BS, BEL) may move
    // its own showing anywhere in the window; then only the window confines.
    bool showsInPlace;
    Window window;
};

bool HasConsoleControls(std::string_view text) { return text.find_first_of("\a\b\n\r") != std::string_view::npos; }

bool MayChange(const Field& f, int x, int y)
{
    if (!f.showsInPlace) return x >= f.window.left && x <= f.window.right && y >= f.window.top && y <= f.window.bottom;
    return y == f.row && x >= f.left && x <= f.left + f.extent;
}

// A screen of distinct cells, so that any stray write shows.
void FillPattern()
{
    Screen& s = TheScreen();
    for (int y = 0; y < ScreenRows; ++y)
        for (int x = 0; x < ScreenColumns; ++x)
            s.cells[y][x] = Cell{static_cast<std::uint8_t>(y * 7 + x * 13), static_cast<std::uint8_t>(y + x)};
    s.textAttr = 0x1E;
}

void ExpectConfined(const Screen& before, const Field& f)
{
    const Screen& now = TheScreen();
    Expect(now.cursorY == f.row, "the cursor stays on the field's row");
    Expect(now.cursorX >= f.left && now.cursorX <= f.left + f.width, "the cursor stays in the field or one column past it");
    for (int y = 1; y <= ScreenRows; ++y)
        for (int x = 1; x <= ScreenColumns; ++x) {
            if (MayChange(f, x, y)) continue;
            const Cell& a = before.cells[y - 1][x - 1];
            const Cell& b = now.cells[y - 1][x - 1];
            Expect(a.ch == b.ch && a.attr == b.attr, "nothing is written outside the field");
        }
}

// The code of each key the script hands out, an extended key's second one.
std::vector<std::uint8_t> ScriptKeys(std::string_view keys)
{
    std::vector<std::uint8_t> codes;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == 3) break;  // Ctrl-Break
        if (keys[i] == 0 && i + 1 < keys.size()) ++i;
        codes.push_back(static_cast<std::uint8_t>(keys[i]));
    }
    return codes;
}

// The settings a run starts from, taken from the front of the data.
struct Setup {
    bool number;
    Window window;
    int width, room, lengthByte;
    std::int16_t value;
    std::string initial;  // what the buffer holds, room bytes
    int startColumn, startRow;  // in the window
    std::string keys;
};

bool ReadSetup(std::string_view data, Setup& s)
{
    constexpr std::size_t header = 6;
    if (data.size() < header) return false;
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
    const std::uint8_t flags = byte(5);
    s.number = flags & 1;
    s.window = flags & 2 ? wholeScreen : menuWindow;
    const int columns = s.window.right - s.window.left + 1, rows = s.window.bottom - s.window.top + 1;
    s.room = 1 + byte(1) % 128;
    s.lengthByte = byte(4);
    s.value = static_cast<std::int16_t>(byte(1) << 8 | byte(4));
    s.width = 1 + byte(0) % (s.number ? 12 : std::min(80, columns - 2));
    std::size_t at = header;
    const std::size_t shown = std::min(s.lengthByte, s.room);
    s.initial = std::string(data.substr(at, std::min(shown, data.size() - at)));
    at += s.initial.size();
    s.initial.resize(s.room, 'z');  // bytes behind the text, never shown
    s.keys = std::string(data.substr(at));
    const int extent = std::max<int>(s.width, s.number ? std::to_string(s.value).size() : shown);
    if (extent > columns - 2) return false;
    s.startColumn = 1 + byte(2) % (columns - 1 - extent);
    s.startRow = 1 + byte(3) % rows;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Setup s;
    if (!ReadSetup(std::string_view(reinterpret_cast<const char*>(data), size), s)) return 0;
    const std::unique_ptr<char[]> chars(new char[s.room]);  // exactly the caller's room
    std::copy(s.initial.begin(), s.initial.end(), chars.get());
    std::uint8_t length = static_cast<std::uint8_t>(s.lengthByte);
    std::int16_t number = s.value;
    std::uint8_t lastKey = 0;
    Screen before;
    Field field{};
    bool returned = false;

    RunOnTestConsole(s.keys, [&] {
        StartToolkit();
        FillPattern();
        SetTextWindow(s.window.left, s.window.top, s.window.right, s.window.bottom);
        MoveCursor(s.startColumn, s.startRow);
        before = TheScreen();
        field.width = s.width;
        field.left = before.cursorX;
        field.row = before.cursorY;
        field.extent = std::max<int>(s.width, s.number ? std::to_string(s.value).size() : std::min(s.lengthByte, s.room));
        field.showsInPlace = s.number || !HasConsoleControls(s.initial.substr(0, std::min(s.lengthByte, s.room)));
        field.window = s.window;
        SetKeyReadHook([&] { ExpectConfined(before, field); });
        if (s.number)
            EditNumber(s.width, lastKey, number);
        else
            EditFieldText(s.width, lastKey, length, chars.get(), s.room);
        returned = true;
    });
    SetKeyReadHook({});
    if (!returned) return 0;  // the keys ran out, or Ctrl-Break

    const std::vector<std::uint8_t> codes = ScriptKeys(s.keys);
    const int keysRead = TestLog().keysRead;
    Expect(keysRead >= 1 && keysRead <= static_cast<int>(codes.size()), "editing ends on a key that was read");
    Expect(lastKey == codes[keysRead - 1], "lastKey is the key that ended editing");
    if (s.number) return 0;

    Expect(length <= s.width && length <= s.room, "the text never exceeds the width or the caller's room");
    Expect(length == 0 || chars[length - 1] != ' ', "trailing blanks are removed");
    if (s.width == 1) Expect(keysRead == 1, "a one-column field takes exactly one key");
    if (field.showsInPlace) {
        const std::string shown = ScreenRowText(field.row).substr(field.left - 1, s.width);
        const std::string text(chars.get(), length);
        Expect(shown == text + std::string(s.width - length, ' '), "the field shows the text, blanks after it");
    }
    return 0;
}
