// Any bytes as GLIM.KEY: the loader keeps the entry lines of the file in
// order, at most 100, and CodeString gives 1 to 3 bytes of each entry's codes.
#include <cstdint>
#include <string>
#include <vector>

#include "codetable.h"
#include "fuzzsupport.h"
#include "testfrontend.h"

namespace {
// The file's lines as a DOS text file has them: each ends at a CR, an LF
// right after it belongs to that end, a ^Z or the end of the data ends the
// file; only the first 80 characters of a line count.
std::vector<std::string> KeyFileLines(std::string_view data)
{
    data = data.substr(0, data.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t end = data.find('\r', at);
        if (end == std::string_view::npos) end = data.size();
        lines.emplace_back(data.substr(at, std::min<std::size_t>(end - at, KeyLineLength)));
        at = end + 1;
        if (at < data.size() && data[at] == '\n') ++at;
    }
    return lines;
}

bool IsEmptyEntry(const CodeEntry& e)
{
    return e.name.length == 0 && e.codes[0] == 0 && e.codes[1] == 0 && e.codes[2] == 0;
}

void ExpectCodeString(int n, const CodeEntry& e)
{
    std::string expected(1, static_cast<char>(e.codes[0] & 0xFF));
    for (int k = 1; k < 3 && e.codes[k] >= 0; ++k) expected += static_cast<char>(e.codes[k] & 0xFF);
    Expect(Text(CodeString(n)) == expected, "CodeString is code 1, then codes 2 and 3 up to the first negative one");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (EnterScratchDirectory(), true);
    (void)ready;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WriteWholeFile(std::string(KeyFileName), bytes);

    Expect(RunOnTestConsole("", LoadCodeTable) == -1, "loading a key file ends nothing");

    std::vector<std::string> entryLines;
    for (const std::string& line : KeyFileLines(bytes))
        if (IsCodeLine(line) && entryLines.size() < MaxCodeEntries) entryLines.push_back(line);
    Expect(codeTable.count == static_cast<int>(entryLines.size()), "every entry line and no other line is loaded, at most 100");

    for (int n = 1; n <= MaxCodeEntries; ++n) {
        const CodeEntry& e = codeTable.entries[n - 1];
        if (n <= codeTable.count) {
            const std::string& line = entryLines[n - 1];
            CodeEntry fromLine;
            Expect(ReadEntryLine(line, fromLine), "an entry line gives an entry");
            Expect(Text(e.name) == line.substr(0, 39), "the name is the first 39 characters");
            Expect(e.codes[0] >= 0, "code 1 of an entry is 0 or more");
            for (int k = 0; k < 3; ++k) {
                Expect(e.codes[k] == fromLine.codes[k], "the entry holds its own line's codes");
                Expect(e.codes[k] >= LetterCode, "a code is a number, NoCode or LetterCode");
            }
            Expect((e.codes[0] & 0xFF) == (ReadCodeNumber(line, 40) & 0xFF), "code 1 sends the low byte of the number at column 40");
        } else {
            Expect(IsEmptyEntry(e), "an entry above the count stays empty");
        }
        ExpectCodeString(n, e);
    }
    for (int n : {-1, 0, MaxCodeEntries + 1}) {
        const std::size_t length = Text(CodeString(n)).size();
        Expect(length >= 1 && length <= 3, "an entry number off the table still gives 1 to 3 bytes");
    }
    return 0;
}
