/*
 * Reads the key file into codeTable and turns its entries into printer bytes. LoadCodeTable passes
 * each line to ReadEntryLine, which picks up to three codes from column 40 on, and CodeString
 * later builds the bytes from the stored codes. Columns and entry numbers count from 1, so each
 * access subtracts one.
 */
#include "codetable.h"

#include "files.h"
#include "screen.h"
#include "search.h"
#include "system.h"

CodeTable codeTable;

namespace {
constexpr int codeColumn = 40;
constexpr int maxDigits = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field starting at a byte above '@' is a letter field.
bool IsLetterField(std::string_view line, int column)
{
    // The line must reach column; ReadEntryLine checks its length before each call.
    return static_cast<unsigned char>(line[column - 1]) >= 65;
}

// A five-digit number above 32767 keeps its low 15 bits: its low byte goes
// to the printer and its entry stays an entry.
std::int16_t StoredCode(int value) { return value < 0 ? static_cast<std::int16_t>(value) : value & 0x7FFF; }

void ReadEntries(TextFile& keyFile)
{
    // Stops at 100 entries or at the end of the file. A line that is no entry takes no slot, so
    // entry numbers count entry lines and not file lines.
    while (codeTable.count < MaxCodeEntries) {
        bool atEnd = AtTextEnd(keyFile);
        CheckResult("LoadCodeTable");
        if (atEnd) break;
        std::string line = ReadTextLine(keyFile, KeyLineLength);
        CheckResult("LoadCodeTable");
        CodeEntry entry;
        if (ReadEntryLine(line, entry)) codeTable.entries[codeTable.count++] = entry;
    }
}
}  // namespace

bool IsCodeLine(std::string_view line)
{
    return static_cast<int>(line.size()) >= codeColumn && IsDigit(line[codeColumn - 1]);
}

int ReadCodeNumber(std::string_view line, int column)
{
    int value = 0, digits = 0;
    // Digits after the fifth are passed over without being added: 1234567 gives 12345, and value
    // cannot overflow.
    for (int at = column; at >= 1 && at <= static_cast<int>(line.size()) && IsDigit(line[at - 1]); ++at)
        if (digits < maxDigits) value = value * 10 + (line[at - 1] - '0'), ++digits;
    return digits == 0 ? NoCode : value;
}

int NumberTextLength(int value)
{
    int length = value < 0 ? 2 : 1;
    // One more character for each division by ten: 27 gives 2, and -1 gives 2 with its sign.
    for (long rest = value < 0 ? -long(value) : value; rest >= 10; rest /= 10) ++length;
    return length < maxDigits ? length : maxDigits;
}

bool ReadEntryLine(std::string_view line, CodeEntry& entry)
{
    const int length = static_cast<int>(line.size());
    if (length < codeColumn) return false;
    int code1 = ReadCodeNumber(line, codeColumn);
    if (code1 < 0) return false;
    entry = CodeEntry{};
    Assign(entry.name, line.substr(0, codeColumn - 1));
    entry.codes[0] = StoredCode(code1);

    // Each field starts one separator after the text of the value just read.
    int p = codeColumn + NumberTextLength(code1) + 1;
    // With 27 in column 40, p is 40 + 2 + 1 = 43. A shorter line has no second code; codes[2] then
    // stays 0, but CodeString stops at the negative codes[1] before reaching it.
    if (length < p) {
        entry.codes[1] = NoCode;
        return true;
    }
    // A letter field counts as one character wide, the text length of 1: a letter in column 43
    // puts the third field at column 45.
    int v = 1;
    if (IsLetterField(line, p))
        entry.codes[1] = LetterCode;
    else
        entry.codes[1] = StoredCode(v = ReadCodeNumber(line, p));
    p += NumberTextLength(v) + 1;
    if (length < p)
        entry.codes[2] = NoCode;
    else if (IsLetterField(line, p))
        entry.codes[2] = LetterCode;
    else
        entry.codes[2] = StoredCode(ReadCodeNumber(line, p));
    return true;
}

ShortString<5> CodeString(int n)
{
    // An n outside 1 to 100 reads this zeroed entry, and like an unused slot it gives three zero
    // bytes.
    static const CodeEntry never;
    const CodeEntry& entry = n >= 1 && n <= MaxCodeEntries ? codeTable.entries[n - 1] : never;
    // Only the low byte is sent: 40000 is stored as 7232, and both have the low byte 64.
    std::string bytes(1, static_cast<char>(entry.codes[0] & 0xFF));
    for (int k = 1; k < 3 && entry.codes[k] >= 0; ++k) bytes += static_cast<char>(entry.codes[k] & 0xFF);
    return MakeShortString<5>(bytes);
}

void LoadCodeTable()
{
    // Emptied first, so that each early return below leaves an empty table and not the last one.
    codeTable = CodeTable{};
    std::string path = SearchFile(KeyFileName, EnvValue("PATH"));
    if (path.empty()) return;
    TextFile keyFile;
    OpenTextFile(keyFile, FullPath(path));
    if (LastResult() != 0) {
        SetForeground(12);  // LightRed, kept for the rest of the run
        MoveCursor(1, 22);
        ClearToLineEnd();
        WriteText("Print-code Data File: ");
        WriteText(KeyFileName);
        WriteText(" not found... Retry");
        NextKey();
        return;
    }
    ReadEntries(keyFile);
    CloseTextFile(keyFile);
    CheckResult("LoadCodeTable");
}
