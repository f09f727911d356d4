#pragma once
// The terminal front end: the model shown live on a terminal in raw mode,
// keys read from it.
#include <termios.h>

#include <cstdint>
#include <string>

#include "frame.h"
#include "frontend.h"
#include "keys.h"

struct TerminalSetup {
    int inFd = 0, outFd = 1, errFd = 2;
    int escDelayMs = 30;        // a lone Esc is decided after this
    TerminalCaps caps;          // what the terminal can show
    LocaleCharset charset;      // what its keyboard sends
};

// ESCDELAY from the environment; the capabilities from TERM's terminfo
// entry and the locale.
TerminalSetup TerminalSetupFromEnvironment();

class TerminalFrontEnd final : public FrontEnd {
public:
    explicit TerminalFrontEnd(const TerminalSetup& setup);
    // Raw mode on; false when the input is no terminal after all.
    bool Start();
    KeyInput ReadKey() override;
    void ToneOn(int hz) override;
    void ToneOff() override;
    void Pause(int ms) override;
    void CheckInterrupts() override;
    void AwaitDevice(int fd, int timeoutMs) override;
    [[noreturn]] void End(int code, std::string_view errorText) override;

private:
    void Present();
    bool ActOnSignals();
    void ReadAvailable();
    void BreakOnTypedCtrlC();
    void AskTheTerminal();
    void EnterRaw();
    void LeaveRaw(std::string bytes);
    void Suspend();
    void Redraw();
    void ArmRestore();
    [[noreturn]] void Finish(int code, std::string_view errorText, int signal);

    TerminalSetup setup;
    termios saved{};
    TerminalView view;
    KeyDecoder decoder;
    std::string bell;          // goes out with the next frame
    bool sounding = false;
    std::string armedRestore;  // what a crash would send
    std::int64_t lastInputLook = 0;  // when a console write last looked for Ctrl-C
};
