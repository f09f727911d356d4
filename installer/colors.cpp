#include "colors.h"

#include <charconv>
#include <iterator>

#include "config.h"
#include "console.h"
#include "screen.h"

namespace {
constexpr std::uint8_t EnterKey = 13;
constexpr std::uint8_t EscKey = 27;
constexpr std::uint8_t UpScan = 72;
constexpr std::uint8_t DownScan = 80;

constexpr std::uint8_t White = 15;
constexpr std::uint8_t LightGray = 7;
constexpr int PreviewWidth = 24;
constexpr int LabelWidth = 20;
constexpr int FirstSettingsRow = 10;
constexpr int LastSettingsRow = 19;

struct PreviewLine {
    std::string_view label;
    std::uint8_t ConfigRecord::*foreground;
    std::uint8_t ConfigRecord::*background;
};

// The word processor's screen elements, one window row each.
constexpr PreviewLine PreviewLines[] = {
    {"Main Screen Menu Items", &ConfigRecord::menuColor, &ConfigRecord::menuBackground},
    {"\xDA Menu Border   \xBF", &ConfigRecord::menuBorder, &ConfigRecord::menuBackground},
    {"Menu Files", &ConfigRecord::menuFiles, &ConfigRecord::menuBackground},
    {"Menu Directories", &ConfigRecord::menuDirectories, &ConfigRecord::menuBackground},
    {"Time Box Color", &ConfigRecord::timeBoxColor, &ConfigRecord::menuBackground},
    {"Editor Normal Text", &ConfigRecord::normalTextColor, &ConfigRecord::editorBackground},
    {"Editor Block Text", &ConfigRecord::blockTextColor, &ConfigRecord::editorBackground},
    {"\xDA Editor Border \xBF", &ConfigRecord::editorBorder, &ConfigRecord::editorBackground},
};

struct ColorSetting {
    std::string_view label;
    std::uint8_t ConfigRecord::*field;
    std::uint8_t bottom, top;
};

// Window rows 10..19, in order; Enter steps the field through bottom..top.
constexpr ColorSetting Settings[] = {
    {"Menu Color", &ConfigRecord::menuColor, 1, 5},
    {"Menu Background", &ConfigRecord::menuBackground, 0, 15},
    {"Menu Border", &ConfigRecord::menuBorder, 0, 15},
    {"Menu Files", &ConfigRecord::menuFiles, 0, 15},
    {"Menu Directories", &ConfigRecord::menuDirectories, 0, 15},
    {"Time Box Color", &ConfigRecord::timeBoxColor, 0, 15},
    {"Normal Text Color", &ConfigRecord::normalTextColor, 0, 15},
    {"Block Text Color", &ConfigRecord::blockTextColor, 0, 15},
    {"Editor Background", &ConfigRecord::editorBackground, 0, 15},
    {"Editor Border", &ConfigRecord::editorBorder, 0, 15},
};
static_assert(std::size(Settings) == LastSettingsRow - FirstSettingsRow + 1);

bool IsDark(std::uint8_t colour) { return colour == 0 || colour == 8; }

// A value beyond the sixteen colours (a damaged settings file) is named by
// its number.
ShortString<12> ColorName(std::uint8_t colour)
{
    if (colour < ColorCount) return ColorNames[colour];
    char digits[3];
    char* end = std::to_chars(digits, digits + sizeof digits, colour).ptr;
    return MakeShortString<12>(std::string_view(digits, end - digits));
}

// The label and blanks up to the column where the colour name starts.
ShortString<LabelWidth> LabelField(std::string_view label)
{
    ShortString<LabelWidth> field;
    Assign(field, label);
    for (int i = field.length; i < LabelWidth; ++i) field.chars[i] = ' ';
    field.length = LabelWidth;
    return field;
}

void StepSetting(ConfigRecord& config, int row)
{
    const ColorSetting& s = Settings[row - FirstSettingsRow];
    config.*s.field = NextInRange(config.*s.field, s.bottom, s.top);
}

void LeaveColorScreen()
{
    SetCursorShape(6);
    SetWindow(10, 6, 80, 25);
    ClearWindow();
    SetTextAttribute(White);
    SetWindow(23, 9, 80, 25);
    ClearWindow();
}
}  // namespace

void EditColors(ConfigRecord& config)
{
    SetWindow(10, 6, 80, 25);
    ClearWindow();
    SetCursorShape(8);
    int selectedRow = FirstSettingsRow;
    bool redraw = true;
    for (;;) {
        if (redraw) {
            MoveCursor(1, 1);
            DrawColorScreen(config);
        }
        MoveCursor(LabelWidth + 1, selectedRow);
        redraw = true;
        std::uint8_t key = NextKey();
        if (key == 0) {
            std::uint8_t scan = NextKey();
            if (scan == UpScan) {
                selectedRow = selectedRow == FirstSettingsRow ? LastSettingsRow : selectedRow - 1;
                redraw = false;
            } else if (scan == DownScan) {
                selectedRow = selectedRow == LastSettingsRow ? FirstSettingsRow : selectedRow + 1;
                redraw = false;
            }
        } else if (key == EnterKey) {
            StepSetting(config, selectedRow);
            ClearWindow();
        } else if (key == EscKey) {
            LeaveColorScreen();
            return;
        }
    }
}

void DrawColorScreen(const ConfigRecord& config)
{
    for (const PreviewLine& p : PreviewLines) WritePreviewLine(p.label, config.*p.foreground, config.*p.background);
    NewLine();
    SetTextAttribute(White);
    for (int row = FirstSettingsRow; row <= LastSettingsRow; ++row) {
        const ColorSetting& s = Settings[row - FirstSettingsRow];
        WriteInColor(Text(LabelField(s.label)), White);
        WriteInColor(Text(ColorName(config.*s.field)), config.*s.field);
        if (row != LastSettingsRow) NewLine();
    }
    SetTextAttribute(White);
}

void WritePreviewLine(std::string_view label, std::uint8_t foreground, std::uint8_t background)
{
    // Black or DarkGray on Black or DarkGray would be unreadable.
    SetForeground(IsDark(foreground) && IsDark(background) ? LightGray : foreground);
    SetBackground(background);
    WriteText(label, PreviewWidth);
    WriteText("    ");
    WriteText(Text(ColorName(foreground)));
    WriteText(" on ");
    WriteText(Text(ColorName(background)));
    ClearToLineEnd();
    NewLine();
}

void WriteInColor(std::string_view text, std::uint8_t colour)
{
    SetForeground(IsDark(colour) ? LightGray : colour);
    WriteText(text.substr(0, LabelWidth));
}

// A value outside the range (a damaged settings file) starts again at the bottom.
std::uint8_t NextInRange(std::uint8_t value, std::uint8_t bottom, std::uint8_t top)
{
    return value >= top || value < bottom ? bottom : static_cast<std::uint8_t>(value + 1);
}
