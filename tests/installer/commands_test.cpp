// orvinst --show and --set on the test front end: --set writes what the
// dialogs and Esc, Y write, --show reads it back, and what the dialogs
// could not produce is refused with nothing written.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "installer/commands.h"
#include "fixtures.h"
#include "mainflow.h"
#include "plain.h"
#include "plaintext.h"
#include "screen.h"
#include "system.h"
#include "testfrontend.h"

namespace {
using namespace TestKeys;

// Runs orvinst's commands on the test console and compares what they leave behind: exit status,
// the bytes of ORV.EXE and ORVINST.DAT, and the words on standard error. Most checks of --set do
// the same change twice, once by typed keys and once by assignments, from equal start files in
// separate temporary directories, and require equal Outcomes. The --show checks run through
// RunShow, which gathers the printed text and the errors. Each run works on files in the current
// directory, so a TempDirectory must be alive and the files put in place before a run, and stay
// until its results are read.
struct Outcome {
    int code;
    std::optional<Bytes> exe, settings;  // empty: no such file
    std::string errors;
    bool operator==(const Outcome&) const = default;
};

// Found by GoogleTest when a comparison fails. The file bytes are left out of the message, so two
// outcomes that print alike can still differ in ORV.EXE or ORVINST.DAT.
void PrintTo(const Outcome& o, std::ostream* os) { *os << "exit " << o.code << ", errors \"" << o.errors << "\""; }

// A file that does not exist gives an empty optional, which compares unequal to a file of zero
// bytes. Two runs that both leave the file absent therefore compare equal.
std::optional<Bytes> FileBytes(const std::string& name)
{
    return Exists(name) ? std::optional<Bytes>(ReadFile(name)) : std::nullopt;
}

// Callers pass the console run itself as the argument, so it has ended before the files and the
// error text are read here. The TempDirectory of that run must still be in place.
Outcome Finish(int code)
{
    return {code, FileBytes("ORV.EXE"), FileBytes("ORVINST.DAT"), TestLog().errorText};
}

// The keys typed in the installer, then Esc, Y.
Outcome ThroughTheDialogs(const std::string& keys)
{
    return Finish(RunOnTestConsole(keys + Esc + "Y", RunInstaller));
}

Outcome ThroughSet(const std::vector<std::string>& arguments)
{
    // Views into the caller's strings, which outlive the run because arguments is a reference held
    // through the whole call.
    const std::vector<std::string_view> assignments(arguments.begin(), arguments.end());
    // SetSettings only returns its status; EndProgram makes it the exit code that RunOnTestConsole
    // gives back, comparable with the one from the installer's own run.
    return Finish(RunOnTestConsole("", [&] { EndProgram(SetSettings(assignments)); }));
}

struct Shown {
    bool read = false;
    std::string text, errors;
};

// Takes the show function as a parameter so that ShowSettings and lambdas around ShowFile share
// one path. The result and text go into s by reference before EndProgram is called; the run's exit
// code is not kept, since success is judged by read.
Shown RunShow(const std::function<bool(std::string&)>& show)
{
    Shown s;
    RunOnTestConsole("", [&] {
        s.read = show(s.text);
        EndProgram(0);
    });
    s.errors = TestLog().errorText;
    return s;
}

// Ends every line, the last one too, so a header, these lines and a further section can be joined
// without separators.
std::string Lines(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (std::string_view line : lines) (text += line) += PlainLineEnd;
    return text;
}

const std::string LineEnd(PlainLineEnd);

// Messages end in a plain "\n", unlike the shown settings, which end in PlainLineEnd.
std::string Refusal(std::string_view text) { return ProgramName() + ": " + std::string(text) + "\n"; }

// The order matters: the tests compare whole texts, and one of them cuts this string at
// menuBackground to replace the two lines before it.
const std::string DefaultLines =
    Lines({"videoMode=3", "directoryMask=*.*", "menuBackground=0", "editorBackground=7", "normalTextColor=0",
           "blockTextColor=6", "menuBorder=0", "editorBorder=8", "menuColor=2", "timeBoxColor=6", "menuFiles=11",
           "menuDirectories=12", "mouseCheck=1", "mouseXSensitivity=15", "mouseYSensitivity=20", "snowCheck=0",
           "monoDisplay=0", "keyRepeatRate=2", "keyRepeatDelay=1", "autoDetectRows=1"});

// Saved settings unlike the defaults in the mode, snow checking and rate.
Bytes StartSettings()
{
    // Byte 0 is the video mode, 27 snow checking and 29 the repeat rate. The defaults there are 3,
    // 0 and 2, so a command that started from the defaults instead of the stored file would show
    // up in the case without assignments, which expects 1, 1 and 7.
    Bytes b = DefaultSettings;
    b[0] = 1;
    b[27] = 1;
    b[29] = 7;
    return b;
}

// ORV.EXE starts as the plain Image while ORVINST.DAT holds other values than the defaults, so the
// settings a run begins with can be told apart by their source.
void PutStartFiles()
{
    WriteFile("ORV.EXE", Image);
    WriteFile("ORVINST.DAT", StartSettings());
}

struct SetCase {
    std::vector<std::string> assignments;
    std::string keys;                // the same through the dialogs
    // Whole lines, searched for one by one; settings not listed are still covered by the
    // comparison with the dialogs' files.
    std::vector<std::string> shown;  // lines --show gives back
};

void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << "--set";
    for (const std::string& a : c.assignments) *os << " " << a;
}

