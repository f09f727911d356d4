#include "platform/posix/descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "result.h"

int OpeningResult(std::string_view path, int err, int fallback)
{
    std::size_t slash = path.rfind('/');
    struct stat st;
    if (err == ENOENT && slash != std::string_view::npos && slash > 0 &&
        stat(std::string(path.substr(0, slash)).c_str(), &st) != 0)
        return ResultPathNotFound;
    return ResultOf(fileErrors, err, fallback);
}

int OpenDescriptor(const char* path, int flags)
{
    for (;;) {
        int fd = open(path, flags | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EINTR) return fd;
        AfterInterrupt();
    }
}
