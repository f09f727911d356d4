#include "settings.h"

#include "files.h"

namespace {
constexpr const char* SettingsName = "ORVINST.DAT";
}

void LoadSettings()
{
    RecordFile f;
    OpenRecordFile(f, SettingsName, sizeof(SettingsRecord));
    if (LastResult() != 0) return;
    SettingsRecord r;
    ReadRecord(f, &r);
    CloseFile(f);
    // A short file holds no whole record and counts as absent.
    if (LastResult() != 0) return;

    // Values are taken as stored; only the mask's length is bounded by its room.
    config.videoMode = r.videoMode;
    Assign(config.directoryMask, Text(r.directoryMask));
    config.menuBackground = r.menuBackground;
    config.editorBackground = r.editorBackground;
    config.normalTextColor = r.normalTextColor;
    config.blockTextColor = r.blockTextColor;
    config.menuBorder = r.menuBorder;
    config.editorBorder = r.editorBorder;
    config.menuColor = r.menuColor;
    config.timeBoxColor = r.timeBoxColor;
    config.menuFiles = r.menuFiles;
    config.menuDirectories = r.menuDirectories;
    config.mouseCheck = r.mouseCheck;
    config.mouseXSensitivity = r.mouseXSensitivity;
    config.mouseYSensitivity = r.mouseYSensitivity;
    config.snowCheck = r.snowCheck;
    config.monoDisplay = r.monoDisplay;
    config.keyRepeatRate = r.keyRepeatRate;
    config.keyRepeatDelay = r.keyRepeatDelay;
    config.autoDetectRows = r.autoDetectRows;
}

void SaveSettings()
{
    SettingsRecord r{};  // the mask's unused positions are zero
    r.videoMode = config.videoMode;
    Assign(r.directoryMask, Text(config.directoryMask));
    r.menuBackground = config.menuBackground;
    r.editorBackground = config.editorBackground;
    r.normalTextColor = config.normalTextColor;
    r.blockTextColor = config.blockTextColor;
    r.menuBorder = config.menuBorder;
    r.editorBorder = config.editorBorder;
    r.menuColor = config.menuColor;
    r.timeBoxColor = config.timeBoxColor;
    r.menuFiles = config.menuFiles;
    r.menuDirectories = config.menuDirectories;
    r.mouseCheck = config.mouseCheck;
    r.mouseXSensitivity = static_cast<std::uint8_t>(config.mouseXSensitivity);
    r.mouseYSensitivity = static_cast<std::uint8_t>(config.mouseYSensitivity);
    r.snowCheck = config.snowCheck;
    r.monoDisplay = config.monoDisplay;
    r.keyRepeatRate = config.keyRepeatRate;
    r.keyRepeatDelay = config.keyRepeatDelay;
    r.autoDetectRows = config.autoDetectRows;

    RecordFile f;
    CreateRecordFile(f, SettingsName, sizeof(SettingsRecord));
    WriteRecord(f, &r);
    CloseFile(f);
}
