#include "documentfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

NameKind KindOfName(const std::string& name)
{
    struct stat status {};
    if (stat(name.c_str(), &status) != 0) return NameKind::None;
    if (S_ISREG(status.st_mode)) return NameKind::Regular;
    return S_ISDIR(status.st_mode) ? NameKind::Directory : NameKind::Special;
}

int OpenDocument(const std::string& name) { return open(name.c_str(), O_RDONLY | O_CLOEXEC); }

void UseBinaryStandardStreams() {}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

long long RegularFileSize(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
}

bool IsSameFile(int fd, const std::string& name)
{
    struct stat open {}, named {};
    return fstat(fd, &open) == 0 && stat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

std::string LinkTarget(const std::string& name)
{
    std::string path = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) break;
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (target[0] != '/' && slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        path = target;
    }
    return path;
}

namespace {

// fd as a stream, with the permissions and owner of the file it replaces
// (those a new file gets when there is none); on a failure the file is
// closed and removed, nullptr with errno.
std::FILE* Replacing(int fd, const std::string& name, const std::string& replaced)
{
    struct stat old {};
    bool set = true;
    if (stat(replaced.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        [[maybe_unused]] const int owned = fchown(fd, old.st_uid, old.st_gid);
        set = fchmod(fd, old.st_mode & 07777) == 0;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        set = fchmod(fd, 0666 & ~mask) == 0;
    }
    std::FILE* file = set ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        const int error = errno;
        close(fd);
        unlink(name.c_str());
        errno = error;
    }
    return file;
}

}  // namespace

// mkstemp makes the file private: Replacing gives it the mode it is to have.
std::FILE* CreateUniqueFile(std::string& nameTemplate, const std::string& replaced)
{
    const int fd = mkostemp(nameTemplate.data(), O_CLOEXEC);
    return fd < 0 ? nullptr : Replacing(fd, nameTemplate, replaced);
}

std::FILE* CreateNewFile(const std::string& name, const std::string& replaced)
{
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return fd < 0 ? nullptr : Replacing(fd, name, replaced);
}

bool CreateUniqueFolder(std::string& nameTemplate) { return mkdtemp(nameTemplate.data()) != nullptr; }

void RemoveFolder(const std::string& name) { rmdir(name.c_str()); }

std::FILE* OpenInPlace(const std::string& name) { return std::fopen(name.c_str(), "wbe"); }

bool SyncDocument(std::FILE* file) { return fsync(fileno(file)) == 0 || errno == EINVAL || errno == EROFS; }

bool ReplaceDocument(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

void RemoveDocument(const std::string& name) { unlink(name.c_str()); }
