#include <gtest/gtest.h>

#include <tuple>

#include "fixtures.h"
#include "settings.h"

namespace {

auto Fields(const ConfigRecord& c)
{
    return std::make_tuple(c.videoMode, std::string(Text(c.directoryMask)), c.menuBackground, c.editorBackground,
                           c.normalTextColor, c.blockTextColor, c.menuBorder, c.editorBorder, c.menuColor,
                           c.timeBoxColor, c.menuFiles, c.menuDirectories, c.mouseCheck, c.mouseXSensitivity,
                           c.mouseYSensitivity, c.snowCheck, c.monoDisplay, c.keyRepeatRate, c.keyRepeatDelay,
                           c.autoDetectRows);
}

void ExpectDefaults()
{
    const ConfigRecord d;
    EXPECT_EQ(config.videoMode, d.videoMode);
    EXPECT_EQ(Text(config.directoryMask), "*.*");
    EXPECT_EQ(config.editorBorder, d.editorBorder);
    EXPECT_EQ(config.mouseXSensitivity, 15);
    EXPECT_EQ(config.autoDetectRows, 1);
}

TEST(Settings, DefaultsSaveAsTheirRecord)
{
    TempDirectory dir;
    ASSERT_EQ(DefaultSettings.size(), sizeof(SettingsRecord));
    LoadSettings();
    EXPECT_EQ(LastResult(), 0);
    ExpectDefaults();
    SaveSettings();
    EXPECT_EQ(ReadFile("ORVINST.DAT"), DefaultSettings);
}

TEST(Settings, RoundTripKeepsEveryField)
{
    TempDirectory dir;
    ConfigRecord c;
    c.videoMode = 0;
    Assign(c.directoryMask, "*.TXTABCDEFG");
    c.menuBackground = 1, c.editorBackground = 2, c.normalTextColor = 3, c.blockTextColor = 4;
    c.menuBorder = 5, c.editorBorder = 9, c.menuColor = 5, c.timeBoxColor = 13, c.menuFiles = 14;
    c.menuDirectories = 15, c.mouseCheck = 0, c.mouseXSensitivity = 255, c.mouseYSensitivity = 0;
    c.snowCheck = 1, c.monoDisplay = 1, c.keyRepeatRate = 31, c.keyRepeatDelay = 3, c.autoDetectRows = 0;
    config = c;
    SaveSettings();
    EXPECT_EQ(ReadFile("ORVINST.DAT").size(), 32u);
    ResetConfig();
    LoadSettings();
    EXPECT_EQ(Fields(config), Fields(c));
}

TEST(Settings, SensitivitiesKeepTheirLowByte)
{
    const struct {
        std::int16_t saved, loaded;
    } cases[] = {{-5, 251}, {300, 44}, {99, 99}};
    for (const auto& c : cases) {
        TempDirectory dir;
        config.mouseXSensitivity = c.saved;
        config.mouseYSensitivity = c.saved;
        SaveSettings();
        ResetConfig();
        LoadSettings();
        EXPECT_EQ(config.mouseXSensitivity, c.loaded);
        EXPECT_EQ(config.mouseYSensitivity, c.loaded);
    }
}

TEST(Settings, ShortFileCountsAsAbsent)
{
    TempDirectory dir;
    Bytes stored = DefaultSettings;
    stored[0] = 0;
    stored.resize(31);
    WriteFile("ORVINST.DAT", stored);
    LoadSettings();
    EXPECT_EQ(LastResult(), 0);
    ExpectDefaults();
}

TEST(Settings, LongFileGivesItsFirstRecordAndIsCutBySaving)
{
    TempDirectory dir;
    Bytes stored = DefaultSettings;
    stored[0] = 1;
    stored.resize(40, 0x55);
    WriteFile("ORVINST.DAT", stored);
    LoadSettings();
    EXPECT_EQ(config.videoMode, 1);
    SaveSettings();
    EXPECT_EQ(ReadFile("ORVINST.DAT"), Bytes(stored.begin(), stored.begin() + 32));
}

TEST(Settings, DamagedValuesAreKeptAsStored)
{
    TempDirectory dir;
    Bytes stored = DefaultSettings;
    stored[0] = 9;      // no such mode
    stored[1] = 200;    // mask length beyond its room
    for (int i = 2; i < 14; ++i) stored[i] = static_cast<std::uint8_t>('A' + i);
    stored[20] = 77;    // menuColor
    stored[31] = 7;     // autoDetectRows
    WriteFile("ORVINST.DAT", stored);
    LoadSettings();
    EXPECT_EQ(config.videoMode, 9);
    EXPECT_EQ(Text(config.directoryMask), "CDEFGHIJKLMN");
    EXPECT_EQ(config.menuColor, 77);
    EXPECT_EQ(config.autoDetectRows, 7);
    SaveSettings();
    Bytes expected = stored;
    expected[1] = 12;
    EXPECT_EQ(ReadFile("ORVINST.DAT"), expected);
}

TEST(Settings, ReadOnlyFileIsNeitherLoadedNorReplaced)
{
    TempDirectory dir;
    Bytes stored = DefaultSettings;
    stored[0] = 0;
    WriteFile("ORVINST.DAT", stored);
    MakeReadOnly("ORVINST.DAT");
    LoadSettings();
    EXPECT_EQ(LastResult(), 0);
    ExpectDefaults();
    config.videoMode = 4;
    SaveSettings();
    LastResult();
    EXPECT_EQ(ReadFile("ORVINST.DAT"), stored);
}

}  // namespace
