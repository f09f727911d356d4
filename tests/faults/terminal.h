#pragma once
// orvinst in a pseudo-terminal for the fault tests: started at its menu or
// in a field, and what it must leave behind.
#include <string>

#include <sys/types.h>

#include "faults.h"
#include "pty_session.h"

constexpr int menuLastRow = 15;  // "Press Esc when finished"
constexpr int maskRow = 9;       // "Current mask: " in the first dialog window

// Starts the program of options in session and waits for the menu; false
// (with the reason added to why) when it does not come.
bool StartAtMenu(PtySession& session, const RunOptions& options, std::string& why);
// From the menu into the mask field of entry 2.
bool OpenMaskField(PtySession& session, std::string& why);

// From the menu: Esc, then N at the question, and the program ends; false
// (with the reason added to why) when it does not. The question may lie
// outside a small terminal; its field shows the cursor.
bool LeaveWithoutWriting(PtySession& session, std::string& why);

// What is not as the program found it: the terminal modes, a visible
// cursor, the default colours. Empty when all is restored.
std::string UnrestoredTerminal(const PtySession& session);

// The state letter of a process in /proc ('T' stopped), or 0.
char ProcessState(pid_t pid);
