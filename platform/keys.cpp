#include "keys.h"

#include <algorithm>

#include "cp437.h"

namespace {
// Scan codes of a key alone and with Shift, Ctrl or Alt held.
struct ExtendedCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

enum Named { Up, Down, Right, Left, Home, End, Ins, Del, PgUp, PgDn,
             F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };

constexpr ExtendedCodes namedCodes[] = {
    {72, 72, 141, 152},   // Up
    {80, 80, 145, 160},   // Down
    {77, 77, 116, 157},   // Right
    {75, 75, 115, 155},   // Left
    {71, 71, 119, 151},   // Home
    {79, 79, 117, 159},   // End
    {82, 82, 146, 162},   // Ins
    {83, 83, 147, 163},   // Del
    {73, 73, 132, 153},   // PgUp
    {81, 81, 118, 161},   // PgDn
    {59, 84, 94, 104}, {60, 85, 95, 105}, {61, 86, 96, 106}, {62, 87, 97, 107},
    {63, 88, 98, 108}, {64, 89, 99, 109}, {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},  // F11, F12
};

struct FinalKey {
    char final;
    Named key;
};

// CSI and SS3 end in the same letters for these keys.
constexpr FinalKey letterKeys[] = {
    {'A', Up}, {'B', Down}, {'C', Right}, {'D', Left}, {'H', Home}, {'F', End},
    {'P', F1}, {'Q', F2}, {'R', F3}, {'S', F4},
};

struct NumberKey {
    int number;
    Named key;
};

// CSI n ~ (xterm, VT220, rxvt and the Linux console).
constexpr NumberKey tildeKeys[] = {
    {1, Home}, {2, Ins}, {3, Del}, {4, End}, {5, PgUp}, {6, PgDn}, {7, Home}, {8, End},
    {11, F1}, {12, F2}, {13, F3}, {14, F4}, {15, F5},
    {17, F6}, {18, F7}, {19, F8}, {20, F9}, {21, F10}, {23, F11}, {24, F12},
};

// The Linux console's F1..F5: CSI [ A .. CSI [ E.
constexpr Named linuxFunctionKeys[] = {F1, F2, F3, F4, F5};

// The keypad in application mode, SS3 j .. SS3 y.
constexpr std::string_view keypadChars = "*+,-./0123456789";

// Alt + letter gives the letter key's scan code, Alt + digit 120..129
// (a console reports Alt with its key records).
constexpr std::uint8_t altLetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
constexpr std::uint8_t altDigitScan[10] = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

constexpr std::uint8_t ShiftTabScan = 15;
constexpr std::uint8_t CtrlAtScan = 3;
// Longer unfinished sequences are garbage, not keys.
constexpr std::size_t MaxSequence = 64;

enum Modifier { None = 0, Shift = 1, Alt = 2, Ctrl = 4 };

KeyDecoding Extended(std::uint8_t scan, std::size_t length) { return {KeyDecoding::Key, {KeyInput::Extended, scan}, length}; }
KeyDecoding Plain(std::uint8_t code, std::size_t length) { return {KeyDecoding::Key, {KeyInput::Key, code}, length}; }
KeyDecoding Dropped(std::size_t length) { return {KeyDecoding::Dropped, {}, length}; }
KeyDecoding Incomplete() { return {}; }

std::uint8_t CodeWith(const ExtendedCodes& c, int modifiers)
{
    return modifiers & Ctrl ? c.ctrl : modifiers & Alt ? c.alt : modifiers & Shift ? c.shift : c.plain;
}

KeyDecoding NamedKey(Named key, int modifiers, std::size_t length) { return Extended(CodeWith(namedCodes[key], modifiers), length); }

KeyDecoding ControlOrAscii(std::uint8_t b, KeySource source)
{
    switch (b) {
    case 0: return Extended(CtrlAtScan, 1);
    case 3: return {KeyDecoding::Key, {KeyInput::Break, 0}, 1};
    case 10: return Plain(13, 1);
    case 127: return Plain(8, 1);
    case 26:
        if (source == KeySource::Terminal) return {KeyDecoding::Suspend, {}, 1};
        break;
    default: break;
    }
    return Plain(b, 1);
}

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

KeyDecoding DecodeUtf8(std::string_view bytes, bool final)
{
    std::uint8_t lead = bytes[0];
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0) return Dropped(1);
    // The second byte's range also rules out overlong forms and surrogates.
    std::uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    std::uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return final ? Dropped(i) : Incomplete();
        std::uint8_t b = bytes[i];
        if (i == 1 ? b < low || b > high : !IsContinuation(b)) return Dropped(i);
        c = c << 6 | (b & 0x3F);
    }
    int code = UnicodeToCp437(c);
    return code < 0 ? Dropped(length) : Plain(std::uint8_t(code), length);
}

struct Parameters {
    int values[2] = {0, 0};
    int count = 0;
    bool valid = true;  // only digits and ';'
};

