#include "termcaps.h"

TerminfoFacts XtermLikeFacts()
{
    TerminfoFacts f;
    f.known = true;
    f.bce = true;
    f.colours = 8;
    f.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    f.smacs = "\x1b(0";
    f.rmacs = "\x1b(B";
    f.bold = "\x1b[1m", f.smul = "\x1b[4m", f.blink = "\x1b[5m", f.rev = "\x1b[7m";
    f.cursorStyle = "\x1b[%p1%d q";
    f.cursorStyleReset = "\x1b[2 q";
    return f;
}

TerminalCaps CapsFor(const TerminfoFacts& terminfo, const LocaleCharset& charset)
{
    const TerminfoFacts& t = terminfo.known ? terminfo : XtermLikeFacts();
    TerminalCaps caps;
    caps.colour = HasColour(t);
    // Without colour every blank is written: reverse blanks cannot be erased.
    caps.eraseInColour = t.bce && caps.colour;
    caps.bold = !t.bold.empty();
    caps.underline = !t.smul.empty();
    caps.blink = !t.blink.empty();
    caps.reverse = !t.rev.empty();
    // A shape is set only where the entry says how to give the user's own
    // back: a reset of another kind may leave a cursor the user never had.
    caps.cursorStyles = !t.cursorStyle.empty() && !t.cursorStyleReset.empty();
    caps.cursorStyleReset = caps.cursorStyles ? t.cursorStyleReset : CapString();
    // A colour only once the terminal has reported its own (UseAnswers).
    caps.ownCursor = caps.colour;
    if (!charset.utf8) {
        bool lineDrawing = !t.smacs.empty() && !t.rmacs.empty();
        if (lineDrawing) {
            caps.lineDrawingSetup = t.enacs;
            caps.lineDrawingOn = t.smacs;
            caps.lineDrawingOff = t.rmacs;
        }
        caps.glyphs = EightBitGlyphs(charset, lineDrawing ? std::string_view(t.acsc) : std::string_view{});
    }
    return caps;
}

bool HasColour(const TerminfoFacts& terminfo) { return !terminfo.known || terminfo.colours >= 8; }

CapString WithoutPadding(std::string_view cap)
{
    char s[CapString::Capacity + 1];
    std::size_t length = 0;
    for (std::size_t i = 0; i < cap.size(); ++i) {
        if (cap[i] == '$' && i + 1 < cap.size() && cap[i + 1] == '<') {
            std::size_t end = cap.find('>', i);
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        if (length == sizeof s) return {};
        s[length++] = cap[i];
    }
    return std::string_view(s, length);
}
