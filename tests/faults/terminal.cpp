/*
 * Drives the installer through a session: keys go in, and the screen text or cursor that proves
 * the step arrived is awaited before the next one. A step that fails appends its reason and the
 * screen to why and gives false, so callers can chain start, field and leave.
 */
#include "tests/faults/terminal.h"

#include <fstream>
#include <sstream>

bool StartAtMenu(PtySession& session, const RunOptions& options, std::string& why)
{
    if (!StartSession(session, options, why)) return false;
    if (WaitForText(session, menuLastRow, "Press Esc when finished")) return true;
    why += "no menu:\n" + ScreenText(session);
    return false;
}

bool OpenMaskField(PtySession& session, std::string& why)
{
    SendKeys(session, "2");
    if (WaitForText(session, maskRow, "Current mask: ")) return true;
    why += "no mask field:\n" + ScreenText(session);
    return false;
}

bool LeaveWithoutWriting(PtySession& session, std::string& why)
{
    SendKeys(session, "\x1b");
    if (!WaitUntil(session, [&] { return session.cursor.visible; })) {
        why += "no question:\n" + ScreenText(session);
        return false;
    }
    SendKeys(session, "n");
    if (WaitForExit(session)) return true;
    why += "no end:\n" + ScreenText(session);
    return false;
}

std::string UnrestoredTerminal(const PtySession& session)
{
    std::string wrong;
    if (!SameModes(ModesNow(session), session.modesBefore)) wrong += "the terminal modes; ";
    if (!session.cursor.visible) wrong += "a visible cursor; ";
    if (!PenIsDefault(session)) wrong += "the default colours; ";
    return wrong;
}

char ProcessState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::stringstream text;
    text << in.rdbuf();
    const std::string stat = text.str();
    // The command name stands in parentheses and may hold spaces or a ')' itself, so the last ')'
    // ends it: in "7 (a) b) T 1" the letter two past it is T. A process that is gone leaves the
    // text empty, which gives 0.
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}
