/*
 * Plays encoded frames into an in-memory libvterm terminal and compares what it then shows with a
 * Screen model. Play feeds the bytes in, the callbacks set up by the constructor record scrolling
 * and cursor properties in the struct, and ExpectShows reads the cells and the cursor back. When
 * the terminal shows only a part of the model, originX and originY must be set before the
 * comparison.
 */
#pragma once
// A terminal that frames are played into (libvterm), and what it shows
// checked against the model.
#include <vterm.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "cp437.h"
#include "erase_default.h"
#include "frame.h"
#include "screen.h"

// Swaps the red and blue bits: DOS colours keep blue in bit 0, ANSI numbers keep red there. DOS 1
// (blue) becomes 4 and DOS 6 (brown) becomes 3.
inline constexpr int ansiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A terminal that the frames are played into.
struct Emulator {
    VTerm* vt;
    VTermScreen* screen;
    int rows, columns;
    int scrolls = 0;
    bool cursorVisible = true;
    int cursorShape = 0;
    int originX = 0, originY = 0;  // the model cell expected at the top left
    bool eraseInDefault = false;   // erasing leaves the default background (no bce)
    std::string carry;

    Emulator(int columns = 80, int rows = 25, bool utf8 = true) : rows(rows), columns(columns)
    {
        vt = vterm_new(rows, columns);
        vterm_set_utf8(vt, utf8);
        screen = vterm_obtain_screen(vt);
        // libvterm keeps the pointer to this table, so it must outlive the constructor. The object
        // itself is the user pointer, so it has to stay at its address.
        static VTermScreenCallbacks callbacks{};
        callbacks.sb_pushline = [](int, const VTermScreenCell*, void* user) {
            ++static_cast<Emulator*>(user)->scrolls;
            return 1;
        };
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* e = static_cast<Emulator*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) e->cursorVisible = value->boolean;
            if (prop == VTERM_PROP_CURSORSHAPE) e->cursorShape = value->number;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }
    ~Emulator() { vterm_free(vt); }
    void Play(const std::string& bytes)
    {
        std::string played = eraseInDefault ? EraseInDefaultColours(bytes, carry) : bytes;
        vterm_input_write(vt, played.data(), played.size());
    }

    // Row and column count from 1 here, while libvterm and Cursor() count from 0.
    VTermScreenCell CellAt(int row, int column)
    {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
        return cell;
    }

    VTermPos Cursor()
    {
        VTermPos p;
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &p);
        return p;
    }

    // Every visible cell shows the model's glyph in the model's colours;
    // ownCursor: the cursor's cell in the look the program gives it.
    void ExpectShows(const Screen& model, bool ownCursor = false)
    {
        for (int y = 0; y < std::min(rows, ScreenRows); ++y)
            for (int x = 0; x < std::min(columns, ScreenColumns); ++x) {
                VTermScreenCell cell;
                vterm_screen_get_cell(screen, VTermPos{y, x}, &cell);
                Cell want = model.cells[originY + y][originX + x];
                if (ownCursor && originY + y + 1 == model.cursorY && originX + x + 1 == model.cursorX)
                    want.attr = OwnCursorLook(want.attr);
                // libvterm reports an erased cell as character 0, which looks the same as a
                // written space.
                char32_t glyph = cell.chars[0] ? cell.chars[0] : U' ';
                ASSERT_EQ(glyph, Cp437ToUnicode(want.ch)) << "row " << y + 1 << " column " << x + 1;
                // indexed.idx means something only for an indexed colour, so the kind is checked
                // before the number.
                ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg)) << y + 1 << "," << x + 1;
                ASSERT_EQ(cell.bg.indexed.idx, ansiOf[(want.attr >> 4) & 7]) << y + 1 << "," << x + 1;
                if (glyph == U' ') continue;  // a blank shows its background only
                int fg = want.attr & 15;
                ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
                // The upper eight colours keep the same swap above 8: DOS 14 becomes 8 + ansiOf[6]
                // = 11.
                ASSERT_EQ(cell.fg.indexed.idx, fg < 8 ? ansiOf[fg] : 8 + ansiOf[fg - 8]) << y + 1 << "," << x + 1;
                ASSERT_EQ(bool(cell.attrs.blink), bool(want.attr & 0x80)) << y + 1 << "," << x + 1;
            }
        VTermPos p = Cursor();
        // Bit 0x20 of cursorStart hides the cursor, and a hidden cursor may be left at another
        // position.
        if (!(model.cursorStart & 0x20)) {
            EXPECT_EQ(p.row, model.cursorY - originY - 1);
            EXPECT_EQ(p.col, model.cursorX - originX - 1);
        }
        EXPECT_EQ(0, scrolls);
    }
};

