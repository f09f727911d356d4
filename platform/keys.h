#pragma once
// Terminal bytes -> DOS keys. Pure: the decoder works on the bytes it is
// given and on the time the caller tells it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend.h"

// The terminal knows Ctrl-Z as suspend and decides a lone Esc by time; the
// plain front end has no timing, so Esc followed by anything but '[' or 'O'
// is a lone Esc there. On both, Esc and a key at once are two keys.
enum class KeySource { Terminal, Plain };

// Where a sequence too long to hold was cut off; its rest is still to come.
enum class SequenceRest { None, Parameters, Intermediates };

struct KeyDecoding {
    enum Result { Key, Suspend, Dropped, Incomplete } result = Incomplete;
    KeyInput key;            // for Key: a key, an extended key or Break
    std::size_t length = 0;  // bytes taken from the front of the input
    SequenceRest rest = SequenceRest::None;  // for Dropped: a sequence cut off for its length
};

// The key at the front of bytes. final: no more bytes follow soon (the Esc
// delay has passed, or the input has ended), so an unfinished sequence is
// decided now: a lone Esc, or dropped.
KeyDecoding DecodeKey(std::string_view bytes, KeySource source, bool final);

// The extended code of the named key (cursor, editing and function keys)
// whose plain code is scan, with Shift (1), Alt (2) or Ctrl (4) held;
// scan itself for any other key.
std::uint8_t ModifiedScan(std::uint8_t scan, int modifiers);
// Alt with a letter or a digit: its extended code; 0 for anything else.
std::uint8_t AltScan(char c);

struct KeyDecoder {
    KeySource source = KeySource::Terminal;
    int escDelayMs = 30;
    std::string pending;          // bytes not yet decoded
    std::int64_t lastByteMs = 0;  // when the last bytes came
    bool inputEnded = false;
    SequenceRest skipping = SequenceRest::None;  // dropping the rest of a cut-off sequence
    // A terminal in an 8-bit character set: for each byte from 0x80 the
    // code-page-437 byte of its character, -1 where there is none. Unset
    // (utf8): the upper bytes are UTF-8.
    bool utf8 = true;
    std::array<std::int16_t, 256> eightBit{};
};

struct TakenKey {
    enum Result { Key, Suspend, None } result = None;
    KeyInput key;  // for Key; EndOfInput once the input has ended and all is taken
    // For None: the time at which an unfinished sequence is decided, or -1
    // when only more bytes can decide.
    std::int64_t decideAtMs = -1;
};

void FeedKeyBytes(KeyDecoder& decoder, std::string_view bytes, std::int64_t nowMs);
void EndKeyInput(KeyDecoder& decoder);
// The terminal's keyboard sends an 8-bit character set; byteOf gives for
// each code-page-437 byte the byte of that set showing it (-1: none).
void UseEightBitCharset(KeyDecoder& decoder, const std::array<std::int16_t, 256>& byteOf);
TakenKey TakeKey(KeyDecoder& decoder, std::int64_t nowMs);