std::vector<SetCase> SetCases()
{
    // The key strings depend on the start values and on wrapping. menuColor starts at 2 and runs
    // from 1 to 5, so reaching 1 takes four Enters: 3, 4, 5, 1. For editorBorder, Up wraps from
    // the first row to the last, and seven Enters lead from 8 to 15. Value names match in either
    // case, as ega and white show. The case with no assignments still writes both files, and the
    // last case names menuColor twice, by number and by name.
    std::vector<SetCase> cases = {
        {{"videoMode=2"}, "1ega\r", {"videoMode=2", "monoDisplay=0"}},
        {{"videoMode=mono"}, "1MONO\r", {"videoMode=0", "monoDisplay=1"}},
        {{"videoMode=0", "monoDisplay=1"}, "1mono\r", {"videoMode=0", "monoDisplay=1"}},
        {{"directoryMask=*.TXT"}, "2*.TXT\r", {"directoryMask=*.TXT"}},
        {{"directoryMask="}, "2" + Del + Del + Del + "\r", {"directoryMask="}},
        {{"directoryMask= A B.C"}, "2 A B.C\r", {"directoryMask= A B.C"}},
        {{"directoryMask=ABCDEFGHIJKL"}, "2ABCDEFGHIJKL\r", {"directoryMask=ABCDEFGHIJKL"}},
        {{"menuColor=1"}, "4" + Enter + Enter + Enter + Enter + Esc, {"menuColor=1"}},
        {{"menuBackground=Blue"}, "4" + Down + Enter + Esc, {"menuBackground=1"}},
        {{"editorBorder=white"}, "4" + Up + Enter + Enter + Enter + Enter + Enter + Enter + Enter + Esc,
         {"editorBorder=15"}},
        {{"mouseCheck=0"}, "3n", {"mouseCheck=0", "mouseXSensitivity=15"}},
        {{"mouseXSensitivity=-5"}, "3y-5\r\r", {"mouseXSensitivity=-5", "mouseYSensitivity=20"}},
        {{"mouseYSensitivity=99", "mouseXSensitivity=-9"}, "3y-9\r99\r", {"mouseXSensitivity=-9", "mouseYSensitivity=99"}},
        {{"snowCheck=0"}, "5n", {"snowCheck=0"}},
        {{"keyRepeatRate=31"}, "631\r\r", {"keyRepeatRate=31", "keyRepeatDelay=1"}},
        {{"keyRepeatDelay=3", "keyRepeatRate=0"}, "60\r3\r", {"keyRepeatRate=0", "keyRepeatDelay=3"}},
        {{"autoDetectRows=0"}, "7n", {"autoDetectRows=0"}},
        {{}, "", {"videoMode=1", "snowCheck=1", "keyRepeatRate=7"}},
        {{"videoMode=C132", "menuColor=5", "keyRepeatDelay=0", "menuColor=Magenta"},
         "1c132\r6\r0\r4" + Enter + Enter + Enter + Esc,
         {"videoMode=4", "menuColor=5", "keyRepeatDelay=0"}},
    };
    // Each colour one step on, on its row of the colour screen.
    const struct {
        // Listed in the order of the colour screen's rows, not in that of --show, because the
        // index gives the number of Down keys. The values are the defaults, which StartSettings
        // leaves alone; a changed default must be changed here too.
        const char* name;
        int value;
    } rows[] = {{"menuColor", 2},    {"menuBackground", 0},  {"menuBorder", 0},      {"menuFiles", 11},
                {"menuDirectories", 12}, {"timeBoxColor", 6}, {"normalTextColor", 0}, {"blockTextColor", 6},
                {"editorBackground", 7}, {"editorBorder", 8}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        std::string keys = "4";
        // For menuFiles, at index 3, the keys are 4, three Downs and one Enter, which takes 11 to
        // 12. No start value is at the top of its range, so one step never wraps.
        for (std::size_t d = 0; d < i; ++d) keys += Down;
        const std::string line = std::string(rows[i].name) + "=" + std::to_string(rows[i].value + 1);
        cases.push_back({{line}, keys + Enter + Esc, {line}});
    }
    return cases;
}

