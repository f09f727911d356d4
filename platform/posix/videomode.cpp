#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "system.h"
#include "videomode.h"

namespace {
// Terminal types known to show no colour: the DEC terminals without it and
// terminfo's monochrome variants ("-m", "-mono").
constexpr std::string_view monoTypes[] = {"dumb", "vt52", "vt100", "vt102", "vt220", "vt320", "vt420"};
constexpr std::string_view monoSuffixes[] = {"-m", "-mono"};

bool WithoutColour(std::string_view type)
{
    std::string_view base = type.substr(0, type.find('-'));
    for (std::string_view mono : monoTypes)
        if (base == mono) return true;
    for (std::string_view suffix : monoSuffixes)
        if (type.size() > suffix.size() && type.ends_with(suffix)) return true;
    return type.empty();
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
