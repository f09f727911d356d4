// The installer's save held against terminating signals, on the test
// front end with the POSIX host's signal handlers.
#include <gtest/gtest.h>

#include <csignal>

#include "fixtures.h"
#include "mainflow.h"
#include "screen.h"
#include "signals.h"
#include "testfrontend.h"

namespace {
using namespace TestKeys;

// A terminating signal that comes once ORV.EXE is written, before the
// settings are saved, takes effect after the save: the two files agree,
// and the run ends with 128 + the signal.
TEST(InstallerSignals, ASignalBetweenThePatchAndTheSaveWaitsForTheSave)
{
    for (int sig : {SIGTERM, SIGHUP}) {
        TempDirectory inner;
        WriteFile("ORV.EXE", Image);
        bool raised = false;
        const int code = RunOnTestConsole(Esc + "Y", [&] {
            InstallSignalHandlers(false);
            SetInterruptCheckHook([&] {
                if (!raised && ScreenRowTrimmed(10).ends_with("ORV.EXE  updated")) raised = raise(sig) == 0;
            });
            RunInstaller();
        });
        signal(sig, SIG_DFL);
        EXPECT_TRUE(raised) << sig;
        EXPECT_EQ(code, 128 + sig);
        EXPECT_EQ(DefaultPatched, ReadFile("ORV.EXE")) << sig;
        EXPECT_EQ(DefaultSettings, ReadFile("ORVINST.DAT")) << sig;
    }
}
}  // namespace
