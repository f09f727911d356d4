/*
 * Checks the patcher in three layers: the search for the marker, the filling of the 34-byte block,
 * and the patch of a real ORV.EXE. FindMarker gives the index right after the marker, which is
 * where the block begins, or -1. RunPatch sets up a directory, a console and the toolkit, calls
 * PatchExecutable and copies the outcome into a Patch before the directory is removed. The test of
 * the file-size limit does the same by hand, because the limit may only hold around the one call.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "console.h"
#include "fixtures.h"
#include "patcher.h"
#include "screen.h"
#include "testfrontend.h"

namespace {

int Find(const Bytes& b) { return FindMarker(b.data(), static_cast<int>(b.size())); }

// The search keeps one running match and never steps back. A byte that breaks the match is used up
// even if it is an O, so "OOrvConfigure" is not found: the second O ends the first attempt and the
// rest starts with r.
TEST(FindMarker, ScansOnceForward)
{
    // Expected positions are the bytes in front plus the marker's 12: 5 + 12 = 17, and for "OrvX"
    // 4 + 12 = 16.
    const struct {
        const char* what;
        Bytes bytes;
        int expected;
    } cases[] = {
        {"empty", {}, -1},
        {"marker alone", Marker, 12},
        {"marker after other bytes", Join({Filler(5), Marker, Filler(3)}), 17},
        {"marker ending on the last byte", Join({Filler(9), Marker}), 21},
        {"last character missing", Join({Filler(9), B("OrvConfigur")}), -1},
        {"case matters", B("orvconfigureORVCONFIGURE"), -1},
        {"'O' right before the marker hides it", Join({B("O"), Marker}), -1},
        {"a broken match resumes after the breaking byte", Join({B("OrvX"), Marker}), 16},
        {"a match broken by an 'O' loses it", B("OrvConfigurOrvConfigure"), -1},
        {"the first of two markers", Join({Filler(2), Marker, Filler(4), Marker}), 14},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, Find(c.bytes)) << c.what;
}

TEST(FillBlock, WritesTheDefaultsAndSkipsTwoBytes)
{
    Bytes b = Filler(40, 3);
    const Bytes before = b;
    // The block is placed two bytes into the buffer so that a write outside it shows on either
    // side. It covers indexes 2 to 35, and its kept offsets 26 and 28 are indexes 28 and 30.
    FillBlock(b.data() + 2, ConfigRecord{});
    EXPECT_EQ(Bytes(b.begin() + 2, b.begin() + 36), DefaultBlock(before[28], before[30]));
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 2), Bytes(before.begin(), before.begin() + 2));
    EXPECT_EQ(Bytes(b.begin() + 36, b.end()), Bytes(before.begin() + 36, before.end()));
}

TEST(FillBlock, FieldsAsHeld)
{
    ConfigRecord c;
    c.videoMode = 9;  // out of range: written unchanged
    Assign(c.directoryMask, "ABCDEFGHIJKL");
    c.menuColor = 200;
    c.mouseXSensitivity = -1;
    c.mouseYSensitivity = 300;
    c.monoDisplay = 1;
    // The 0xAA fill makes the two skipped bytes recognisable afterwards.
    Bytes b(ConfigBlockSize, 0xAA);
    FillBlock(b.data(), c);
    EXPECT_EQ(9, b[0]);
    EXPECT_EQ(12, b[1]);
    EXPECT_EQ(B("ABCDEFGHIJKL"), Bytes(b.begin() + 2, b.begin() + 14));
    EXPECT_EQ(200, b[20]);
    // Sensitivities are cut to their low byte: -1 becomes 255, and 300 becomes 300 - 256 = 44.
    EXPECT_EQ(255, b[25]);
    EXPECT_EQ(0xAA, b[26]);
    EXPECT_EQ(44, b[27]);
    EXPECT_EQ(0xAA, b[28]);
    EXPECT_EQ(1, b[30]);
}

// PatchExecutable on a real ORV.EXE in a fresh directory.
struct Patch {
    Bytes file;
    std::string row1, row2;
    std::uint8_t row1Attr, row2Attr;
    std::vector<ToneRecord> tones;
    int pending;
};

// A null image means that ORV.EXE does not exist, and the call must not create it.
Patch RunPatch(const Bytes* image, bool readOnly = false)
{
    TempDirectory dir;
    if (image) {
        WriteFile("ORV.EXE", *image);
        if (readOnly) MakeReadOnly("ORV.EXE");
    }
    StartTestConsole("");
    StartToolkit();
    // Failure messages must appear in this attribute, which the Failures test expects as 15; the
    // success message brings its own.
    SetTextAttribute(15);
    PatchExecutable(ConfigRecord{});
    Patch p;
    // The code is read before anything else is looked at; 0 shows that PatchExecutable left no
    // file error for its caller to trip over.
    p.pending = LastResult();
    p.file = image ? ReadFile("ORV.EXE") : Bytes{};
    if (!image) {
        EXPECT_FALSE(Exists("ORV.EXE"));
    }
    p.row1 = ScreenRowTrimmed(1);
    p.row2 = ScreenRowTrimmed(2);
    p.row1Attr = TheScreen().cells[0][0].attr;
    p.row2Attr = TheScreen().cells[1][0].attr;
    p.tones = TestLog().tones;
    return p;
}

const std::vector<ToneRecord> ErrorTones = {{800, 25}, {600, 25}};
constexpr const char* Updated = "ORV.EXE  updated";
constexpr const char* NotFound = "Target code not found- Orvilline NOT updated";
constexpr const char* Missing = "ORV.EXE not found in current directory";

TEST(PatchExecutable, UpdatesTheBlockOnly)
{
    const Bytes image = Join({Filler(100), Marker, Filler(300, 9)});
    Patch p = RunPatch(&image);
    Bytes expected = image;
    // The block starts at 100 + 12 = 112, so the two bytes to keep are at 112 + 26 = 138 and 112 +
    // 28 = 140.
    const Bytes block = DefaultBlock(image[138], image[140]);
    std::copy(block.begin(), block.end(), expected.begin() + 112);
    EXPECT_EQ(expected, p.file);
    EXPECT_EQ("", p.row1);
    EXPECT_EQ(Updated, p.row2);
    EXPECT_EQ(0x9E, p.row2Attr);
    EXPECT_TRUE(p.tones.empty());
    EXPECT_EQ(0, p.pending);
    // A second run writes the same bytes again.
    EXPECT_EQ(expected, RunPatch(&p.file).file);
}

TEST(PatchExecutable, OnlyTheFirstWindowCounts)
{
    const Bytes huge = Join({Filler(50), Marker, Filler(200000, 5)});
    Patch p = RunPatch(&huge);
    EXPECT_EQ(Updated, p.row2);
    ASSERT_EQ(p.file.size(), huge.size());
    // 50 + 12 + 34 = 96 is the first index after the block.
    EXPECT_TRUE(std::equal(huge.begin() + 96, huge.end(), p.file.begin() + 96));

    const Bytes late = Join({Filler(PatchWindow), Marker, Filler(100)});
    p = RunPatch(&late);
    EXPECT_EQ(NotFound, p.row1);
    EXPECT_EQ(late, p.file);

    // Only six of the marker's twelve characters lie inside the window, which is not enough for a
    // match.
    const Bytes straddling = Join({Filler(PatchWindow - 6), Marker, Filler(100)});
    EXPECT_EQ(NotFound, RunPatch(&straddling).row1);
}

TEST(PatchExecutable, Failures)
{
    // The good image could be patched, so in the read-only case nothing but the write bit stands
    // in the way.
    const Bytes empty, plain = Filler(5000), good = Join({Marker, Filler(40)});
    const struct {
        const char* what;
        const Bytes* image;
        bool readOnly;
        const char* message;
        std::uint8_t attr;
    } cases[] = {
        {"missing", nullptr, false, Missing, 15},
        {"read-only", &good, true, Missing, 15},
        {"empty", &empty, false, NotFound, 15},
        {"no marker", &plain, false, NotFound, 15},
    };
    for (const auto& c : cases) {
        Patch p = RunPatch(c.image, c.readOnly);
        EXPECT_EQ(c.message, p.row1) << c.what;
        EXPECT_EQ(c.attr, p.row1Attr) << c.what;
        EXPECT_EQ(ErrorTones, p.tones) << c.what;
        EXPECT_EQ(0, p.pending) << c.what;
        if (c.image) {
            EXPECT_EQ(p.file, *c.image) << c.what;
        }
    }
}

// Only the block is written: a file-size limit below the rest of the file
// cannot stop it; one below the block refuses it, and the file stays as it was.
TEST(PatchExecutable, AFileSizeLimitMattersOnlyAtTheBlock)
{
    const struct {
        const char* what;
        // Index where the block begins. With the limit of 1000 set below, a block at 32 ends at
        // byte 66, while one at 2002 lies wholly past the limit.
        int blockAt;
        const char* message;
        std::uint8_t attr;
        std::vector<ToneRecord> tones;
    } cases[] = {
        {"block below the limit", 32, Updated, 0x9E, {}},
        {"block past the limit", 2002, "ERROR in writing ORV.EXE- reload from backup", 0x1F, ErrorTones},
    };
    for (const auto& c : cases) {
        TempDirectory dir;
        const Bytes image = Join({Filler(c.blockAt - 12), Marker, Filler(5000)});
        WriteFile("ORV.EXE", image);
        StartTestConsole("");
        StartToolkit();
        SetTextAttribute(15);
        rlimit old;
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        // Only the soft limit is lowered, so the process may raise it again afterwards. ORV.EXE is
        // already written, as the limit would cut it short.
        limited.rlim_cur = 1000;
        // Writing past the limit raises SIGXFSZ, which ends the process by default; when it is
        // ignored, the write fails with an error that the patcher can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limited);
        const bool updated = PatchExecutable(ConfigRecord{});
        // Both settings belong to the whole process, so they are put back before any check runs.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(updated, c.tones.empty()) << c.what;
        EXPECT_EQ(0, LastResult()) << c.what;
        EXPECT_EQ(c.message, ScreenRowTrimmed(2)) << c.what;
        EXPECT_EQ(c.attr, TheScreen().cells[1][0].attr) << c.what;
        EXPECT_EQ(c.tones, TestLog().tones) << c.what;
        Bytes expected = image;
        if (updated) {
            const Bytes block = DefaultBlock(image[c.blockAt + 26], image[c.blockAt + 28]);
            std::copy(block.begin(), block.end(), expected.begin() + c.blockAt);
        }
        EXPECT_EQ(expected, ReadFile("ORV.EXE")) << c.what;
    }
}

TEST(PatchExecutable, MissingFileLeavesNoLineEnd)
{
    RunPatch(nullptr);
    EXPECT_EQ(1, CursorRow());
    // The message has 38 characters, so the cursor rests right after it on the same row.
    EXPECT_EQ(39, CursorColumn());
}

}  // namespace
