#include "fieldeditor.h"

#include <algorithm>
#include <string>

#include "console.h"
#include "screen.h"

namespace {
constexpr std::uint8_t Backspace = 8;
// Scan codes of the extended keys the editor acts on; every other one ends editing.
constexpr std::uint8_t ClearKey = 5, HomeKey = 71, LeftKey = 75, RightKey = 77, EndKey = 79,
                       InsKey = 82, DelKey = 83;
constexpr int MaxTextLength = 80;

struct Field {
    int width;
    int room;  // the most characters the text may hold
    int startColumn, row;
    int column;  // where the next key acts
    bool insertMode;
    int length;
    char* chars;

    // Index of the character under the cursor, from 0.
    int Index() const { return column - startColumn; }
};

void WriteRest(const Field& f, int from)
{
    if (from < f.length) WriteText(std::string_view(f.chars + from, f.length - from));
}

void Clear(Field& f)
{
    MoveCursor(f.startColumn, f.row);
    WriteText(Text(Blanks(f.width)));
    f.column = f.startColumn;
    f.length = 0;
}

// The bytes behind the new end are left as they were: an emptied one-column
// field still holds the answer it showed.
void DeleteAt(Field& f, int index)
{
    if (index >= f.length) return;
    for (int i = index; i + 1 < f.length; ++i) f.chars[i] = f.chars[i + 1];
    --f.length;
}

void Place(Field& f, char c)
{
    const int index = f.Index();
    if (index >= f.room) return;  // only after End on a full field
    while (f.length < index) f.chars[f.length++] = ' ';
    WriteText(std::string_view(&c, 1));
    if (f.insertMode) {
        // The last character of a full field drops off before the shift.
        if (f.length < f.room) ++f.length;
        for (int i = f.length - 1; i > index; --i) f.chars[i] = f.chars[i - 1];
        f.chars[index] = c;
        WriteRest(f, index + 1);
    } else {
        f.chars[index] = c;
        if (index == f.length) ++f.length;
    }
    if (f.column < f.startColumn + f.width - 1) ++f.column;
}

void ToggleInsert(Field& f)
{
    f.insertMode = !f.insertMode;
    SetCursorShape(f.insertMode ? 7 : 6);
    Pause(100);
}

// Acts on one key; false when the key ends editing.
bool Act(Field& f, std::uint8_t key, bool extended)
{
    if (!extended) {
        if (key >= 32 && key <= 126) {
            if (f.column == f.startColumn && f.length > 1 && !f.insertMode) {
                Clear(f);
                MoveCursor(f.startColumn, f.row);
            }
            Place(f, static_cast<char>(key));
            return true;
        }
        if (key != Backspace) return false;
        if (f.column > f.startColumn) {
            --f.column;
            DeleteAt(f, f.Index());
            MoveCursor(f.column, f.row);
            WriteRest(f, f.Index());
            WriteText(" ");
        }
        return true;
    }
    switch (key) {
    case LeftKey:
        if (f.column > f.startColumn) --f.column;
        return true;
    case RightKey:
        if (f.column < f.startColumn + f.width - 1) ++f.column;
        return true;
    case HomeKey:
        f.column = f.startColumn;
        return true;
    case EndKey:
        f.column = f.startColumn + f.length;
        return true;
    case DelKey:
        DeleteAt(f, f.Index());
        WriteRest(f, f.Index());
        WriteText(" ");
        return true;
    case InsKey:
        ToggleInsert(f);
        return true;
    case ClearKey:
        Clear(f);
        return true;
    default:
        return false;
    }
}
}  // namespace

void EditFieldText(int width, std::uint8_t& lastKey, std::uint8_t& length, char* chars, int capacity)
{
    Field f{};
    f.width = width;
    f.room = std::max(0, std::min({width, capacity, MaxTextLength}));
    f.startColumn = CursorColumn();
    f.row = CursorRow();
    f.chars = chars;
    f.length = std::min<int>(length, capacity);

    WriteText(std::string_view(chars, f.length));
    WriteText(Text(Blanks(width - f.length)));
    f.insertMode = false;
    f.length = std::min(f.length, f.room);
    f.column = f.startColumn;

    std::uint8_t key;
    for (;;) {
        MoveCursor(f.column, f.row);
        key = NextKey();
        const bool extended = key == 0;
        if (extended) key = NextKey();
        if (!Act(f, key, extended)) break;
        if (width == 1) break;  // a one-column field takes exactly one key
    }
    lastKey = key;
    while (f.length > 0 && chars[f.length - 1] == ' ') --f.length;
    length = static_cast<std::uint8_t>(f.length);
}

bool ConvertNumber(std::string_view text, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : 0x7FFFFFFFull;
    std::uint64_t magnitude = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        if (magnitude > limit) return false;
    }
    if (digits == 0) return false;
    // Hexadecimal fills all 32 bits, so it wraps into the sign as a 32-bit value does.
    const std::uint32_t bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
    value = static_cast<std::int32_t>(bits);
    return true;
}

void EditNumber(int width, std::uint8_t& lastKey, std::int16_t& number)
{
    const int column = CursorColumn(), row = CursorRow();
    for (;;) {
        MoveCursor(column, row);
        ShortString<12> text = MakeShortString<12>(std::to_string(number));
        EditField(width, lastKey, text);
        std::int32_t value = 0;
        const bool valid = ConvertNumber(Text(text), value);
        // Only the low 16 bits are kept; there is no range check.
        number = valid ? static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)) : 0;
        if (valid) return;
        InputBeep();
    }
}