class SetLikeTheDialogs : public testing::TestWithParam<SetCase> {};

TEST_P(SetLikeTheDialogs, WritesTheSameFilesAndShowsTheValuesBack)
{
    const SetCase& c = GetParam();
    Outcome dialogs, set;
    {
        // The inner block closes the dialogs' directory before the second one is made, so --set
        // starts from fresh files and cannot pass by finding the dialogs' work already done.
        TempDirectory dir;
        PutStartFiles();
        dialogs = ThroughTheDialogs(c.keys);
    }
    TempDirectory dir;
    PutStartFiles();
    set = ThroughSet(c.assignments);
    // Checked apart from the comparison, which would also hold if both ways failed alike.
    EXPECT_EQ(0, set.code);
    EXPECT_EQ(dialogs, set);
    // Reads the screen of the --set run, so it has to come before the RunShow calls, which use the
    // console again.
    EXPECT_EQ("ORV.EXE  updated\n", ScreenTextRows(TheScreen(), "\n"));

    const Shown exe = RunShow([](std::string& text) { return ShowFile("ORV.EXE", text); });
    const Shown settings = RunShow([](std::string& text) { return ShowFile("ORVINST.DAT", text); });
    ASSERT_TRUE(exe.read) << exe.errors;
    ASSERT_TRUE(settings.read) << settings.errors;
    const std::string header = "[ORV.EXE]" + LineEnd;
    // Must stop the test on failure: the substr below throws if the text is shorter than the
    // header.
    ASSERT_EQ(header, exe.text.substr(0, header.size()));
    // Apart from the header both files must show the same text, which proves that the executable's
    // block and the settings record were given the same values.
    EXPECT_EQ("[ORVINST.DAT]" + LineEnd + exe.text.substr(header.size()), settings.text);
    // The line end on both sides makes the match a whole line; without it keyRepeatRate=3 would be
    // found in keyRepeatRate=31. The header's line end serves the first setting.
    for (const std::string& line : c.shown)
        EXPECT_NE(settings.text.find(LineEnd + line + LineEnd), std::string::npos) << line << "\n" << settings.text;
}