Parameters ParseParameters(std::string_view text)
{
    Parameters p;
    if (text.empty()) return p;
    p.count = 1;
    for (char c : text) {
        if (c == ';') {
            if (++p.count > 2) p.valid = false;
        } else if (c >= '0' && c <= '9') {
            if (!p.valid) continue;  // a third parameter has no room
            int& v = p.values[p.count - 1];
            if (v < 1000) v = v * 10 + (c - '0');
        } else {
            p.valid = false;
        }
    }
    return p;
}

// xterm sends 1 + (1 Shift, 2 Alt, 4 Ctrl) as the second parameter.
int ModifiersOf(const Parameters& p) { return p.count == 2 && p.values[1] > 1 ? (p.values[1] - 1) & 7 : None; }

KeyDecoding LetterKey(char final, int modifiers, std::size_t length)
{
    for (const FinalKey& k : letterKeys)
        if (k.final == final) return NamedKey(k.key, modifiers, length);
    return Dropped(length);
}

// A CSI or SS3 sequence after its two introducing bytes: parameter bytes,
// intermediate bytes, one final byte. A byte that cannot belong to it ends
// the sequence there, unread.
KeyDecoding DecodeSequence(std::string_view bytes, bool csi, bool final)
{
    std::size_t i = 2;
    if (csi && i < bytes.size() && bytes[i] == '[') {  // the Linux console's F1..F5
        if (i + 1 >= bytes.size()) return final ? Dropped(bytes.size()) : Incomplete();
        char f = bytes[i + 1];
        if (f >= 'A' && f <= 'E') return NamedKey(linuxFunctionKeys[f - 'A'], None, i + 2);
        return Dropped(f >= 0x40 && f <= 0x7E ? i + 2 : i + 1);
    }
    // Only the first MaxSequence bytes are looked at, so that the decision
    // is the same however the bytes arrive; a longer sequence is cut there
    // and its rest dropped as it comes.
    const std::size_t limit = std::min(bytes.size(), MaxSequence);
    std::size_t paramEnd = i;
    while (paramEnd < limit && bytes[paramEnd] >= 0x30 && bytes[paramEnd] <= 0x3F) ++paramEnd;
    std::size_t end = paramEnd;
    while (end < limit && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;
    if (end >= limit) {
        if (limit == MaxSequence) {
            KeyDecoding overlong = Dropped(MaxSequence);
            overlong.rest = end > paramEnd ? SequenceRest::Intermediates : SequenceRest::Parameters;
            return overlong;
        }
        return final ? Dropped(bytes.size()) : Incomplete();
    }
    char f = bytes[end];
    if (f < 0x40 || f > 0x7E) return Dropped(end);
    std::size_t length = end + 1;
    Parameters p = ParseParameters(bytes.substr(i, paramEnd - i));
    if (!p.valid || end != paramEnd) return Dropped(length);
    int modifiers = ModifiersOf(p);
    if (!csi) {
        if (f == 'M') return Plain(13, length);
        if (f >= 'j' && f <= 'y') return Plain(std::uint8_t(keypadChars[f - 'j']), length);
        return LetterKey(f, modifiers, length);
    }
    if (f == 'Z') return p.count == 0 ? Extended(ShiftTabScan, length) : Dropped(length);
    if (f == '~') {
        for (const NumberKey& k : tildeKeys)
            if (k.number == p.values[0]) return NamedKey(k.key, modifiers, length);
        return Dropped(length);
    }
    if (p.count > 0 && p.values[0] != 1) return Dropped(length);
    return LetterKey(f, modifiers, length);
}

// A terminal's answer that came too late to be told apart at start-up:
// ESC ] digits, printable text, BEL or ESC \. Never keys, so dropped whole;
// anything else is Esc and what follows.
KeyDecoding DecodeAnswer(std::string_view bytes, bool final, KeyDecoding loneEsc)
{
    const std::size_t limit = std::min(bytes.size(), MaxSequence);
    if (limit > 2 && (bytes[2] < '0' || bytes[2] > '9')) return loneEsc;
    for (std::size_t i = 2; i < limit; ++i) {
        if (bytes[i] == '\a') return Dropped(i + 1);
        if (bytes[i] == 0x1B) {
            if (i + 1 == bytes.size()) break;
            return bytes[i + 1] == '\\' ? Dropped(i + 2) : loneEsc;
        }
        if (bytes[i] < 0x20 || bytes[i] > 0x7E) return loneEsc;
    }
    return final || limit == MaxSequence ? loneEsc : Incomplete();
}

KeyDecoding DecodeEscape(std::string_view bytes, KeySource source, bool final)
{
    // tmux and screen hold a lone Esc and send it with the next key, so Esc
    // and a key at once are the two keys typed, never Alt with the key.
    constexpr KeyDecoding loneEsc{KeyDecoding::Key, {KeyInput::Key, 27}, 1};
    if (bytes.size() < 2) return final ? loneEsc : Incomplete();
    std::uint8_t second = bytes[1];
    if (second == '[') return DecodeSequence(bytes, true, final);
    if (second == 'O') {
        if (bytes.size() == 2 && source == KeySource::Terminal && final) return loneEsc;
        return DecodeSequence(bytes, false, final);
    }
    if (source == KeySource::Terminal && second == ']') return DecodeAnswer(bytes, final, loneEsc);
    if (source == KeySource::Terminal && second == '\t') return Extended(ShiftTabScan, 2);  // the Linux console's Shift-Tab
    return loneEsc;
}
}  // namespace

