/*
 * Tells a terminal's answers from typed keys and turns a reported cursor colour into capabilities.
 * SortAnswers scans at an ESC and then takes an answer whole, passes a single byte to the keys, or
 * stops at a sequence still incomplete. It keeps nothing between calls, so each call needs the
 * bytes from the beginning. UseAnswers then applies the result to the caps.
 */
#include "termanswers.h"

namespace {
constexpr char Esc = '\x1b', Bel = '\a';
// Longer strings are no answer to these questions.
constexpr std::size_t MaxAnswer = 64;

// Cut means that the bytes ran out inside what may still become an answer.
enum class Found { Answer, Cut, None };

struct Scan {
    Found found = Found::None;
    std::size_t length = 0;
};

bool Printable(char c) { return c >= 0x20 && c <= 0x7E; }

// ESC ] text (BEL | ESC \) at s[i], text printable.
Scan OperatingSystemString(std::string_view s, std::size_t i)
{
    for (std::size_t j = i + 2; j < s.size() && j - i <= MaxAnswer; ++j) {
        if (s[j] == Bel) return {Found::Answer, j + 1 - i};
        if (s[j] == Esc) {
            if (j + 1 == s.size()) return {Found::Cut, 0};
            return s[j + 1] == '\\' ? Scan{Found::Answer, j + 2 - i} : Scan{};
        }
        if (!Printable(s[j])) return {};
    }
    // Running out of bytes within the limit means more may come; past 64 bytes without an end, the
    // text is given up as an answer.
    return {s.size() - i <= MaxAnswer ? Found::Cut : Found::None, 0};
}

// ESC [ ? digits and ';' c at s[i].
Scan DeviceAttributes(std::string_view s, std::size_t i)
{
    for (std::size_t j = i + 3; j < s.size() && j - i <= MaxAnswer; ++j) {
        if (s[j] == 'c') return {Found::Answer, j + 1 - i};
        if (s[j] != ';' && (s[j] < '0' || s[j] > '9')) return {};
    }
    return {s.size() - i <= MaxAnswer ? Found::Cut : Found::None, 0};
}

// A colour as terminals name one (rgb:ffff/ffff/ffff, #fff, a word): it
// goes back to the terminal, so nothing else may pass.
bool ColourName(std::string_view name)
{
    if (name.empty()) return false;
    for (char c : name) {
        bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && c != ':' && c != '/' && c != '#' && c != '.') return false;
    }
    return true;
}

void TakeColour(TerminalAnswers& answers, std::string_view answer)
{
    constexpr std::string_view start = "\x1b]12;";
    if (answer.substr(0, start.size()) != start) return;
    // For ESC ]12;#fff BEL, 10 bytes long, taking off 5 for the start and 1 for BEL leaves the 4
    // of #fff; the other terminator takes 2.
    std::string_view terminator = answer.back() == Bel ? answer.substr(answer.size() - 1) : answer.substr(answer.size() - 2);
    std::string_view name = answer.substr(start.size(), answer.size() - start.size() - terminator.size());
    if (!ColourName(name)) return;
    answers.cursorColour = name;
    answers.terminator = terminator;
}
}  // namespace

TerminalAnswers SortAnswers(std::string_view bytes, bool final)
{
    TerminalAnswers answers;
    std::size_t i = 0;
    while (i < bytes.size()) {
        Scan scan;
        if (bytes[i] == Esc) {
            if (i + 1 == bytes.size()) scan.found = Found::Cut;
            else if (bytes[i + 1] == ']') scan = OperatingSystemString(bytes, i);
            else if (bytes[i + 1] == '[' && i + 2 == bytes.size()) scan.found = Found::Cut;
            else if (bytes[i + 1] == '[' && bytes[i + 2] == '?') scan = DeviceAttributes(bytes, i);
        }
        // Once the last answer is in, what follows goes to the keys whole.
        if (scan.found == Found::Cut && !final && !answers.complete) break;
        if (scan.found != Found::Answer) {
            // Only one byte moves on, so an answer that begins right after a stray ESC is still
            // found.
            answers.keys += bytes[i++];
            continue;
        }
        std::string_view answer = bytes.substr(i, scan.length);
        // A colour answer ends in BEL or a backslash, so a final c can only be the device
        // attributes.
        if (answer.back() == 'c') answers.complete = true;
        else TakeColour(answers, answer);
        i += scan.length;
    }
    return answers;
}

CapString CursorColourRestore(const TerminalAnswers& answers)
{
    std::string s = "\x1b]12;";
    s += std::string_view(answers.cursorColour);
    s += std::string_view(answers.terminator);
    return CapString(std::string_view(s));
}

void UseAnswers(TerminalCaps& caps, const TerminalAnswers& answers)
{
    // Without colour or a reported cursor colour the caps stay as they were, ownCursor included.
    if (!caps.colour || answers.cursorColour.empty()) return;
    caps.cursorColour = true;
    caps.cursorColourReset = CursorColourRestore(answers);
    caps.ownCursor = false;
}
