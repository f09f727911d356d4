#pragma once
// The test front end: keys from a script, everything else recorded.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend.h"

struct ToneRecord {
    int hz;
    int ms;   // the pauses while it sounded
    bool operator==(const ToneRecord&) const = default;
};

struct TestConsoleLog {
    std::vector<ToneRecord> tones;
    std::vector<int> pauses;       // every Pause, in milliseconds
    int keysRead = 0;              // DOS keys handed out
    int presents = 0;              // times the model would have been shown
    std::string errorText;         // what End wrote to standard error
};

// Keys are given as NextKey returns them: an extended key is 0 and its scan
// code ("\0H" is Up). A byte 3 is Ctrl-Break. After the last key the input
// is at its end.
std::string ExtendedKey(unsigned char scan);
namespace TestKeys {
inline const std::string Up = std::string(1, '\0') + char(72);
inline const std::string Down = std::string(1, '\0') + char(80);
inline const std::string Left = std::string(1, '\0') + char(75);
inline const std::string Right = std::string(1, '\0') + char(77);
inline const std::string Home = std::string(1, '\0') + char(71);
inline const std::string End = std::string(1, '\0') + char(79);
inline const std::string Ins = std::string(1, '\0') + char(82);
inline const std::string Del = std::string(1, '\0') + char(83);
inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Break = "\x03";
}  // namespace TestKeys

// Resets the console model and installs the test front end with the keys.
void StartTestConsole(std::string_view keys);
TestConsoleLog& TestLog();
// Called before each key is handed out, with the model as the program left
// it, for tests that check the screen at every wait; cleared by
// StartTestConsole.
void SetKeyReadHook(std::function<void()> hook);

// Called at each Pause, for tests of what happens while the program waits.
void SetPauseHook(std::function<void()> hook);

// Runs body (a program's main flow) on the test front end until it ends;
// returns its exit code.
int RunOnTestConsole(std::string_view keys, const std::function<void()>& body);

// Row of the screen (1..25) as its code-page-437 bytes, trailing blanks kept.
std::string ScreenRowText(int row);
// Row with trailing blanks removed.
std::string ScreenRowTrimmed(int row);
