#pragma once
// The plain front end: keys from an input stream as bytes, the screen's
// text on the output at the end of the run.
#include <string>
#include <string_view>

#include "frontend.h"
#include "keys.h"

// The line end of the screen text: LF on POSIX, CR LF on Windows.
extern const std::string_view PlainLineEnd;

class PlainFrontEnd final : public FrontEnd {
public:
    explicit PlainFrontEnd(int inFd = 0, int outFd = 1, int errFd = 2);
    // Whether the input is a terminal (a console). Its keys are then read
    // as the terminal front end reads them, one by one as typed and never
    // echoed, from the first key awaited on (a program that awaits none
    // leaves the terminal to whoever else reads it, as a pager does), and
    // every end gives the terminal back.
    bool KeyboardIsTerminal();
    KeyInput ReadKey() override;
    void ToneOn(int) override {}
    void ToneOff() override {}
    void Pause(int ms) override;
    void CheckInterrupts() override;
    void AwaitDevice(int fd, int timeoutMs) override;
    [[noreturn]] void End(int code, std::string_view errorText) override;

private:
    void ActOnSignals();
    void TakeKeyboard();
    void GiveKeyboardBack();
    // The screen text, then errorText; false when the text was lost on its
    // way to standard output, which is then said on standard error.
    bool ShowScreen(std::string_view errorText);

    int inFd, outFd, errFd;
    KeyDecoder decoder;
    bool keyboardIsTerminal = false, keyboardTaken = false;
};
