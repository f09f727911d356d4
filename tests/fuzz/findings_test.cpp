// What the fuzzers found, each with the bytes that showed it.
#include <gtest/gtest.h>

#include <string>

#include "keys.h"

namespace {
// Takes every key of bytes fed through a pipe's decoder in pieces of piece bytes.
std::string KeysInPieces(std::string_view bytes, std::size_t piece)
{
    KeyDecoder decoder;
    decoder.source = KeySource::Plain;
    std::string keys;
    auto take = [&] {
        for (TakenKey t = TakeKey(decoder, 0); t.result == TakenKey::Key && t.key.kind != KeyInput::EndOfInput;
             t = TakeKey(decoder, 0))
            keys += t.key.kind == KeyInput::Extended ? std::string(1, '\0') + char(t.key.code) : std::string(1, char(t.key.code));
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        FeedKeyBytes(decoder, bytes.substr(at, piece), 0);
        take();
    }
    EndKeyInput(decoder);
    take();
    return keys;
}

std::string KeysOneByteAtATime(std::string_view bytes) { return KeysInPieces(bytes, 1); }

// A third parameter was stored past the two the decoder has room for.
TEST(KeyFindings, ASequenceWithMoreThanTwoParametersIsDroppedWhole)
{
    for (std::string_view bytes : {"\x1b[1;2;3199~", "\x1b[1;2;3H", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20A"}) {
        const KeyDecoding d = DecodeKey(bytes, KeySource::Terminal, false);
        EXPECT_EQ(KeyDecoding::Dropped, d.result) << bytes.substr(1);
        EXPECT_EQ(d.length, bytes.size()) << bytes.substr(1);
    }
    EXPECT_EQ("x", KeysOneByteAtATime("\x1b[1;2;3Hx"));
}

// A sequence longer than the decoder holds was cut off, and its rest was
// then read as typed characters when it came in pieces.
TEST(KeyFindings, AnOverlongSequenceInPiecesIsDroppedWhole)
{
    const std::string overlong = "\x1b[" + std::string(80, '9') + "~";
    EXPECT_EQ("a", KeysOneByteAtATime(overlong + "a"));
    EXPECT_EQ(std::string(1, '\0') + char(72), KeysOneByteAtATime(overlong + overlong + "\x1b[A"));
    // A byte that cannot belong to a sequence ends it and is read.
    EXPECT_EQ("\r", KeysOneByteAtATime("\x1b[" + std::string(70, ';') + "\r"));
    // The same keys whether the bytes come one by one or at once.
    for (const std::string& bytes : {"\x1b[" + std::string(76, '9') + ",9999~a", "\x1b[" + std::string(70, '0') + "1~b"})
        EXPECT_EQ(KeysOneByteAtATime(bytes), KeysInPieces(bytes, bytes.size())) << bytes.substr(1);
}

// Once the Esc delay has passed, the rest of a cut-off sequence is over:
// what the user types next is read.
TEST(KeyFindings, APauseEndsAnOverlongSequence)
{
    KeyDecoder decoder;
    FeedKeyBytes(decoder, "\x1b[" + std::string(80, '1'), 0);
    TakenKey t = TakeKey(decoder, 0);
    ASSERT_EQ(TakenKey::None, t.result);
    ASSERT_GE(t.decideAtMs, 0);
    EXPECT_EQ(TakenKey::None, TakeKey(decoder, t.decideAtMs).result);
    FeedKeyBytes(decoder, "5", t.decideAtMs + 100);
    t = TakeKey(decoder, t.decideAtMs + 100);
    ASSERT_EQ(TakenKey::Key, t.result);
    EXPECT_EQ('5', t.key.code);
}
}  // namespace
