// orvinst in a real tmux, which holds a lone Esc for 500 ms and sends it
// with the next key.
#include <gtest/gtest.h>

#include <string>

#include "orvinst_fixture.h"
#include "pty_session.h"
#include "terminal_bytes.h"

namespace {
TEST_F(OrvinstInTerminal, EscThenNThroughARealTmuxLeavesTheFilesAlone) {
    RunOptions options = ProgramIn(TMUX_PATH, dir.path);
    options.args = {"-L", "orv", "-f", "/dev/null", "new-session", ORVINST_PATH};
    options.rows = 26;  // the program's 25 rows and tmux's status line
    options.env = {"TMUX_TMPDIR=" + dir.path.string()};
    options.unset = {"TMUX"};
    std::string error;
    ASSERT_TRUE(StartSession(session, options, error)) << error;
    ASSERT_TRUE(WaitForText(session, 15, "Press Esc when finished")) << ScreenText(session);
    ConfirmPrompt();
    // Typed one after the other; tmux holds the Esc and passes the two on together.
    SendKeys(session, keyBytes::esc);
    SendKeys(session, "n");
    ExpectQuestionLeft();
    ASSERT_TRUE(WaitForText(session, 15, "Press Esc when finished")) << ScreenText(session);
    ConfirmPrompt();
    SendKeys(session, "n");
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    ExpectUntouched();
}
}  // namespace
