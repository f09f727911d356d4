/*
 * Runs a program's flow in-process on scripted keys, with one global front end holding both the
 * script and the record of what happened. StartTestConsole replaces that object, so hooks must be
 * set after it; under RunOnTestConsole that means inside body. End throws ProgramExit, which
 * unwinds body and becomes the return value, while the log stays readable until the next start.
 */
#include "testfrontend.h"

#include <utility>

#include "screen.h"
#include "interrupts.h"

namespace {
struct ProgramExit {
    int code;
};

class TestFrontEnd : public FrontEnd {
public:
    std::string keys;
    std::size_t next = 0;
    TestConsoleLog log;
    bool sounding = false;
    std::function<void()> keyReadHook;
    std::function<void()> checkHook;

    KeyInput ReadKey() override
    {
        ++log.presents;
        if (keyReadHook) keyReadHook();
        if (next >= keys.size()) return {KeyInput::EndOfInput, 0};
        unsigned char c = static_cast<unsigned char>(keys[next++]);
        if (c == 3) return {KeyInput::Break, 0};
        ++log.keysRead;
        // A zero takes the byte after it as scan code, so "\0H" is one key and counts once in
        // keysRead; a zero that ends the script comes out as plain key 0.
        if (c == 0 && next < keys.size()) return {KeyInput::Extended, static_cast<unsigned char>(keys[next++])};
        return {KeyInput::Key, c};
    }
    void ToneOn(int hz) override
    {
        log.tones.push_back({hz, 0});
        sounding = true;
    }
    void ToneOff() override { sounding = false; }
    void Pause(int ms) override
    {
        ++log.presents;
        log.pauses.push_back(ms);
        // sounding implies ToneOn has pushed a record, so back() exists; pauses of 50 and 30
        // during one tone give it 80 ms.
        if (sounding) log.tones.back().ms += ms;
        CheckInterrupts();
    }
    // Signals act only where a test has caught them (InstallSignalHandlers).
    void CheckInterrupts() override
    {
        if (checkHook) checkHook();
        // While held, signals are not taken here, so a later check can still act on them.
        if (SignalsHeld()) return;
        // Signal 15 ends the run with code 143.
        if (int sig = TakeTerminateSignal()) End(128 + sig, {});
        if (TakeInterrupt()) BreakProgram();
    }
    void AwaitDevice(int, int) override { CheckInterrupts(); }
    [[noreturn]] void End(int code, std::string_view errorText) override
    {
        ++log.presents;
        log.errorText = errorText;
        throw ProgramExit{code};
    }
};

TestFrontEnd testFrontEnd;
}  // namespace

std::string ExtendedKey(unsigned char scan) { return std::string(1, '\0') + char(scan); }

void StartTestConsole(std::string_view keys)
{
    ResetScreen();
    ForgetNotedErrors();
    testFrontEnd = TestFrontEnd{};
    testFrontEnd.keys = keys;
    InstallFrontEnd(&testFrontEnd);
}

TestConsoleLog& TestLog() { return testFrontEnd.log; }

void SetKeyReadHook(std::function<void()> hook) { testFrontEnd.keyReadHook = std::move(hook); }

void SetInterruptCheckHook(std::function<void()> hook) { testFrontEnd.checkHook = std::move(hook); }

int RunOnTestConsole(std::string_view keys, const std::function<void()>& body)
{
    StartTestConsole(keys);
    try {
        body();
    } catch (const ProgramExit& e) {
        return e.code;
    }
    return -1;  // the flow returned without ending the program
}

std::string ScreenRowText(int row)
{
    std::string text;
    // Rows count from 1, the cells from 0.
    for (const Cell& c : TheScreen().cells[row - 1]) text += static_cast<char>(c.ch);
    return text;
}

std::string ScreenRowTrimmed(int row)
{
    std::string text = ScreenRowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
