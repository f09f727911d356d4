#include "installer/commands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files.h"
#include "frontend.h"
#include "mainflow.h"
#include "patcher.h"
#include "plain.h"
#include "plaintext.h"
#include "screen.h"
#include "settings.h"
#include "settingtext.h"
#include "stdoutput.h"
#include "system.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

enum class Kind { Executable, Settings };

void NoteNoSettings(std::string_view name, std::string_view why)
{
    NoteError(ProgramName() + ": " + std::string(name) + ": " + std::string(why) + "\n");
}

// The bytes the patch searches, and a block after a marker at their end,
// read without opening the file for writing; false, with the failure on
// standard error, when the file cannot be read.
bool ReadStart(std::string_view name, Bytes& bytes)
{
    bytes.resize(PatchWindow + ConfigBlockSize);
    RecordFile f;
    OpenRecordFileForReading(f, name, 1);
    const int count = ReadBytes(f, bytes.data(), static_cast<int>(bytes.size()));
    const bool read = LastResult() == 0;
    if (!read) ReportFailure();
    if (f.fd >= 0) CloseFile(f);
    LastResult();
    bytes.resize(read ? std::size_t(count) : 0);
    return read;
}

// The settings in bytes read as kind; false, with why, when they hold none.
bool Decode(Kind kind, const Bytes& bytes, ConfigRecord& c, std::string& why)
{
    const int count = static_cast<int>(bytes.size());
    if (kind == Kind::Settings) {
        SettingsRecord r;
        if (bytes.size() < sizeof r) {
            why = "holds no whole settings record (32 bytes)";
            return false;
        }
        std::memcpy(&r, bytes.data(), sizeof r);
        c = ConfigFromSettings(r);
        return true;
    }
    const int start = FindConfigBlock(bytes.data(), count);
    if (start < 0) {
        why = FindMarker(bytes.data(), std::min(count, PatchWindow)) < 0
                  ? "no configuration block in its first 60000 bytes"
                  : "its configuration block is cut off";
        return false;
    }
    c = ReadBlock(bytes.data() + start);
    return true;
}

bool Show(std::string_view name, Kind kind, const Bytes& bytes, std::string& text)
{
    ConfigRecord c;
    std::string why;
    if (!Decode(kind, bytes, c, why)) {
        NoteNoSettings(name, why);
        return false;
    }
    text += kind == Kind::Executable ? "[ORV.EXE]" : "[ORVINST.DAT]";
    text += PlainLineEnd;
    text += SettingLines(c, PlainLineEnd);
    return true;
}

bool ShowNamed(std::string_view name, Kind kind, std::string& text)
{
    Bytes bytes;
    return ReadStart(name, bytes) && Show(name, kind, bytes, text);
}

[[noreturn]] void EndWithUsageError(std::string_view what)
{
    NoteError(ProgramName() + ": " + std::string(what) + " (see --help)\n");
    EndProgram(2);
}
}  // namespace

bool ShowSettings(std::string& text)
{
    const bool executable = ShowNamed("ORV.EXE", Kind::Executable, text);
    const bool settings = ShowNamed("ORVINST.DAT", Kind::Settings, text);
    return executable || settings;
}

bool ShowFile(std::string_view name, std::string& text)
{
    Bytes bytes;
    if (!ReadStart(name, bytes)) return false;
    // A block and its marker take 46 bytes: no 32-byte file is an executable.
    return Show(name, bytes.size() == sizeof(SettingsRecord) ? Kind::Settings : Kind::Executable, bytes, text);
}

int SetSettings(const std::vector<std::string_view>& assignments)
{
    ConfigRecord config;
    LoadSettings(config);
    const std::vector<std::string> refusals = ApplySettings(config, assignments);
    for (const std::string& r : refusals) NoteError(ProgramName() + ": " + r + "\n");
    if (!refusals.empty()) return 2;
    return WriteConfiguration(config) ? 0 : 1;
}

void RunSettingsCommand(int argc, char** argv)
{
    if (argc < 2) return;
    const std::string_view command = argv[1];
    constexpr std::string_view showFile = "--show=";
    const bool show = command == "--show" || command.substr(0, showFile.size()) == showFile;
    if (!show && command != "--set") return;
    StartPlainConsole();
    std::string text;
    int code;
    if (!show) {
        code = SetSettings(std::vector<std::string_view>(argv + 2, argv + argc));
        // The outcome goes out as lines of text; the plain end then has no
        // screen left to show.
        text = ScreenTextRows(TheScreen(), PlainLineEnd);
        ClearWindow();
    } else if (argc > 2) {
        EndWithUsageError("--show takes no other argument");
    } else if (command == "--show") {
        code = ShowSettings(text) ? 0 : 1;
    } else {
        const std::string_view name = command.substr(showFile.size());
        if (name.empty()) EndWithUsageError("--show= needs a file name");
        code = ShowFile(name, text) ? 0 : 1;
    }
    StandardOutput& out = StartStandardOutput();
    WriteText(out, text);
    if (out.failure != 0) {
        NoteError(OutputFailureLine(out.failure));
        code = code == 0 ? 1 : code;
    }
    EndProgram(code);
}
