#include "output.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/windows/descriptors.h"

namespace {
bool printerHasStandardOutput = false;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        int n = _write(fd, bytes.data(), unsigned(bytes.size()));
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Binary as well: the C run-time's text mode would add a CR before each LF
// and take ^Z as the end of input.
void KeepStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) == -1 || _get_osfhandle(fd) == -2) {
            // Read-only for the outputs too: a write to a closed output fails.
            int nul = OpenDescriptor("NUL", _O_RDONLY);
            if (nul >= 0 && nul != fd) {
                _dup2(nul, fd);
                _close(nul);
            }
        }
        _setmode(fd, _O_BINARY);
    }
}

void GiveStandardOutputToPrinter(bool given) { printerHasStandardOutput = given; }

int ConsoleTextDescriptor() { return printerHasStandardOutput ? 2 : 1; }
