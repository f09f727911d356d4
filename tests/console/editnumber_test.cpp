/*
 * Checks how typed text becomes a number, first through the converter alone and then through the
 * number field driven by scripted keys. The field repeats its edit until the text converts,
 * beeping once per refusal, and then keeps the low 16 bits of the 32-bit result.
 */
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "fieldeditor.h"
#include "screen.h"
#include "testfrontend.h"

namespace {
using namespace TestKeys;

TEST(ConvertNumber, Grammar)
{
    // Leading blanks, one sign and a $ for hexadecimal are accepted in that order, and nothing may
    // follow the digits, not even a blank. Decimal digits are limited to 2147483647 whatever the
    // sign, so -2147483648 is refused. Hexadecimal may use all 32 bits, which makes $FFFFFFFF -1.
    const struct {
        const char* text;
        bool valid;
        std::int32_t value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"+7", true, 7},
        {"-5", true, -5},
        {"   12", true, 12},
        {" -3", true, -3},
        {"$F", true, 15},
        {"$f", true, 15},
        {"$7fFf", true, 32767},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1},
        {"$100000000", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"-$", false, 0},
        {"1x", false, 0},
        {"1 2", false, 0},
        {"12 ", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"$G", false, 0},
        {"0x10", false, 0},
        {"1$", false, 0},
        {"\t1", false, 0},
    };
    for (const auto& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(c.valid, ConvertNumber(c.text, value)) << '"' << c.text << '"';
        // The value is compared for valid text only; what a refusal leaves in it is not fixed
        // here.
        if (c.valid) {
            EXPECT_EQ(c.value, value) << '"' << c.text << '"';
        }
    }
}

struct NumberEdit {
    std::int16_t number = 0;
    std::uint8_t lastKey = 0;
    int exitCode = 0;
};

// The exit code is -1 when the edit came to its end and 255 when the keys ran out first.
NumberEdit RunNumber(int width, std::int16_t initial, const std::string& keys)
{
    NumberEdit e;
    e.number = initial;
    e.exitCode = RunOnTestConsole(keys, [&] {
        StartToolkit();
        MoveCursor(3, 2);
        EditNumber(width, e.lastKey, e.number);
    });
    return e;
}

TEST(EditNumber, StoresTheLowSixteenBits)
{
    // A field of width 2 offers 100 but edits only "10", so a bare Enter changes the number. Wide
    // values wrap: 70000 - 65536 is 4464, and -32769 + 65536 is 32767. Code 5 empties the field,
    // and an empty text is refused with a beep.
    const struct {
        int width;
        std::int16_t initial;
        std::string keys;
        std::int16_t number;
        int beeps;
    } cases[] = {
        {2, 100, Enter, 10, 0},
        {2, 15, "-5" + Enter, -5, 0},
        {2, 15, "$F" + Enter, 15, 0},
        {3, 15, " 5" + Enter, 5, 0},
        {2, 15, "1x" + Enter + "7" + Enter, 7, 1},
        {2, 15, ExtendedKey(5) + Enter + "3" + Enter, 3, 1},
        {12, 0, "70000" + Enter, 4464, 0},
        {12, 0, "-32769" + Enter, 32767, 0},
        {12, 0, "$FFFF" + Enter, -1, 0},
        {12, 0, "$12345678" + Enter, 0x5678, 0},
        {2, 20, Esc, 20, 0},
    };
    for (const auto& c : cases) {
        NumberEdit e = RunNumber(c.width, c.initial, c.keys);
        EXPECT_EQ(-1, e.exitCode) << c.keys;
        EXPECT_EQ(c.number, e.number) << c.keys;
        EXPECT_EQ(std::vector<ToneRecord>(c.beeps, ToneRecord{1500, 10}), TestLog().tones) << c.keys;
    }
}

TEST(EditNumber, ShowsTheNumberWholeAtTheSamePlace)
{
    RunNumber(2, -123, Esc);
    EXPECT_EQ("  -123", ScreenRowTrimmed(2));
}

TEST(EditNumber, InvalidTextShowsZeroAgain)
{
    NumberEdit e = RunNumber(2, 15, "1x" + Enter);
    EXPECT_EQ(255, e.exitCode);  // input ended while the field waits again
    EXPECT_EQ(0, e.number);
    EXPECT_EQ("  0", ScreenRowTrimmed(2));
    EXPECT_EQ((std::vector<ToneRecord>{{1500, 10}}), TestLog().tones);
}

TEST(EditNumber, LastKeyIsTheOneThatEndedTheValidEdit)
{
    // The first Esc ends an edit holding "x", which is refused, so its 27 must be replaced by the
    // Tab's 9.
    EXPECT_EQ(9, RunNumber(2, 15, "x" + Esc + "4\t").lastKey);
}

}  // namespace