std::uint8_t ModifiedScan(std::uint8_t scan, int modifiers)
{
    for (const ExtendedCodes& c : namedCodes)
        if (c.plain == scan) return CodeWith(c, modifiers);
    return scan;
}

std::uint8_t AltScan(char c)
{
    if (c >= 'a' && c <= 'z') return altLetterScan[c - 'a'];
    if (c >= 'A' && c <= 'Z') return altLetterScan[c - 'A'];
    if (c >= '0' && c <= '9') return altDigitScan[c - '0'];
    return 0;
}

KeyDecoding DecodeKey(std::string_view bytes, KeySource source, bool final)
{
    if (bytes.empty()) return Incomplete();
    std::uint8_t b = bytes[0];
    if (b == 0x1B) return DecodeEscape(bytes, source, final);
    if (b < 0x80) return ControlOrAscii(b, source);
    return DecodeUtf8(bytes, final);
}

namespace {
// The rest of a sequence cut off for its length, as far as it has come:
// parameter bytes, intermediate bytes, the final byte. A byte that cannot
// belong to it ends it there, unread, as in a sequence of normal length.
void SkipSequenceRest(KeyDecoder& decoder)
{
    const std::string& p = decoder.pending;
    std::size_t i = 0;
    if (decoder.skipping == SequenceRest::Parameters) {
        while (i < p.size() && p[i] >= 0x30 && p[i] <= 0x3F) ++i;
        if (i < p.size()) decoder.skipping = SequenceRest::Intermediates;
    }
    if (decoder.skipping == SequenceRest::Intermediates) {
        while (i < p.size() && p[i] >= 0x20 && p[i] <= 0x2F) ++i;
        if (i < p.size()) {
            decoder.skipping = SequenceRest::None;
            if (p[i] >= 0x40 && p[i] <= 0x7E) ++i;
        }
    }
    decoder.pending.erase(0, i);
}
}  // namespace

void FeedKeyBytes(KeyDecoder& decoder, std::string_view bytes, std::int64_t nowMs)
{
    if (bytes.empty()) return;
    decoder.pending += bytes;
    decoder.lastByteMs = nowMs;
}

void EndKeyInput(KeyDecoder& decoder) { decoder.inputEnded = true; }

void UseEightBitCharset(KeyDecoder& decoder, const std::array<std::int16_t, 256>& byteOf)
{
    decoder.utf8 = false;
    decoder.eightBit.fill(-1);
    for (int b = 0; b < 256; ++b)
        if (byteOf[b] >= 0x80) decoder.eightBit[byteOf[b]] = std::int16_t(b);
}

namespace {
// A byte of an 8-bit character set: its character, where code page 437 has it.
KeyDecoding DecodeEightBit(const KeyDecoder& decoder)
{
    int code = decoder.eightBit[std::uint8_t(decoder.pending[0])];
    if (code < 0) return {KeyDecoding::Dropped, {}, 1};
    return {KeyDecoding::Key, {KeyInput::Key, std::uint8_t(code)}, 1};
}
}  // namespace

TakenKey TakeKey(KeyDecoder& decoder, std::int64_t nowMs)
{
    bool timed = decoder.source == KeySource::Terminal && !decoder.inputEnded;
    for (;;) {
        bool final = decoder.inputEnded || (timed && nowMs - decoder.lastByteMs >= decoder.escDelayMs);
        if (decoder.skipping != SequenceRest::None) {
            SkipSequenceRest(decoder);
            // A pause as long as the Esc delay ends the sequence too.
            if (final) decoder.skipping = SequenceRest::None;
            if (decoder.skipping != SequenceRest::None)
                return {TakenKey::None, {}, timed ? decoder.lastByteMs + decoder.escDelayMs : -1};
        }
        bool eightBit = !decoder.utf8 && !decoder.pending.empty() && std::uint8_t(decoder.pending[0]) >= 0x80;
        KeyDecoding d = eightBit ? DecodeEightBit(decoder) : DecodeKey(decoder.pending, decoder.source, final);
        decoder.pending.erase(0, d.length);
        switch (d.result) {
        case KeyDecoding::Key: return {TakenKey::Key, d.key, -1};
        case KeyDecoding::Suspend: return {TakenKey::Suspend, {}, -1};
        case KeyDecoding::Dropped:
            decoder.skipping = d.rest;
            continue;
        case KeyDecoding::Incomplete: break;
        }
        if (decoder.pending.empty() && decoder.inputEnded) return {TakenKey::Key, {KeyInput::EndOfInput, 0}, -1};
        bool waiting = timed && !decoder.pending.empty();
        return {TakenKey::None, {}, waiting ? decoder.lastByteMs + decoder.escDelayMs : -1};
    }
}
