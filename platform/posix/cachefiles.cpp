#include "cachefiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

bool StampOf(const std::string& path, FileStamp& stamp)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return false;
    stamp.path = path;
    stamp.seconds = status.st_mtim.tv_sec;
    stamp.nanoseconds = status.st_mtim.tv_nsec;
    stamp.size = status.st_size;
    return true;
}

void ReplaceCacheFile(const std::string& path, const std::string& text)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string parent = folder.substr(0, folder.rfind('/'));
    mkdir(parent.c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return;
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) unlink(temporary.c_str());
}
