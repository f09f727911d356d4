#include "dialogs.h"

#include <cstdint>

#include "config.h"
#include "console.h"
#include "fieldeditor.h"
#include "screen.h"

namespace {
constexpr std::uint8_t EscKey = 27;
constexpr std::uint8_t LegendColor = 14;    // Yellow
constexpr std::uint8_t QuestionColor = 11;  // Lightcyan
constexpr std::uint8_t FieldColor = 15;     // White

// The text, its line end and an empty row.
void WriteParagraph(std::string_view text)
{
    WriteText(text);
    NewLine();
    NewLine();
}

// A one-column yes/no field after the prompt, showing the flag as "Y" or "N".
void AskYesNo(InstallerState& s, std::string_view prompt, std::uint8_t flag)
{
    Assign(s.answer, flag != 0 ? "Y" : "N");
    WriteText(prompt);
    EditField(1, s.lastKey, s.answer);
}

// Only Y or y means yes. The first character is read even from an emptied
// field: deleting it keeps the byte, so the answer shown before still counts.
std::uint8_t AnsweredYes(const InstallerState& s)
{
    return s.answer.chars[0] == 'Y' || s.answer.chars[0] == 'y' ? 1 : 0;
}

// Asks from where the cursor stands until the number lies in 0..top; the
// prompt of a new attempt follows the last field on the same row.
std::uint8_t AskInRange(InstallerState& s, std::string_view prompt, std::uint8_t current, std::int16_t top)
{
    std::int16_t value = current;
    do {
        WriteText(prompt);
        EditNumber(2, s.lastKey, value);
    } while (value < 0 || value > top);
    return static_cast<std::uint8_t>(value);
}
}  // namespace

bool LookupModeName(ConfigRecord& config, std::string_view name)
{
    name = name.substr(0, 4);
    for (int i = 0; i < ModeCount; ++i) {
        if (Text(ModeNames[i]) == name) {
            config.videoMode = static_cast<std::uint8_t>(i);
            return true;
        }
    }
    return false;
}

void VideoModeDialog(InstallerState& s)
{
    // A mode beyond the table (a damaged settings file) offers an empty field.
    if (s.config.videoMode < ModeCount)
        s.answer = ModeNames[s.config.videoMode];
    else
        Assign(s.answer, "");
    WriteParagraph("VideoMode Default: (MONO CGA EGA VGA C132)");
    bool found = false;
    while (!found) {
        WriteText("Modename: ");
        EditField(4, s.lastKey, s.answer);
        found = LookupModeName(s.config, Text(UpperCase(Text(s.answer))));
        NewLine();
    }
}

void DirectoryMaskDialog(InstallerState& s)
{
    WriteParagraph("Set Directory Mask");
    WriteText("Current mask: ");
    EditField(12, s.lastKey, s.config.directoryMask);
}

void MouseDialog(InstallerState& s)
{
    ConfigRecord& c = s.config;
    WriteParagraph("Set Mouse Checking");
    AskYesNo(s, "Check for mouse driver? ", c.mouseCheck);
    NewLine();
    if (s.lastKey == EscKey) return;
    c.mouseCheck = AnsweredYes(s);
    if (c.mouseCheck != 1) return;
    NewLine();
    WriteColored("X(col) sensitivity? ", FieldColor);
    EditNumber(2, s.lastKey, c.mouseXSensitivity);
    NewLine();
    NewLine();
    WriteColored("Y(Row) sensitivity? ", FieldColor);
    EditNumber(2, s.lastKey, c.mouseYSensitivity);
}

void SnowDialog(InstallerState& s)
{
    WriteParagraph("Snow Checking");
    AskYesNo(s, "Snowy Screen Problem? ", s.config.snowCheck);
    s.config.snowCheck = AnsweredYes(s);
}

void KeyboardRateDialog(InstallerState& s)
{
    ConfigRecord& c = s.config;
    WriteParagraph("Keyboard Typematic Rate/Delay");
    WriteColored("RATE:   0=30cps  31=2cps", LegendColor);
    NewLine();
    NewLine();
    c.keyRepeatRate = AskInRange(s, "Key Repeat Rate(0-31)? ", c.keyRepeatRate, 31);
    NewLine();
    NewLine();
    WriteParagraph("DELAY:  0=250ms  1=500ms  2=750ms  3=1000ms");
    c.keyRepeatDelay = AskInRange(s, "Key Repeat Delay(0-3)? ", c.keyRepeatDelay, 3);
}

void AutoDetectDialog(InstallerState& s)
{
    WriteParagraph("Auto-Detection of Screen Rows");
    WriteParagraph("(Video card must be 100% IBM compatible to work)");
    // The question and its field.
    SetForeground(QuestionColor);
    AskYesNo(s, "Use Auto Detection? ", s.config.autoDetectRows);
    if (s.lastKey != EscKey) s.config.autoDetectRows = AnsweredYes(s);
}