INSTANTIATE_TEST_SUITE_P(Fields, SetLikeTheDialogs, testing::ValuesIn(SetCases()));

// The failures of Esc, Y are the failures of --set: the same files, exit
// status and words on standard error.
TEST(SetFails, AsEscYesDoes)
{
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::string shownOutcome, errors;
        // The two files succeed or fail separately: without a usable ORV.EXE the settings are
        // still written, and a read-only ORVINST.DAT does not stop the executable's update. False
        // demands a change, so a file newly created counts as touched.
        bool exeUntouched, settingsUntouched;
    } cases[] = {
        {"no ORV.EXE", [] { WriteFile("ORVINST.DAT", StartSettings()); }, "ORV.EXE not found in current directory\n",
         Refusal("ORV.EXE: No such file or directory"), true, false},
        {"no marker", [] { WriteFile("ORV.EXE", Filler(70000)); }, "Target code not found- Orvilline NOT updated\n", "",
         true, false},
        {"a block cut off by the file's end", [] { WriteFile("ORV.EXE", Join({Filler(10), Marker, Filler(20)})); },
         "Target code not found- Orvilline NOT updated\n", "", true, false},
        {"a read-only ORVINST.DAT",
         [] {
             PutStartFiles();
             MakeReadOnly("ORVINST.DAT");
         },
         "ORV.EXE  updated\n", Refusal("ORVINST.DAT: Read-only file"), false, true},
    };
    for (const auto& c : cases) {
        Outcome dialogs;
        {
            TempDirectory dir;
            c.setUp();
            // The keys 7n are the dialog's form of the autoDetectRows=0 given to --set below; the
            // two must be changed together.
            dialogs = ThroughTheDialogs("7n");
        }
        TempDirectory dir;
        c.setUp();
        // Taken after setUp and before the run. A file absent both times compares equal, which is
        // how the case without ORV.EXE counts as untouched.
        const std::optional<Bytes> exeBefore = FileBytes("ORV.EXE"), settingsBefore = FileBytes("ORVINST.DAT");
        const Outcome set = ThroughSet({"autoDetectRows=0"});
        EXPECT_EQ(1, set.code) << c.what;
        EXPECT_EQ(c.errors, set.errors) << c.what;
        EXPECT_EQ(dialogs, set) << c.what;
        EXPECT_EQ(c.shownOutcome, ScreenTextRows(TheScreen(), "\n")) << c.what;
        EXPECT_EQ(c.exeUntouched, set.exe == exeBefore) << c.what;
        EXPECT_EQ(c.settingsUntouched, set.settings == settingsBefore) << c.what;
    }
}


