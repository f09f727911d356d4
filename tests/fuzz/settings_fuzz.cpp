// Any 0..64 bytes as ORVINST.DAT: LoadSettings takes a whole record as it
// stands or keeps the defaults, and every menu entry then shows its
// pre-filled field (the colour screen its names) without writing outside
// the installer's windows, reading past a table, or touching a file.
#include <cstdint>
#include <string>

#include "config.h"
#include "files.h"
#include "fuzzsupport.h"
#include "mainflow.h"
#include "screen.h"
#include "settings.h"
#include "testfrontend.h"

namespace {
constexpr const char* SettingsName = "ORVINST.DAT";
constexpr std::size_t RecordSize = sizeof(SettingsRecord);
constexpr std::size_t MaskLengthAt = 1, MaskAt = 2, MaskRoom = 12, AfterMask = 14;

// The record SaveSettings writes for config.
std::string SavedRecord(const ConfigRecord& config)
{
    RunOnTestConsole("", [&] { SaveSettings(config); });
    return ReadWholeFile(SettingsName);
}

// The settings LoadSettings gives from the file now in place.
ConfigRecord Loaded()
{
    ConfigRecord config;
    Expect(RunOnTestConsole("", [&] { LoadSettings(config); }) == -1, "loading the settings ends nothing");
    return config;
}

// A saved record holds the loaded one: the same bytes, the mask's length
// bounded by its room and the bytes after its characters not significant.
void ExpectLoaded(std::string_view file)
{
    static const std::string defaults = SavedRecord(ConfigRecord{});
    WriteWholeFile(SettingsName, file);
    const ConfigRecord config = Loaded();
    Expect(LastResult() == 0, "no failure stays pending after LoadSettings");
    Expect(ReadWholeFile(SettingsName) == file, "LoadSettings leaves the file as it was");
    const std::string saved = SavedRecord(config);
    Expect(saved.size() == RecordSize, "a save writes exactly one record");
    if (file.size() < RecordSize) {
        Expect(saved == defaults, "a file without a whole record leaves the defaults");
        return;
    }
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(file[MaskLengthAt]), MaskRoom);
    Expect(saved[0] == file[0], "the video mode is taken as stored");
    Expect(static_cast<std::uint8_t>(saved[MaskLengthAt]) == length, "the mask keeps at most 12 characters");
    Expect(saved.substr(MaskAt, length) == file.substr(MaskAt, length), "the mask's characters are taken as stored");
    Expect(saved.substr(AfterMask) == file.substr(AfterMask, RecordSize - AfterMask), "the other fields are taken as stored");
}

std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string YesNo(std::uint8_t flag) { return flag != 0 ? "Y" : "N"; }

std::string ColorName(std::uint8_t colour)
{
    return colour < ColorCount ? std::string(Text(ColorNames[colour])) : std::to_string(colour);
}

// Bytes the console acts on instead of showing them.
bool HasConsoleControls(std::string_view text) { return text.find_first_of("\a\b\n\r") != std::string_view::npos; }

// What the field shows at the cursor when the dialog of entry first waits
// for a key; empty when the field's cells cannot be predicted.
std::string ExpectedField(const ConfigRecord& config, char entry)
{
    switch (entry) {
    case '1': return Padded(config.videoMode < ModeCount ? std::string(Text(ModeNames[config.videoMode])) : "", 4);
    case '2': {
        const std::string mask(Text(config.directoryMask));
        return HasConsoleControls(mask) ? "" : Padded(mask, MaskRoom);
    }
    case '3': return YesNo(config.mouseCheck);
    case '5': return YesNo(config.snowCheck);
    case '6': return Padded(std::to_string(config.keyRepeatRate), 2);
    case '7': return YesNo(config.autoDetectRows);
    default: return "";
    }
}

void ExpectFieldAtCursor(const std::string& expected)
{
    const Screen& s = TheScreen();
    const std::string row = ScreenRowText(s.cursorY);
    Expect(row.substr(s.cursorX - 1, expected.size()) == expected, "the field shows the loaded value");
}

// The colour screen: window 10..80 x 6..25, settings on its rows 10..19,
// each colour's name from column 21.
void ExpectColorNames(const ConfigRecord& config)
{
    const std::uint8_t values[] = {config.menuColor, config.menuBackground, config.menuBorder, config.menuFiles,
                                   config.menuDirectories, config.timeBoxColor, config.normalTextColor,
                                   config.blockTextColor, config.editorBackground, config.editorBorder};
    for (int i = 0; i < 10; ++i) {
        const std::string name = ColorName(values[i]);
        Expect(ScreenRowText(6 + 9 + i).substr(9 + 20, name.size()) == name, "each setting shows its colour's name");
    }
}

// Outside the banner and the windows: columns 1..9 of every row, and rows 1..5.
bool NeverWritten(int row, int column) { return column <= 9 || row <= 5; }

void ExpectUntouched(const Screen& before)
{
    const Screen& now = TheScreen();
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            if (!NeverWritten(row, column)) continue;
            const Cell& a = before.cells[row - 1][column - 1];
            const Cell& b = now.cells[row - 1][column - 1];
            Expect(a.ch == b.ch && a.attr == b.attr, "nothing is written outside the banner and the windows");
        }
}

void RunEntry(char entry, std::string_view file)
{
    // What the installer loads at its start.
    const ConfigRecord config = Loaded();
    Screen atMenu;
    int keyReads = 0;
    const int code = RunOnTestConsole(std::string{entry, '\x1b'}, [&] {
        SetKeyReadHook([&] {
            if (++keyReads == 1) {
                atMenu = TheScreen();
                return;
            }
            ExpectUntouched(atMenu);
            if (keyReads != 2) return;
            if (entry == '4')
                ExpectColorNames(config);
            else if (const std::string field = ExpectedField(config, entry); !field.empty())
                ExpectFieldAtCursor(field);
        });
        RunInstaller();
    });
    SetKeyReadHook({});
    Expect(keyReads >= 2, "the entry's screen waits for a key");
    Expect(code == 255, "the run ends only when the keys run out");
    Expect(ReadWholeFile(SettingsName) == file, "no answer Y, no settings written");
    Expect(DirectoryListing() == std::string(SettingsName) + "\n", "no other file is made");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (EnterScratchDirectory(), true);
    (void)ready;
    if (size > 64) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    ExpectLoaded(file);
    WriteWholeFile(SettingsName, file);
    for (char entry = '1'; entry <= '7'; ++entry) RunEntry(entry, file);
    return 0;
}
