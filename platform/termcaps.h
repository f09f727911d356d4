#pragma once
// What a terminal can show, as the frame encoder needs it. The host part
// reads the facts from the terminal's terminfo entry and the locale; the
// record is made from them here, so tests can drive it with facts of
// their own.
#include <array>
#include <cstdint>
#include <string_view>

#include "cp437.h"

// A terminfo string kept in place, so that the records stay plain and
// cheap to copy; a longer one is taken as missing, never cut short.
struct CapString {
    static constexpr std::size_t Capacity = 127;
    char bytes[Capacity] = {};
    std::uint8_t length = 0;

    constexpr CapString() = default;
    constexpr CapString(std::string_view s)
    {
        if (s.size() > Capacity) return;
        for (char c : s) bytes[length++] = c;
    }
    constexpr CapString(const char* s) : CapString(std::string_view(s)) {}
    constexpr operator std::string_view() const { return {bytes, length}; }
    constexpr bool empty() const { return length == 0; }
    constexpr void clear() { length = 0; }
    friend constexpr bool operator==(const CapString& a, std::string_view b) { return std::string_view(a) == b; }
};

struct TerminalCaps {
    bool eraseInColour = true;  // erasing fills in the current background (bce)
    bool colour = true;         // 8 colours or more; else attributes as the monochrome adapter showed them
    // Without colour: the attributes the terminal has.
    bool bold = true, underline = true, blink = true, reverse = true;
    // Cursor shapes by DECSCUSR, given back with the entry's own string (Se).
    bool cursorStyles = true;
    CapString cursorStyleReset = "\x1b[2 q";
    // The cursor colour by OSC 12, given back as the terminal reported it.
    bool cursorColour = false;
    CapString cursorColourReset;
    // Where the terminal reported no cursor colour, the cursor's cell is
    // drawn reversed by the program, the terminal's own cursor hidden: on
    // colours of its own that cursor may not show at all, and one given a
    // colour may hide its character (urxvt, also under tmux).
    bool ownCursor = false;
    // The line-drawing set: made ready once, switched on and off (enacs, smacs, rmacs).
    CapString lineDrawingSetup, lineDrawingOn, lineDrawingOff;
    GlyphTable glyphs = Utf8Glyphs();
};

// What a terminfo entry says, its strings without padding; known is false
// when the terminal type has no entry.
struct TerminfoFacts {
    bool known = false;
    bool bce = false;
    int colours = -1;
    CapString acsc, enacs, smacs, rmacs;
    CapString bold, smul, blink, rev;
    CapString cursorStyle, cursorStyleReset;  // Ss, Se
};

// The locale's character set: UTF-8, or for each code-page-437 byte the
// byte of that set that shows the same character (-1: none).
struct LocaleCharset {
    bool utf8 = true;
    std::array<std::int16_t, 256> byteOf{};
};

// A terminal type without an entry: today's xterm-like stream.
TerminfoFacts XtermLikeFacts();
TerminalCaps CapsFor(const TerminfoFacts& terminfo, const LocaleCharset& charset);
// Colours where the entry has 8 or more, and where there is no entry.
bool HasColour(const TerminfoFacts& terminfo);

// A terminfo string without its padding ("$<2>"): nothing here waits.
CapString WithoutPadding(std::string_view cap);

// The glyphs for a terminal that is not in UTF-8: the locale's own
// characters, lines and corners from the line-drawing set where acsc has
// them (double lines as single ones), a close ASCII form for the rest.
// Never a byte 0x80-0x9F, which an 8-bit terminal takes as a control.
GlyphTable EightBitGlyphs(const LocaleCharset& charset, std::string_view acsc);