TEST(SetRefuses, WhatTheDialogsCannotProduceAndWritesNothing)
{
    const std::string mode = ": allowed 0 to 4, or MONO, CGA, EGA, VGA, C132";
    // menuColor has a range of its own, so 0 and Black are refused here though the other colours
    // take them.
    const std::string menuColor = ": allowed 1 to 5, or a colour name from Blue to Magenta";
    const std::string colour = ": allowed 0 to 15, or a colour name from Black to White";
    const std::string sensitivity = ": allowed -9 to 99";
    const std::string mask = ": allowed up to 12 characters from space to ~, without a trailing blank";
    const std::string unknown = ": no such setting (the names are those of orvinst --show)";
    const struct {
        // Setting names must match in case, unlike value names. 251 is refused although it is the
        // stored byte of -5, and 99999999999 must be refused rather than wrapped into range.
        // monoDisplay is judged against the video mode after the whole list: monoDisplay=0 is
        // refused even when videoMode=0 follows it, while monoDisplay=1 alone fails because the
        // stored mode is 1.
        std::vector<std::string> assignments;
        // One entry for each refused assignment, in the order given and without the program's
        // name. Valid assignments beside them add no message and are not written either.
        std::vector<std::string> refusals;
    } cases[] = {
        {{"colour=3"}, {"colour=3" + unknown}},
        {{"VideoMode=3"}, {"VideoMode=3" + unknown}},
        {{"=3"}, {"=3" + unknown}},
        {{"videoMode"}, {"videoMode: not a name=value assignment"}},
        {{"videoMode=5"}, {"videoMode=5" + mode}},
        {{"videoMode=VGAX"}, {"videoMode=VGAX" + mode}},
        {{"videoMode="}, {"videoMode=" + mode}},
        {{"menuColor=0"}, {"menuColor=0" + menuColor}},
        {{"menuColor=6"}, {"menuColor=6" + menuColor}},
        {{"menuColor=Black"}, {"menuColor=Black" + menuColor}},
        {{"menuBackground=16"}, {"menuBackground=16" + colour}},
        {{"editorBorder=-1"}, {"editorBorder=-1" + colour}},
        {{"mouseXSensitivity=-10"}, {"mouseXSensitivity=-10" + sensitivity}},
        {{"mouseYSensitivity=100"}, {"mouseYSensitivity=100" + sensitivity}},
        {{"mouseXSensitivity=251"}, {"mouseXSensitivity=251" + sensitivity}},
        {{"mouseCheck=2"}, {"mouseCheck=2: allowed 0 or 1"}},
        {{"snowCheck=yes"}, {"snowCheck=yes: allowed 0 or 1"}},
        {{"keyRepeatRate=32"}, {"keyRepeatRate=32: allowed 0 to 31"}},
        {{"keyRepeatRate=$1F"}, {"keyRepeatRate=$1F: allowed 0 to 31"}},
        {{"keyRepeatRate= 3"}, {"keyRepeatRate= 3: allowed 0 to 31"}},
        {{"keyRepeatRate=99999999999"}, {"keyRepeatRate=99999999999: allowed 0 to 31"}},
        {{"keyRepeatDelay=4"}, {"keyRepeatDelay=4: allowed 0 to 3"}},
        {{"autoDetectRows=-0x1"}, {"autoDetectRows=-0x1: allowed 0 or 1"}},
        {{"directoryMask=ABCDEFGHIJKLM"}, {"directoryMask=ABCDEFGHIJKLM" + mask}},
        {{"directoryMask=*.* "}, {"directoryMask=*.* " + mask}},
        {{"directoryMask=\xC3\xA9.*"}, {"directoryMask=\xC3\xA9.*" + mask}},
        {{"directoryMask=a\tb"}, {"directoryMask=a\tb" + mask}},
        {{"monoDisplay=1"}, {"monoDisplay=1: follows videoMode, allowed 0 here (1 only with videoMode=0)"}},
        {{"monoDisplay=0", "videoMode=0"}, {"monoDisplay=0: follows videoMode, allowed 1 here (1 only with videoMode=0)"}},
        {{"monoDisplay=2"}, {"monoDisplay=2: allowed 0 or 1"}},
        {{"menuColor=3", "keyRepeatDelay=9"}, {"keyRepeatDelay=9: allowed 0 to 3"}},
        {{"x", "menuColor=3", "y=1"}, {"x: not a name=value assignment", "y=1" + unknown}},
    };
    for (const auto& c : cases) {
        TempDirectory dir;
        PutStartFiles();
        const Outcome set = ThroughSet(c.assignments);
        std::string refusals;
        for (const std::string& r : c.refusals) refusals += Refusal(r);
        // Refused arguments end with 2, whereas a failed update of the files ends with 1.
        EXPECT_EQ(2, set.code) << refusals;
        EXPECT_EQ(refusals, set.errors);
        EXPECT_EQ(Image, set.exe) << refusals;
        EXPECT_EQ(set.settings, StartSettings()) << refusals;
        EXPECT_EQ("", ScreenTextRows(TheScreen(), "\n")) << refusals;
    }
}


