#include "termcaps.h"

namespace {
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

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
    // The Linux console sets its own shapes by CSI ? n c and takes
    // DECSCUSR for something else.
    caps.cursorStyles = !t.cursorStyle.empty() || std::string_view(t.cursorNormal).find("\x1b[?0c") == std::string_view::npos;
    // rxvt-unicode takes OSC 12 without saying so in its entry.
    caps.cursorColour = terminfo.known && caps.colour && (!t.cursorColour.empty() || t.xtermTitles || StartsWith(t.name, "rxvt-unicode"));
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
