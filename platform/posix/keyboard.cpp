#include "keyboard.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {
constexpr int DefaultEscDelayMs = 30;
constexpr int MaxEscDelayMs = 30000;
}  // namespace

termios RawKeyboardModes(const termios& saved, bool keepSignals)
{
    termios raw = saved;
    raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
    if (keepSignals) raw.c_lflag |= saved.c_lflag & ISIG;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

void SetTerminalModes(int fd, const termios& modes)
{
    while (tcsetattr(fd, TCSADRAIN, &modes) < 0 && errno == EINTR) {
    }
}

int EscDelayFromEnvironment()
{
    const char* delay = std::getenv("ESCDELAY");
    if (!delay) return DefaultEscDelayMs;
    char* end = nullptr;
    long ms = std::strtol(delay, &end, 10);
    if (!*delay || *end || ms < 0) return DefaultEscDelayMs;
    return int(std::min<long>(ms, MaxEscDelayMs));
}