TEST(Show, ReadsBothFilesAndNamesWhatItCannotRead)
{
    const std::string exeHeader = "[ORV.EXE]" + LineEnd;
    const std::string settingsHeader = "[ORVINST.DAT]" + LineEnd;
    const std::string noExe = Refusal("ORV.EXE: No such file or directory");
    const std::string noSettings = Refusal("ORVINST.DAT: No such file or directory");
    const std::string noBlock = Refusal("ORV.EXE: no configuration block in its first 60000 bytes");
    const std::string cutOff = Refusal("ORV.EXE: its configuration block is cut off");
    // One byte short of the 32 that make a whole record.
    const Bytes shortSettings(DefaultSettings.begin(), DefaultSettings.end() - 1);
    const Bytes noMarker = Filler(70000);
    // The marker is 12 bytes long and must lie wholly in the first 60000. Here it starts at 59995
    // and crosses that limit, so it is not found. At 59988 it ends exactly on the limit and is
    // found, with its block entirely beyond; at 59970 the block itself crosses the limit, which
    // does no harm.
    const Bytes beyondTheWindow = Join({Filler(59995), Marker, Filler(100)});
    const Bytes pastTheWindow = Join({Filler(59970), Marker, DefaultBlock(1, 2), Filler(100)});
    const Bytes endingAtTheWindow = Join({Filler(59988), Marker, DefaultBlock(1, 2)});
    const Bytes cutByTheEnd = Join({Filler(10), Marker, Filler(33)});
    const struct {
        const char* what;
        // Null means that the file is not created.
        const Bytes* exe;
        const Bytes* settings;
        bool readOnly;
        // True as soon as one of the two files could be shown; the other then gives only its
        // error, with ORV.EXE's first when both fail.
        bool read;
        std::string text, errors;
    } cases[] = {
        {"both", &DefaultPatched, &DefaultSettings, false, true,
         exeHeader + DefaultLines + settingsHeader + DefaultLines, ""},
        {"both read-only", &DefaultPatched, &DefaultSettings, true, true,
         exeHeader + DefaultLines + settingsHeader + DefaultLines, ""},
        {"no ORV.EXE", nullptr, &DefaultSettings, false, true, settingsHeader + DefaultLines, noExe},
        {"no ORVINST.DAT", &DefaultPatched, nullptr, false, true, exeHeader + DefaultLines, noSettings},
        {"neither", nullptr, nullptr, false, false, "", noExe + noSettings},
        {"no marker", &noMarker, nullptr, false, false, "", noBlock + noSettings},
        {"a marker beyond the window", &beyondTheWindow, &DefaultSettings, false, true, settingsHeader + DefaultLines,
         noBlock},
        {"a block running past the window", &pastTheWindow, &DefaultSettings, false, true,
         exeHeader + DefaultLines + settingsHeader + DefaultLines, ""},
        {"a marker ending the window", &endingAtTheWindow, &DefaultSettings, false, true,
         exeHeader + DefaultLines + settingsHeader + DefaultLines, ""},
        {"a block cut by the end", &cutByTheEnd, &DefaultSettings, false, true, settingsHeader + DefaultLines, cutOff},
        {"a short ORVINST.DAT", &DefaultPatched, &shortSettings, false, true, exeHeader + DefaultLines,
         Refusal("ORVINST.DAT: holds no whole settings record (32 bytes)")},
    };
    for (const auto& c : cases) {
        TempDirectory dir;
        if (c.exe) WriteFile("ORV.EXE", *c.exe);
        if (c.settings) WriteFile("ORVINST.DAT", *c.settings);
        // Set only in a case that has both files, as both are made read-only here. Showing must
        // work without write access.
        if (c.readOnly) {
            MakeReadOnly("ORV.EXE");
            MakeReadOnly("ORVINST.DAT");
        }
        const Shown shown = RunShow(ShowSettings);
        EXPECT_EQ(c.read, shown.read) << c.what;
        EXPECT_EQ(c.text, shown.text) << c.what;
        EXPECT_EQ(c.errors, shown.errors) << c.what;
        if (c.exe) {
            // Showing must leave the file's bytes as they were.
            EXPECT_EQ(ReadFile("ORV.EXE"), *c.exe) << c.what;
        }
        if (c.settings) {
            EXPECT_EQ(ReadFile("ORVINST.DAT"), *c.settings) << c.what;
        }
    }
}

