#pragma once
// Runs a dialog in the state the menu leaves it: the menu window at screen
// columns 23..80, rows 7..25, cleared, the cursor at its top-left corner,
// White on Black, with the settings at their defaults unless a test sets them.
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "config.h"
#include "console.h"
#include "mainflow.h"
#include "screen.h"
#include "testfrontend.h"

// RunOnTestConsole: the body came back by itself, or it wanted more keys.
constexpr int Returned = -1;
constexpr int OutOfKeys = 255;

inline int RunFromMenu(std::string_view keys, const std::function<void()>& dialog)
{
    return RunOnTestConsole(keys, [&] {
        StartToolkit();
        SetTextWindow(23, 7, 80, 25);
        SetTextAttribute(15);
        ClearWindow();
        dialog();
    });
}

inline const Cell& CellAt(int column, int row) { return TheScreen().cells[row - 1][column - 1]; }

// The screen row from a column on, trailing blanks removed.
inline std::string RowFrom(int column, int row)
{
    std::string text = ScreenRowTrimmed(row);
    return text.size() < static_cast<std::size_t>(column) ? std::string() : text.substr(column - 1);
}

// A test's own run of the installer: its settings start at the defaults.
class SettingsTest : public ::testing::Test {
protected:
    InstallerState state;
    ConfigRecord& config = state.config;

    int RunFromMenu(std::string_view keys, const std::function<void()>& body) { return ::RunFromMenu(keys, body); }
    int RunFromMenu(std::string_view keys, void (*dialog)(InstallerState&))
    {
        return ::RunFromMenu(keys, [&] { dialog(state); });
    }
    int RunFromMenu(std::string_view keys, void (*screen)(ConfigRecord&))
    {
        return ::RunFromMenu(keys, [&] { screen(config); });
    }
};
