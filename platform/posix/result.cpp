/*
 * Keeps one pending result code, which a later SetResult overwrites and LastResult clears as it
 * hands it out, and turns the errno of a failed open into such a code.
 */
#include "result.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "files.h"
#include "frontend.h"
#include "system.h"

namespace {
int pendingResult = 0;
}

void SetResult(int code) { pendingResult = code; }

int LastResult()
{
    int code = pendingResult;
    pendingResult = 0;
    return code;
}

void CheckResult(std::string_view location)
{
    if (int code = LastResult()) RuntimeError(code, location);
}

int OpeningResult(std::string_view path, int err, int fallback)
{
    std::size_t slash = path.rfind('/');
    struct stat st;
    // Tells a missing directory from a missing file: for "a/b.txt" a failing stat of "a" decides,
    // while "/b.txt" has its slash at 0 and skips the look.
    if (err == ENOENT && slash != std::string_view::npos && slash > 0 &&
        stat(std::string(path.substr(0, slash)).c_str(), &st) != 0)
        return ResultPathNotFound;
    return ResultOf(fileErrors, err, fallback);
}

void AfterInterrupt() { CurrentFrontEnd().CheckInterrupts(); }

int OpenDescriptor(const char* path, int flags)
{
    for (;;) {
        int fd = open(path, flags | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EINTR) return fd;
        AfterInterrupt();
    }
}
