#include <curses.h>
#include <term.h>

#include "capabilities.h"

namespace {
// tigetflag and tigetnum answer -1 or -2 for a capability the entry lacks.
bool Flag(const char* name) { return tigetflag(name) > 0; }

CapString String(const char* name)
{
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return WithoutPadding(s);
}
}  // namespace

TerminfoFacts ReadTerminfo(const char* term)
{
    TerminfoFacts f;
    int error = 0;
    // The descriptor only gives the size, which nothing here reads.
    if (term == nullptr || *term == 0 || setupterm(term, 1, &error) != OK) return f;
    f.known = true;
    f.bce = Flag("bce");
    f.colours = tigetnum("colors");
    f.acsc = String("acsc");
    f.enacs = String("enacs");
    f.smacs = String("smacs");
    f.rmacs = String("rmacs");
    f.bold = String("bold");
    f.smul = String("smul");
    f.blink = String("blink");
    f.rev = String("rev");
    f.cursorStyle = String("Ss");
    f.cursorStyleReset = String("Se");
    del_curterm(cur_term);
    return f;
}
