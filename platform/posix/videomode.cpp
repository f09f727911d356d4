#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "capabilities.h"
#include "system.h"
#include "videomode.h"

namespace {
// No colour without a terminal type, on a dumb one, and where terminfo
// says fewer than 8; a type without an entry is taken as xterm-like.
bool WithoutColour(const std::string& type)
{
    return type.empty() || type == "dumb" || !HasColour(ReadTerminfo(type.c_str()));
}

// Standard output, input, error, then the controlling terminal; -1 when
// none of them is a terminal. opened tells whether the caller must close it.
int FindTerminal(bool& opened)
{
    opened = false;
    for (int fd : {1, 0, 2})
        if (isatty(fd)) return fd;
    int fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (isatty(fd)) return opened = true, fd;
    close(fd);
    return -1;
}
}  // namespace

void GetVideoMode(int& mode, int& columns)
{
    bool opened;
    int fd = FindTerminal(opened);
    if (fd < 0) {
        mode = 3;
        columns = ColumnsWithoutConsole();
        return;
    }
    winsize size{};
    columns = ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : ColumnsWithoutConsole();
    if (opened) close(fd);
    mode = WithoutColour(EnvValue("TERM")) ? 7 : columns <= 40 ? 1 : 3;
}
