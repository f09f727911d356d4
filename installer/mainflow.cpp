#include "mainflow.h"

#include <string_view>

#include "colors.h"
#include "config.h"
#include "console.h"
#include "fieldeditor.h"
#include "dialogs.h"
#include "frontend.h"
#include "interrupts.h"
#include "patcher.h"
#include "screen.h"
#include "settings.h"

namespace {
constexpr double InstallerVersion = 4.5;
constexpr std::uint8_t EscKey = 27;

constexpr std::string_view BannerLines[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA                                \xBA",
    "\xBA                                \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};

constexpr std::string_view MenuLines[] = {
    "1 VideoMode",
    "2 Directory Mask",
    "3 Mouse Use and Sensitivity",
    "4 Program Colors",
    "5 Snow or Screen Flicker",
    "6 Select Keyboard Rate/Delay",
    "7 Auto-Detection of screen rows",
    "",
    "Press Esc when finished",
};

void DrawBanner()
{
    SetWindow(18, 1, 80, 25);
    for (std::string_view line : BannerLines) {
        WriteText(line);
        NewLine();
    }
    MoveCursor(3, 2);
    WriteColored("\xAF Orvilline Installation \xAE", 12);
    MoveCursor(3, 3);
    WriteText("Version ");
    WriteFixed(InstallerVersion, 3, 2);
    SetForeground(15);
    SetWindow(23, 7, 80, 25);
}

void OpenMenuEntry(InstallerState& s, char entry)
{
    switch (entry) {
    case '1': VideoModeDialog(s); break;
    case '2': DirectoryMaskDialog(s); break;
    case '3': MouseDialog(s); break;
    case '4': EditColors(s.config); break;
    case '5': SnowDialog(s); break;
    case '6': KeyboardRateDialog(s); break;
    case '7': AutoDetectDialog(s); break;
    default: break;
    }
}

// Returns when the answer sends the user back to the menu; Y and N end the program.
void ConfirmConfiguration(InstallerState& s)
{
    Assign(s.answer, "Y");
    NewLine();
    WriteText("Configure ORV.EXE? (Y/N) ");
    EditField(1, s.lastKey, s.answer);
    NewLine();
    // The first position is read even from an emptied field: it still holds
    // the answer that was shown.
    const char choice = s.answer.chars[0];
    const bool yes = choice == 'Y' || choice == 'y';
    const bool no = choice == 'N' || choice == 'n';
    if (s.lastKey == EscKey || !(yes || no)) {
        ClearWindow();
        return;
    }
    const bool allWritten = !yes || WriteConfiguration(s.config);
    NewLine();
    EndProgram(allWritten ? 0 : 1);
}
}  // namespace

bool WriteConfiguration(ConfigRecord& config)
{
    config.monoDisplay = config.videoMode == 0 ? 1 : 0;
    // The two files are written as one step: a signal meanwhile takes
    // effect after both, so they never disagree.
    HoldSignals();
    const bool patched = PatchExecutable(config);
    // Saved whatever the patch reported.
    const bool saved = SaveSettings(config);
    ReleaseSignals();
    CurrentFrontEnd().CheckInterrupts();
    return patched && saved;
}

void RunInstaller()
{
    StartToolkit();
    SetColorTextMode();
    SetTextAttribute(1);
    InstallerState s;
    LoadSettings(s.config);
    DrawBanner();
    for (;;) {
        HideCursor();
        for (std::string_view line : MenuLines) {
            WriteText(line);
            NewLine();
        }
        const char key = static_cast<char>(NextKey());
        Assign(s.answer, std::string_view(&key, 1));
        ClearWindow();
        RestoreCursor();
        OpenMenuEntry(s, s.answer.chars[0]);
        ClearWindow();
        SetForeground(15);
        if (s.answer.length == 1 && s.answer.chars[0] == EscKey) ConfirmConfiguration(s);
    }
}
