#pragma once
// The seam between the console model and what shows it: the terminal, the
// plain front end (standard input and output) or a test's script.
#include <cstdint>
#include <string_view>

struct KeyInput {
    enum Kind { Key, Extended, Break, EndOfInput } kind = Key;
    std::uint8_t code = 0;  // the character, or the scan code of an extended key
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Blocks until a key, Ctrl-Break or the end of input. The model is
    // presented first: the program is about to wait.
    virtual KeyInput ReadKey() = 0;
    virtual void ToneOn(int hz) = 0;
    virtual void ToneOff() = 0;
    // Presents the model, then waits.
    virtual void Pause(int ms) = 0;
    // Called at every console write: a Ctrl-Break or a terminating signal
    // that arrived meanwhile takes effect here.
    virtual void CheckInterrupts() = 0;
    // A wait on a device (the printer): presents the model, then waits until
    // fd takes bytes (fd < 0: only the time), timeoutMs passes (< 0: no
    // limit) or something else happened. Ctrl-Break and terminating signals
    // end the program here, so no device can hold it beyond the user's reach.
    virtual void AwaitDevice(int fd, int timeoutMs) = 0;
    // Shows the final model, restores what was changed, writes errorText
    // (if any) to standard error and ends with code.
    [[noreturn]] virtual void End(int code, std::string_view errorText) = 0;
};

// Terminal when standard input and output are terminals and TERM is usable,
// else plain.
void StartConsole();
// The plain front end whatever standard input and output are, for a run
// that reads no key.
void StartPlainConsole();
// The front end in force; tests install their own.
FrontEnd& CurrentFrontEnd();
void InstallFrontEnd(FrontEnd* frontEnd);

// Shows the final console, restores the terminal, ends with code.
[[noreturn]] void EndProgram(int code);
// "Runtime error NNN at location." on standard error, exit code = code.
[[noreturn]] void RuntimeError(int code, std::string_view location);

// Ctrl-Break: "^C" at the cursor, exit code 255.
[[noreturn]] void BreakProgram();

// A line for standard error, written when the program ends, after the
// screen has been given back, so that it never lands inside it.
void NoteError(std::string_view line);
// Drops the lines noted and not yet written: a run on the test console
// starts without those of the run before it.
void ForgetNotedErrors();
