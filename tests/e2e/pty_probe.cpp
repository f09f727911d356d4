// A tiny full-screen program for checking the pseudo-terminal harness itself:
// draws in colour, hides the cursor, then answers keys until q.
#include <cstdio>
#include <cstring>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

void Put(const char* text) { (void)!write(1, text, std::strlen(text)); }

}  // namespace

int main() {
    termios saved;
    tcgetattr(0, &saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
    Put("\x1b[2J\x1b[H\x1b[0;34;40mAB\x1b[0;5;93;44mC\x1b[?25l\x1b[4 q");
    char key = 0;
    while (read(0, &key, 1) == 1 && key != 'q') {
        if (key == 's') {
            winsize size{};
            ioctl(0, TIOCGWINSZ, &size);
            char text[32];
            std::snprintf(text, sizeof text, "\x1b[2;1H%dx%d", size.ws_row, size.ws_col);
            Put(text);
        } else {
            Put("E");
        }
    }
    tcsetattr(0, TCSANOW, &saved);
    Put("\x1b[0m\x1b[?25h\x1b[0 q");
    return 3;
}
