#pragma once
// orvinst run on a copy of the sample ORV.EXE whose configuration block is
// unlike the defaults, so that a patch shows in every byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "pty_session.h"
#include "terminal_bytes.h"
#include "work_dir.h"

inline const std::string marker = "OrvConfigure";
inline constexpr std::size_t blockSize = 34;

// The block after a first configuration with the built-in defaults; the
// bytes after the two sensitivities (offsets 26 and 28) are never written.
inline std::string DefaultBlock(char skipped) {
    std::string block = {3, 3, '*', '.', '*'};
    block += std::string(9, '\0');
    block += {0, 7, 0, 6, 0, 8, 2, 6, 11, 12};
    block += {1, 15, skipped, 20, skipped};
    block += {0, 0, 2, 1, 1};
    return block;
}

// The settings file with the defaults, the bytes after the mask left out
// (what is written there is not significant).
inline void ExpectDefaultSettings(const std::string& record) {
    ASSERT_EQ(32u, record.size());
    EXPECT_EQ(std::string({3, 3, '*', '.', '*'}), record.substr(0, 5));
    EXPECT_EQ(std::string({0, 7, 0, 6, 0, 8, 2, 6, 11, 12, 1, 15, 20, 0, 0,
                                              2, 1, 1}), record.substr(14));
}

class Orvinst : public testing::Test {
protected:
    void SetUp() override {
        CopyExample(dir, "ORV.EXE");
        // A block unlike the defaults, so that a patch shows in every byte.
        std::string exe = ReadFile(ExePath());
        blockAt = exe.find(marker);
        ASSERT_NE(blockAt, std::string::npos) << "the sample ORV.EXE holds no marker";
        blockAt += marker.size();
        ASSERT_LE(blockAt + blockSize, exe.size());
        exe.replace(blockAt, blockSize, std::string(blockSize, '\xAA'));
        WriteFile(ExePath(), exe);
        exeBefore = exe;
    }

    std::filesystem::path ExePath() const { return dir.path / "ORV.EXE"; }
    std::filesystem::path SettingsPath() const { return dir.path / "ORVINST.DAT"; }

    RunOptions Options() const { return ProgramIn(ORVINST_PATH, dir.path); }

    void ExpectPatched() const {
        std::string exe = ReadFile(ExePath());
        ASSERT_EQ(exe.size(), exeBefore.size());
        EXPECT_EQ(exe.substr(0, blockAt), exeBefore.substr(0, blockAt));
        EXPECT_EQ(exe.substr(blockAt, blockSize), DefaultBlock('\xAA'));
        EXPECT_EQ(exe.substr(blockAt + blockSize), exeBefore.substr(blockAt + blockSize));
        ExpectDefaultSettings(ReadFile(SettingsPath()));
    }

    void ExpectUntouched() const {
        EXPECT_EQ(exeBefore, ReadFile(ExePath()));
        EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
    }

    WorkDir dir;
    std::size_t blockAt = 0;
    std::string exeBefore;
};

class OrvinstInTerminal : public Orvinst {
protected:
    void StartAtMenu() { StartAtMenu(Options()); }
    void StartAtMenu(const RunOptions& options) {
        std::string error;
        ASSERT_TRUE(StartSession(session, options, error)) << error;
        ASSERT_TRUE(WaitForText(session, 15, "Press Esc when finished")) << ScreenText(session);
    }

    void ConfirmPrompt() {
        SendKeys(session, keyBytes::esc);
        ASSERT_TRUE(WaitForText(session, 8, "Configure ORV.EXE? (Y/N) Y")) << ScreenText(session);
    }

    // The question is gone and the program still runs, nothing written.
    void ExpectQuestionLeft() {
        ASSERT_TRUE(WaitUntil(session, [&] { return !RowContains(session, 8, "Configure ORV.EXE?"); }))
            << ScreenText(session);
        EXPECT_FALSE(session.exitStatus);
        ExpectUntouched();
    }

    // Modes as before the start, a visible cursor, the default colours.
    void ExpectTerminalRestored() {
        EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
        EXPECT_TRUE(ModesNow(session).c_lflag & ECHO);
        EXPECT_TRUE(ModesNow(session).c_lflag & ICANON);
        EXPECT_TRUE(session.cursor.visible);
        EXPECT_TRUE(PenIsDefault(session));
    }

    void ExpectCells(int row, int firstCol, std::string_view text, int fg, int bg) {
        EXPECT_EQ(text, RowText(session, row, firstCol, firstCol + Utf8Length(text) - 1))
            << "row " << row << "\n" << ScreenText(session);
        for (int col = firstCol; col < firstCol + Utf8Length(text); ++col) {
            CellView cell = CellAt(session, row, col);
            if (cell.text == " ") continue;
            EXPECT_EQ(fg, cell.fg) << "row " << row << " column " << col;
            EXPECT_EQ(bg, cell.bg) << "row " << row << " column " << col;
            EXPECT_FALSE(cell.blink) << "row " << row << " column " << col;
        }
    }

    static int Utf8Length(std::string_view text) {
        int n = 0;
        for (unsigned char c : text) n += (c & 0xC0) != 0x80;
        return n;
    }

    PtySession session;
};

