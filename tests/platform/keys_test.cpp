// Terminal bytes -> DOS keys, for the key sequences of the usual terminal
// families (xterm in both cursor modes, VT220, the Linux console, rxvt).
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "keys.h"

namespace {
// The keys as NextKey would hand them out: an extended key is 0 and its
// scan code; "^C" stands for Ctrl-Break, "^Z" for a suspend.
std::string Decode(std::string_view bytes, KeySource source, const std::array<std::int16_t, 256>* eightBit = nullptr)
{
    KeyDecoder decoder;
    decoder.source = source;
    if (eightBit) UseEightBitCharset(decoder, *eightBit);
    FeedKeyBytes(decoder, bytes, 0);
    // With the input ended, a pending Esc or half a sequence is decided without waiting, so the
    // clock can stay at 0 for the whole run.
    EndKeyInput(decoder);
    std::string keys;
    for (;;) {
        TakenKey k = TakeKey(decoder, 0);
        if (k.result == TakenKey::Suspend) {
            keys += "^Z";
            continue;
        }
        EXPECT_EQ(TakenKey::Key, k.result);
        switch (k.key.kind) {
        case KeyInput::EndOfInput: return keys;
        case KeyInput::Break: keys += "^C"; break;
        // An extended key adds its 0 here and then falls through to add the scan code.
        case KeyInput::Extended: keys += '\0'; [[fallthrough]];
        case KeyInput::Key: keys += char(k.key.code); break;
        }
    }
}

// An extended key as Decode spells it: X(72) is the two bytes 0 and 72. The 0 is built by count
// because the literal "\0" would convert to an empty string.
std::string X(int scan) { return std::string(1, '\0') + char(scan); }

struct Case {
    const char* name;
    // These are std::string and not char pointers because some cases contain 0 bytes.
    std::string bytes;
    std::string keys;
};

// Literals are split where a hex escape would swallow the next character: "\x1b" "1" is Esc and
// the digit 1. In the modified keys the number after the semicolon is xterm's modifier, 2 for
// Shift, 3 for Alt and 5 for Ctrl, so ESC [1;5A is Ctrl-Up, scan code 141. Broken UTF-8 loses only
// its own bytes; the b after a stray 0xC3 survives.
const Case terminalCases[] = {
    {"printable", "aZ~ 9", "aZ~ 9"},
    {"enter", "\r\n", "\r\r"},
    {"backspace", std::string("\x7f\x08", 2), "\b\b"},
    {"tab", "\t", "\t"},
    {"ctrl-c", "a\x03", "a^C"},
    {"ctrl-z", "\x1a", "^Z"},
    {"ctrl-@", std::string(1, '\0'), X(3)},
    {"other control", "\x01\x13", "\x01\x13"},
    {"xterm arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", X(72) + X(80) + X(75) + X(77)},
    {"xterm app arrows", "\x1bOA\x1bOB\x1bOD\x1bOC", X(72) + X(80) + X(75) + X(77)},
    {"xterm home end", "\x1b[H\x1b[F\x1bOH\x1bOF", X(71) + X(79) + X(71) + X(79)},
    {"vt220 home end", "\x1b[1~\x1b[4~", X(71) + X(79)},
    {"rxvt home end", "\x1b[7~\x1b[8~", X(71) + X(79)},
    {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", X(82) + X(83) + X(73) + X(81)},
    {"xterm f1-f4", "\x1bOP\x1bOQ\x1bOR\x1bOS", X(59) + X(60) + X(61) + X(62)},
    {"rxvt f1-f5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", X(59) + X(60) + X(61) + X(62) + X(63)},
    {"f6-f10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", X(64) + X(65) + X(66) + X(67) + X(68)},
    {"linux f1-f5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", X(59) + X(60) + X(61) + X(62) + X(63)},
    {"shift-tab", "\x1b[Z", X(15)},
    {"linux shift-tab", "\x1b\t", X(15)},
    {"modified keys", "\x1b[1;5A\x1b[15;2~\x1b[1;3P\x1b[3;5~", X(141) + X(88) + X(104) + X(147)},
    // tmux and screen send a held Esc together with the next key.
    {"esc then a letter or digit", "\x1bn\x1bN\x1b" "1\x1b" "0", "\x1bn\x1bN\x1b" "1\x1b" "0"},
    {"esc before a sequence", "\x1b\x1b[A", "\x1b" + X(72)},
    {"esc then a character", "\x1b\xc3\xa9", "\x1b\x82"},
    {"utf-8", "\xc3\xbc\xc3\xa9\xe2\x95\x94", "\x81\x82\xc9"},
    {"utf-8 without a cp437 byte", "a\xe2\x82\xac" "b", "ab"},
    {"broken utf-8", "\x80" "a\xc3" "b\xed\xa0\x80" "c", "abc"},
    {"unknown csi dropped whole", "\x1b[99~x\x1b[200~\x1b[?1;2c\x1b[I\x1b[1;5xy", "xy"},
    {"unknown ss3 dropped", "\x1bOzq", "q"},
    {"keypad", "\x1bOM\x1bOp\x1bOk", "\r0+"},
    {"a control byte breaks a sequence", "\x1b[1\x03", "^C"},
    {"lone esc at the end", "a\x1b", "a\x1b"},
    {"esc esc", "\x1b\x1b", "\x1b\x1b"},
    {"esc then punctuation", "\x1b.", "\x1b."},
    {"unfinished sequence at the end", "\x1b[1;", ""},
    // A terminal's answer to the start-up question, come too late.
    {"late answers dropped whole", "\x1b]12;rgb:0000/0000/0000\aq\x1b]11;#fff\x1b\\r", "qr"},
    {"esc ] and no answer", "\x1b]a\x1b]", "\x1b]a\x1b]"},
    {"an answer broken by a control byte", "\x1b]12;x\ry", "\x1b]12;x\ry"},
};

TEST(KeyDecoder, TerminalSequences)
{
    for (const Case& c : terminalCases) EXPECT_EQ(c.keys, Decode(c.bytes, KeySource::Terminal)) << c.name;
}

// The same bytes can differ by source. Plain input gives 0x1A as key 26 instead of a suspend, and
// an ESC O cut off by the end of input gives nothing.
TEST(KeyDecoder, PlainInputHasNoAltAndNoSuspend)
{
    const Case cases[] = {
        {"esc then a letter", "\x1bY", "\x1bY"},
        {"esc then esc", "\x1b\x1b[A", "\x1b" + X(72)},
        {"sequences still decode", "\x1b[A\x1bOP\x1b[[A", X(72) + X(59) + X(59)},
        {"ctrl-z is a key", "\x1a", "\x1a"},
        {"esc at the end", "\x1b", "\x1b"},
        {"esc O at the end", "\x1bO", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.keys, Decode(c.bytes, KeySource::Plain)) << c.name;
}

TEST(KeyDecoder, EveryByteGivesAValidKeyOrNothing)
{
    for (int b = 0; b < 256; ++b) {
        KeyDecoding d = DecodeKey(std::string(1, char(b)), KeySource::Terminal, true);
        // Each byte has to be consumed even when it gives no key, as with a lone UTF-8 lead byte.
        // A length of 0 would leave a caller stuck on the same byte.
        EXPECT_EQ(1u, d.length) << b;
        if (d.result == KeyDecoding::Key && d.key.kind == KeyInput::Key) {
            // Byte 0 meets this rule by arriving as an extended key with code 3, as the "ctrl-@"
            // case shows.
            EXPECT_NE(d.key.code, 0) << b;
        }
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay)
{
    KeyDecoder d;
    // The Esc arrives at 100, so it is decided at 100 + 30 = 130. The limit is inclusive: 129
    // still waits, 130 gives the key.
    d.escDelayMs = 30;
    FeedKeyBytes(d, "\x1b", 100);
    TakenKey k = TakeKey(d, 100);
    EXPECT_EQ(TakenKey::None, k.result);
    EXPECT_EQ(130, k.decideAtMs);
    EXPECT_EQ(TakenKey::None, TakeKey(d, 129).result);
    k = TakeKey(d, 130);
    ASSERT_EQ(TakenKey::Key, k.result);
    EXPECT_EQ(27, k.key.code);
    EXPECT_EQ(-1, TakeKey(d, 200).decideAtMs);  // nothing left: wait for bytes
}

TEST(KeyDecoder, BytesWithinTheDelayCompleteTheSequence)
{
    struct Case {
        const char* rest;
        KeyInput::Kind kind;
        int code;
    } cases[] = {{"[A", KeyInput::Extended, 72}, {"OP", KeyInput::Extended, 59}};
    for (const Case& c : cases) {
        // escDelayMs keeps its default here, which must be longer than 10 ms for the None below.
        // The next test also needs it to be at most 40 ms, so a new default has to stay between
        // the two.
        KeyDecoder d;
        FeedKeyBytes(d, "\x1b", 0);
        EXPECT_EQ(TakenKey::None, TakeKey(d, 10).result);
        // The rest completes the sequence, so the key comes out at once and no separate Esc is
        // given before it.
        FeedKeyBytes(d, c.rest, 20);
        TakenKey k = TakeKey(d, 20);
        ASSERT_EQ(TakenKey::Key, k.result) << c.rest;
        EXPECT_EQ(c.kind, k.key.kind) << c.rest;
        EXPECT_EQ(c.code, k.key.code) << c.rest;
    }
}

TEST(KeyDecoder, EscAndALetterAtOnceAreTwoKeys)
{
    // "Esc, N" through tmux: one read holds both; "Esc, O" is no SS3 once
    // nothing follows within the delay.
    for (std::string_view second : {"N", "O"}) {
        KeyDecoder d;
        FeedKeyBytes(d, "\x1b" + std::string(second), 0);
        // For "N" the two keys need no delay. "\x1bO" could still become an SS3 sequence, so it is
        // split only because 40 ms have passed since it was fed.
        TakenKey k = TakeKey(d, 40);
        ASSERT_EQ(TakenKey::Key, k.result) << second;
        EXPECT_EQ(KeyInput::Key, k.key.kind);
        EXPECT_EQ(27, k.key.code);
        // Once the Esc is taken, the second character must come out at the same time without a
        // wait of its own.
        k = TakeKey(d, 40);
        ASSERT_EQ(TakenKey::Key, k.result) << second;
        EXPECT_EQ(KeyInput::Key, k.key.kind);
        EXPECT_EQ(k.key.code, second[0]);
    }
}

// A terminal in Latin-1 sends é as the one byte 0xE9.
TEST(KeyDecoder, AnEightBitCharsetGivesItsCharacters)
{
    // The index is the CP437 byte and the value is the byte the terminal sends for it, with -1 for
    // none. So 0xE9 from the terminal is looked up to give key 0x82.
    std::array<std::int16_t, 256> latin1;
    latin1.fill(-1);
    for (int b = 0x20; b < 0x7F; ++b) latin1[b] = std::int16_t(b);
    latin1[0x82] = 0xE9, latin1[0xAF] = 0xBB, latin1[0xE1] = 0xDF;  // é » ß
    // 0x80 and 0xFF are in no entry of the table and are dropped, while the escape sequence
    // between them and the letters still decodes.
    EXPECT_EQ("a\x82\xaf\xe1" + X(72) + "z", Decode("a\xe9\xbb\xdf\x1b[A\x80\xffz", KeySource::Terminal, &latin1));
    EXPECT_EQ("\x82", Decode("\xc3\xa9", KeySource::Terminal));  // UTF-8 otherwise
}

TEST(KeyDecoder, PlainInputWaitsForBytesNotTime)
{
    KeyDecoder d;
    d.source = KeySource::Plain;
    FeedKeyBytes(d, "\x1b", 0);
    // Even a very late call leaves the Esc undecided, and decideAtMs stays -1 because no moment
    // would settle it. Only the q that follows does.
    EXPECT_EQ(TakenKey::None, TakeKey(d, 100000).result);
    EXPECT_EQ(-1, TakeKey(d, 100000).decideAtMs);
    FeedKeyBytes(d, "q", 0);
    EXPECT_EQ(27, TakeKey(d, 0).key.code);
    EXPECT_EQ('q', TakeKey(d, 0).key.code);
}

TEST(KeyDecoder, AnyByteStreamGivesOnlyWholeKeys)
{
    std::mt19937 random(11);
    // Half of the bytes come from this string of sequence openers, parameters, final letters and
    // UTF-8 pieces, since purely random bytes would seldom form a sequence.
    const std::string likely = "\x1b[O;~0123456789ABCDHFPZ[\x03\x1a\xc3\xe2\x95\x80";
    KeyDecoder d;
    std::int64_t now = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string chunk;
        for (int n = int(random() % 6); n > 0; --n)
            chunk += random() % 2 ? likely[random() % likely.size()] : char(random());
        // Steps of 0 to 39 ms let a pending Esc be completed in some rounds and run out of time in
        // others.
        now += random() % 40;
        FeedKeyBytes(d, chunk, now);
        // Takes keys until nothing more can be decided, so what remains in pending below is only
        // an unfinished sequence.
        for (TakenKey k = TakeKey(d, now); k.result != TakenKey::None; k = TakeKey(d, now)) {
            // A key 0 would read as the start of an extended key.
            if (k.result == TakenKey::Key && (k.key.kind == KeyInput::Key || k.key.kind == KeyInput::Extended)) {
                ASSERT_NE(k.key.code, 0);
            }
        }
        ASSERT_LT(d.pending.size(), 80u);
    }
}

TEST(KeyDecoder, EndlessSequenceIsDroppedNotBuffered)
{
    KeyDecoder d;
    FeedKeyBytes(d, "\x1b[" + std::string(100, '1'), 0);
    // A single call has to throw the overlong sequence away: 102 bytes went in, and fewer than 64
    // may remain although no final letter ever came.
    TakeKey(d, 0);
    EXPECT_LT(d.pending.size(), 64u);
}
}  // namespace
