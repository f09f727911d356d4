/*
 * Checks how LoadSettings and SaveSettings turn a ConfigRecord into the 32 bytes of ORVINST.DAT
 * and back. Each case works in its own temporary directory, stores bytes or saves a record, and
 * then compares the fields or the file. A file that is absent, short or read-only leaves the
 * record at its defaults.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "fixtures.h"
#include "settings.h"

namespace {

// Gathers the fields so that one comparison covers them; a field left out here is not covered by
// the round trip.
auto Fields(const ConfigRecord& c)
{
    return std::make_tuple(c.videoMode, std::string(Text(c.directoryMask)), c.menuBackground, c.editorBackground,
                           c.normalTextColor, c.blockTextColor, c.menuBorder, c.editorBorder, c.menuColor,
                           c.timeBoxColor, c.menuFiles, c.menuDirectories, c.mouseCheck, c.mouseXSensitivity,
                           c.mouseYSensitivity, c.snowCheck, c.monoDisplay, c.keyRepeatRate, c.keyRepeatDelay,
                           c.autoDetectRows);
}

// Samples a few fields, enough to tell an untouched record from one filled by a file.
void ExpectDefaults(const ConfigRecord& config)
{
    const ConfigRecord d;
    EXPECT_EQ(d.videoMode, config.videoMode);
    EXPECT_EQ("*.*", Text(config.directoryMask));
    EXPECT_EQ(d.editorBorder, config.editorBorder);
    EXPECT_EQ(15, config.mouseXSensitivity);
    EXPECT_EQ(1, config.autoDetectRows);
}

TEST(Settings, DefaultsSaveAsTheirRecord)
{
    TempDirectory dir;
    ASSERT_EQ(sizeof(SettingsRecord), DefaultSettings.size());
    ConfigRecord config;
    LoadSettings(config);
    EXPECT_EQ(0, LastResult());
    ExpectDefaults(config);
    SaveSettings(config);
    EXPECT_EQ(DefaultSettings, ReadFile("ORVINST.DAT"));
}

TEST(Settings, RoundTripKeepsEveryField)
{
    TempDirectory dir;
    ConfigRecord c;
    c.videoMode = 0;
    // Twelve characters fill the mask's whole room.
    Assign(c.directoryMask, "*.TXTABCDEFG");
    c.menuBackground = 1, c.editorBackground = 2, c.normalTextColor = 3, c.blockTextColor = 4;
    c.menuBorder = 5, c.editorBorder = 9, c.menuColor = 5, c.timeBoxColor = 13, c.menuFiles = 14;
    // 255 and 0 are the ends of the range that one byte carries unchanged.
    c.menuDirectories = 15, c.mouseCheck = 0, c.mouseXSensitivity = 255, c.mouseYSensitivity = 0;
    c.snowCheck = 1, c.monoDisplay = 1, c.keyRepeatRate = 31, c.keyRepeatDelay = 3, c.autoDetectRows = 0;
    SaveSettings(c);
    EXPECT_EQ(32u, ReadFile("ORVINST.DAT").size());
    ConfigRecord loaded;
    LoadSettings(loaded);
    EXPECT_EQ(Fields(c), Fields(loaded));
}

// A sensitivity has 16 bits in memory but one byte in the file, and comes back unsigned: -5 is
// stored as 256 - 5 = 251, and 300 as 44.
TEST(Settings, SensitivitiesKeepTheirLowByte)
{
    const struct {
        std::int16_t saved, loaded;
    } cases[] = {{-5, 251}, {300, 44}, {99, 99}};
    for (const auto& c : cases) {
        TempDirectory dir;
        ConfigRecord saved;
        saved.mouseXSensitivity = c.saved;
        saved.mouseYSensitivity = c.saved;
        SaveSettings(saved);
        ConfigRecord loaded;
        LoadSettings(loaded);
        EXPECT_EQ(c.loaded, loaded.mouseXSensitivity);
        EXPECT_EQ(c.loaded, loaded.mouseYSensitivity);
    }
}

TEST(Settings, ShortFileCountsAsAbsent)
{
    TempDirectory dir;
    Bytes stored = DefaultSettings;
    // A mode other than the default 3 would show if any part of the file were taken over.
    stored[0] = 0;
    // One byte short of a whole record.
    stored.resize(31);
    WriteFile("ORVINST.DAT", stored);
    ConfigRecord config;
    LoadSettings(config);
    EXPECT_EQ(0, LastResult());
    ExpectDefaults(config);
}

TEST(Settings, LongFileGivesItsFirstRecordAndIsCutBySaving)
{
    TempDirectory dir;
    Bytes stored = DefaultSettings;
    stored[0] = 1;
    // Eight bytes follow the record; loading ignores them, and saving leaves a file of 32 bytes.
    stored.resize(40, 0x55);
    WriteFile("ORVINST.DAT", stored);
    ConfigRecord config;
    LoadSettings(config);
    EXPECT_EQ(1, config.videoMode);
    SaveSettings(config);
    EXPECT_EQ(ReadFile("ORVINST.DAT"), Bytes(stored.begin(), stored.begin() + 32));
}

TEST(Settings, DamagedValuesAreKeptAsStored)
{
    TempDirectory dir;
    Bytes stored = DefaultSettings;
    stored[0] = 9;      // no such mode
    stored[1] = 200;    // mask length beyond its room
    // Bytes 2 to 13 become the letters C to N, the twelve that the mask can hold.
    for (int i = 2; i < 14; ++i) stored[i] = static_cast<std::uint8_t>('A' + i);
    stored[20] = 77;    // menuColor
    stored[31] = 7;     // autoDetectRows
    WriteFile("ORVINST.DAT", stored);
    ConfigRecord config;
    LoadSettings(config);
    EXPECT_EQ(9, config.videoMode);
    EXPECT_EQ("CDEFGHIJKLMN", Text(config.directoryMask));
    EXPECT_EQ(77, config.menuColor);
    EXPECT_EQ(7, config.autoDetectRows);
    SaveSettings(config);
    Bytes expected = stored;
    // The length 200 is cut to 12 on the way through, and saving writes the cut value; the other
    // odd values return as they were.
    expected[1] = 12;
    EXPECT_EQ(expected, ReadFile("ORVINST.DAT"));
}

TEST(Settings, ReadOnlyFileIsNeitherLoadedNorReplaced)
{
    TempDirectory dir;
    Bytes stored = DefaultSettings;
    stored[0] = 0;
    WriteFile("ORVINST.DAT", stored);
    MakeReadOnly("ORVINST.DAT");
    ConfigRecord config;
    LoadSettings(config);
    EXPECT_EQ(0, LastResult());
    ExpectDefaults(config);
    // Differs from the stored 0 and the default 3, so a write that got through would change the
    // file.
    config.videoMode = 4;
    SaveSettings(config);
    // Takes up the result code of the refused save, as only the file's content matters here.
    LastResult();
    EXPECT_EQ(stored, ReadFile("ORVINST.DAT"));
}

}  // namespace
