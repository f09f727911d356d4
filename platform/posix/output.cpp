#include "output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {
bool printerHasStandardOutput = false;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Read-only for the outputs too: a write to a closed output fails as it
// would have, and the program can say so.
void KeepStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", O_RDONLY);
}

void GiveStandardOutputToPrinter(bool given) { printerHasStandardOutput = given; }

int ConsoleTextDescriptor() { return printerHasStandardOutput ? 2 : 1; }
