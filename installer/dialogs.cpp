#include "dialogs.h"

#include <cstdint>

#include "config.h"
#include "console.h"
#include "fieldeditor.h"
#include "mainflow.h"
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
void AskYesNo(std::string_view prompt, std::uint8_t flag)
{
    Assign(answer, flag != 0 ? "Y" : "N");
    WriteText(prompt);
    EditField(1, lastKey, answer);
}

// Only Y or y means yes. The first character is read even from an emptied
// field: deleting it keeps the byte, so the answer shown before still counts.
std::uint8_t AnsweredYes() { return answer.chars[0] == 'Y' || answer.chars[0] == 'y' ? 1 : 0; }

// Asks from where the cursor stands until the number lies in 0..top; the
// prompt of a new attempt follows the last field on the same row.
std::uint8_t AskInRange(std::string_view prompt, std::uint8_t current, std::int16_t top)
{
    std::int16_t value = current;
    do {
        WriteText(prompt);
        EditNumber(2, lastKey, value);
    } while (value < 0 || value > top);
    return static_cast<std::uint8_t>(value);
}
}  // namespace

bool LookupModeName(std::string_view name)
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

void VideoModeDialog()
{
    // A mode beyond the table (a damaged settings file) offers an empty field.
    if (config.videoMode < ModeCount)
        answer = ModeNames[config.videoMode];
    else
        Assign(answer, "");
    WriteParagraph("VideoMode Default: (MONO CGA EGA VGA C132)");
    bool found = false;
    while (!found) {
        WriteText("Modename: ");
        EditField(4, lastKey, answer);
        found = LookupModeName(Text(UpperCase(Text(answer))));
        NewLine();
    }
}

void DirectoryMaskDialog()
{
    WriteParagraph("Set Directory Mask");
    WriteText("Current mask: ");
    EditField(12, lastKey, config.directoryMask);
}

void MouseDialog()
{
    WriteParagraph("Set Mouse Checking");
    AskYesNo("Check for mouse driver? ", config.mouseCheck);
    NewLine();
    if (lastKey == EscKey) return;
    config.mouseCheck = AnsweredYes();
    if (config.mouseCheck != 1) return;
    NewLine();
    WriteColored("X(col) sensitivity? ", FieldColor);
    EditNumber(2, lastKey, config.mouseXSensitivity);
    NewLine();
    NewLine();
    WriteColored("Y(Row) sensitivity? ", FieldColor);
    EditNumber(2, lastKey, config.mouseYSensitivity);
}

void SnowDialog()
{
    WriteParagraph("Snow Checking");
    AskYesNo("Snowy Screen Problem? ", config.snowCheck);
    config.snowCheck = AnsweredYes();
}

void KeyboardRateDialog()
{
    WriteParagraph("Keyboard Typematic Rate/Delay");
    WriteColored("RATE:   0=30cps  31=2cps", LegendColor);
    NewLine();
    NewLine();
    config.keyRepeatRate = AskInRange("Key Repeat Rate(0-31)? ", config.keyRepeatRate, 31);
    NewLine();
    NewLine();
    WriteParagraph("DELAY:  0=250ms  1=500ms  2=750ms  3=1000ms");
    config.keyRepeatDelay = AskInRange("Key Repeat Delay(0-3)? ", config.keyRepeatDelay, 3);
}

void AutoDetectDialog()
{
    WriteParagraph("Auto-Detection of Screen Rows");
    WriteParagraph("(Video card must be 100% IBM compatible to work)");
    // The question and its field.
    SetForeground(QuestionColor);
    AskYesNo("Use Auto Detection? ", config.autoDetectRows);
    if (lastKey != EscKey) config.autoDetectRows = AnsweredYes();
}
