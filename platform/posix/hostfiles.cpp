#include "hostfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "descriptors.h"
#include "names.h"
#include "result.h"

namespace {
// Read-only in the DOS sense: no write permission bit at all. Such a file
// is refused for writing even where the system would allow it (root).
bool ReadOnly(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0;
}
}  // namespace

int OpenHostFile(std::string_view name, FileAccess access)
{
    std::string path = DiskName(name);
    if (access != FileAccess::Read && ReadOnly(path)) return SetResult(ResultAccessDenied), -1;
    int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::ReadWrite ? O_RDWR : O_RDWR | O_CREAT | O_TRUNC;
    int fd = OpenDescriptor(path.c_str(), flags);
    if (fd < 0) return SetResult(OpeningResult(path, errno, ResultAccessDenied)), -1;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return SetResult(ResultAccessDenied), -1;
    }
    return fd;
}

long ReadHost(int fd, void* buffer, long n) { return read(fd, buffer, std::size_t(n)); }

long WriteHost(int fd, const void* buffer, long n) { return write(fd, buffer, std::size_t(n)); }

bool SeekHost(int fd, long offset) { return lseek(fd, off_t(offset), SEEK_SET) >= 0; }

void CloseHost(int fd) { close(fd); }