TEST(Show, AFileOfEitherKindByItsContent)
{
    Bytes maskLikeTheMarker = DefaultSettings;
    // Length 12 fills the mask's room, bytes 2 to 13, with the marker's characters. The file is
    // still 32 bytes long and must be shown as settings, so the marker alone does not make it an
    // executable.
    maskLikeTheMarker[1] = 12;
    std::copy(Marker.begin(), Marker.end(), maskLikeTheMarker.begin() + 2);
    // With one byte more than a record the file is no longer taken as settings; it is searched for
    // a marker and refused, not cut to 32 bytes.
    Bytes longSettings = Join({DefaultSettings, B("x")});
    const struct {
        const char* what;
        Bytes bytes;
        bool read;
        // The header names the kind of file recognised, not the name it was opened by, while
        // errors carry the given name.
        std::string text, errors;
    } cases[] = {
        {"a settings file", DefaultSettings, true, "[ORVINST.DAT]" + LineEnd + DefaultLines, ""},
        {"an executable", DefaultPatched, true, "[ORV.EXE]" + LineEnd + DefaultLines, ""},
        {"a settings file whose mask is the marker", maskLikeTheMarker, true,
         "[ORVINST.DAT]" + LineEnd + "videoMode=3" + LineEnd +
             "directoryMask=OrvConfigure" + LineEnd + DefaultLines.substr(DefaultLines.find("menuBackground")),
         ""},
        {"33 bytes", longSettings, false, "", Refusal("SOME.FILE: no configuration block in its first 60000 bytes")},
    };
    for (const auto& c : cases) {
        TempDirectory dir;
        WriteFile("SOME.FILE", c.bytes);
        const Shown shown = RunShow([](std::string& text) { return ShowFile("SOME.FILE", text); });
        EXPECT_EQ(c.read, shown.read) << c.what;
        EXPECT_EQ(c.text, shown.text) << c.what;
        EXPECT_EQ(c.errors, shown.errors) << c.what;
    }
    TempDirectory dir;
    const Shown missing = RunShow([](std::string& text) { return ShowFile("NONE.DAT", text); });
    EXPECT_FALSE(missing.read);
    EXPECT_EQ(Refusal("NONE.DAT: No such file or directory"), missing.errors);
}

// What only a damaged file holds is shown as it is stored.
TEST(Show, StoredBytesAsTheyAre)
{
    TempDirectory dir;
    Bytes damaged = DefaultSettings;
    damaged[0] = 9;                 // videoMode past ModeNames
    damaged[1] = 200;               // a length past the mask's room
    damaged[2] = 1;                 // a control byte, shown as its glyph
    // Sensitivities are signed bytes: 251 - 256 gives -5 and 128 - 256 gives -128. The latter is
    // outside what --set accepts, yet it is shown.
    damaged[25] = 251;              // -5 as the dialog stores it
    damaged[26] = 128;
    WriteFile("ORVINST.DAT", damaged);
    const Shown shown = RunShow([](std::string& text) { return ShowFile("ORVINST.DAT", text); });
    // No line end is required after the match, because the length of 200 makes the mask's unused
    // bytes appear after its first three characters.
    for (const char* line : {"videoMode=9", "directoryMask=\xE2\x98\xBA.*", "mouseXSensitivity=-5",
                             "mouseYSensitivity=-128"})
        EXPECT_NE(shown.text.find(LineEnd + line), std::string::npos) << line << "\n" << shown.text;
}

}  // namespace
