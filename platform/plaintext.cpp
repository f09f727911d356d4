/*
 * Turns a screen's cells into lines of text without trailing blanks; both public functions share
 * one loop and differ only in whether empty rows are kept.
 */
#include "plaintext.h"

#include "cp437.h"

namespace {
std::string ScreenText(const Screen& screen, std::string_view lineEnd, bool emptyRowsBetween)
{
    std::string text, pendingRows;
    for (const auto& row : screen.cells) {
        int end = ScreenColumns;
        while (end > 0 && Cp437ToUnicode(row[end - 1].ch) == U' ') --end;
        if (end == 0) {
            if (emptyRowsBetween) pendingRows += lineEnd;  // kept only if a row with text follows
            continue;
        }
        // With text in rows 0 and 3 only, two line ends wait here; empty rows above the first text
        // are kept, those below the last never added.
        text += pendingRows;
        pendingRows.clear();
        for (int x = 0; x < end; ++x) text += Cp437Utf8(row[x].ch);
        text += lineEnd;
    }
    return text;
}
}  // namespace

std::string PlainScreenText(const Screen& screen, std::string_view lineEnd) { return ScreenText(screen, lineEnd, true); }

std::string ScreenTextRows(const Screen& screen, std::string_view lineEnd) { return ScreenText(screen, lineEnd, false); }
