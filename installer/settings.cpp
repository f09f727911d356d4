#include "settings.h"

#include "files.h"

namespace {
constexpr const char* SettingsName = "ORVINST.DAT";

// The one-byte fields, which the record holds unchanged.
struct ByteField {
    std::uint8_t ConfigRecord::*config;
    std::uint8_t SettingsRecord::*stored;
};
constexpr ByteField ByteFields[] = {
    {&ConfigRecord::videoMode, &SettingsRecord::videoMode},
    {&ConfigRecord::menuBackground, &SettingsRecord::menuBackground},
    {&ConfigRecord::editorBackground, &SettingsRecord::editorBackground},
    {&ConfigRecord::normalTextColor, &SettingsRecord::normalTextColor},
    {&ConfigRecord::blockTextColor, &SettingsRecord::blockTextColor},
    {&ConfigRecord::menuBorder, &SettingsRecord::menuBorder},
    {&ConfigRecord::editorBorder, &SettingsRecord::editorBorder},
    {&ConfigRecord::menuColor, &SettingsRecord::menuColor},
    {&ConfigRecord::timeBoxColor, &SettingsRecord::timeBoxColor},
    {&ConfigRecord::menuFiles, &SettingsRecord::menuFiles},
    {&ConfigRecord::menuDirectories, &SettingsRecord::menuDirectories},
    {&ConfigRecord::mouseCheck, &SettingsRecord::mouseCheck},
    {&ConfigRecord::snowCheck, &SettingsRecord::snowCheck},
    {&ConfigRecord::monoDisplay, &SettingsRecord::monoDisplay},
    {&ConfigRecord::keyRepeatRate, &SettingsRecord::keyRepeatRate},
    {&ConfigRecord::keyRepeatDelay, &SettingsRecord::keyRepeatDelay},
    {&ConfigRecord::autoDetectRows, &SettingsRecord::autoDetectRows},
};
}  // namespace

ConfigRecord ConfigFromSettings(const SettingsRecord& r)
{
    // Values are taken as stored; only the mask's length is bounded by its room.
    ConfigRecord c;
    for (const ByteField& b : ByteFields) c.*b.config = r.*b.stored;
    Assign(c.directoryMask, Text(r.directoryMask));
    c.mouseXSensitivity = r.mouseXSensitivity;
    c.mouseYSensitivity = r.mouseYSensitivity;
    return c;
}

void LoadSettings(ConfigRecord& config)
{
    RecordFile f;
    OpenRecordFile(f, SettingsName, sizeof(SettingsRecord));
    if (LastResult() != 0) return;
    SettingsRecord r;
    ReadRecord(f, &r);
    CloseFile(f);
    // A short file holds no whole record and counts as absent.
    if (LastResult() != 0) return;

    config = ConfigFromSettings(r);
}

bool SaveSettings(const ConfigRecord& config)
{
    SettingsRecord r{};  // the mask's unused positions are zero
    for (const ByteField& b : ByteFields) r.*b.stored = config.*b.config;
    Assign(r.directoryMask, Text(config.directoryMask));
    r.mouseXSensitivity = static_cast<std::uint8_t>(config.mouseXSensitivity);
    r.mouseYSensitivity = static_cast<std::uint8_t>(config.mouseYSensitivity);

    // The new file takes the old one's place only once it is whole; one
    // that cannot be replaced is rewritten in place (CreateRecordFile).
    RecordFile f;
    CreateRecordFile(f, SettingsName, sizeof(SettingsRecord));
    if (LastResult() != 0) {
        ReportFailure();
        return false;
    }
    WriteRecord(f, &r);
    const bool whole = LastResult() == 0;
    CloseFile(f);
    if (LastResult() == 0 && whole) return true;
    ReportFailure();
    return false;
}
