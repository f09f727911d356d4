#pragma once
// The print-code key file "GLIM.KEY" and the table of its entry lines.
#include <cstdint>
#include <string_view>

#include "shortstring.h"

constexpr std::int16_t NoCode = -1;      // field missing or without a digit
constexpr std::int16_t LetterCode = -2;  // field starting above '@'
constexpr int MaxCodeEntries = 100;
constexpr int KeyLineLength = 80;        // characters of a key-file line read
constexpr std::string_view KeyFileName = "GLIM.KEY";

struct CodeEntry {
    ShortString<39> name;
    std::int16_t codes[3] = {0, 0, 0};   // codes 1..3
};

struct CodeTable {
    std::int16_t count = 0;
    CodeEntry entries[MaxCodeEntries];   // entries 1..100
};

extern CodeTable codeTable;

// Finds "GLIM.KEY" here or along PATH and reads its entry lines into
// codeTable; the table stays empty when the file is missing or cannot be
// opened (then after a message on row 22 and a key).
void LoadCodeTable();

// The entry an entry line gives; false for any other line.
bool ReadEntryLine(std::string_view line, CodeEntry& entry);

// The run of digits at column (from 1): the value of its first five digits,
// or NoCode when there is no digit.
int ReadCodeNumber(std::string_view line, int column);

// Characters of value in decimal, a minus sign included, at most 5.
int NumberTextLength(int value);

// The printer bytes of entry n: code 1, then codes 2 and 3 up to the first
// negative one.
ShortString<5> CodeString(int n);

// A line of at least 40 characters with a digit in column 40.
bool IsCodeLine(std::string_view line);
