#include "hostfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "documentfiles.h"
#include "platform/posix/descriptors.h"
#include "names.h"
#include "result.h"

namespace {
constexpr std::string_view readOnlyReason = "Read-only file";
constexpr std::string_view notRegularReason = "Not a regular file";

// Read-only in the DOS sense: no write permission bit at all. Such a file
// is refused for writing even where the system would allow it (root).
bool ReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0; }

void Fail(std::string_view name, int fallback) { SetSystemFailure(ResultOf(fileErrors, errno, fallback), name, errno); }

// Opens path without waiting for a FIFO's other end or taking a terminal,
// and keeps it only when it is a regular file: reading a FIFO or a device
// could wait for ever. A failure is set for named.
int OpenRegular(const std::string& path, int flags, std::string_view named)
{
    int fd = OpenDescriptor(path.c_str(), flags | O_NONBLOCK | O_NOCTTY);
    struct stat st;
    if (fd < 0) {
        const int err = errno;
        // A socket opens for nobody: say what it is rather than ENXIO.
        if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            SetFailure(OpeningResult(path, err, ResultAccessDenied), named, notRegularReason);
        else
            SetSystemFailure(OpeningResult(path, err, ResultAccessDenied), named, err);
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        SetFailure(ResultAccessDenied, named, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : notRegularReason);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// An existing file that may not be replaced: false, with the failure set.
bool MayReplace(const std::string& path, const struct stat& st)
{
    if (ReadOnly(st)) SetFailure(ResultAccessDenied, path, readOnlyReason);
    else if (S_ISDIR(st.st_mode)) SetSystemFailure(ResultAccessDenied, path, EISDIR);
    else if (!S_ISREG(st.st_mode)) SetFailure(ResultAccessDenied, path, notRegularReason);
    else return true;
    return false;
}

// The new file beside path, with the old file's permissions and owner, or
// for a new name those the umask allows; -1, errno set, when it cannot be
// made.
int MakeReplacement(const std::string& path, const struct stat* old, std::string& tempName)
{
    std::size_t slash = path.rfind('/');
    tempName = slash == std::string::npos ? "." + path : path.substr(0, slash + 1) + "." + path.substr(slash + 1);
    tempName += ".XXXXXX";
    int fd = mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (old != nullptr) {
        [[maybe_unused]] int owned = fchown(fd, old->st_uid, old->st_gid);
        fchmod(fd, old->st_mode & 07777);
    } else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

// Puts a whole new file in place of the old one: on the disk first, then
// under its name. false, with the failure set, when it is not.
bool CommitReplacement(int fd, const std::string& temporary, const std::string& target, std::string_view named)
{
    if (fsync(fd) != 0) return Fail(named, ResultShortWrite), false;
    if (rename(temporary.c_str(), target.c_str()) != 0) return Fail(named, ResultAccessDenied), false;
    std::size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);  // the new name survives a crash too
        close(dirFd);
    }
    return true;
}
}  // namespace

int OpenHostFile(std::string_view name, FileAccess access, std::string& diskName)
{
    diskName = DiskName(name);
    struct stat st;
    if (access == FileAccess::ReadWrite && stat(diskName.c_str(), &st) == 0 && ReadOnly(st))
        return SetFailure(ResultAccessDenied, diskName, readOnlyReason), -1;
    return OpenRegular(diskName, access == FileAccess::Read ? O_RDONLY : O_RDWR, diskName);
}

int CreateHostReplacement(std::string_view name, std::string& diskName, std::string& target, std::string& temporary)
{
    diskName = DiskName(name);
    std::string path = diskName;
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !MayReplace(path, st)) return -1;
    // A link is followed: the file it names is replaced, or made when a
    // dangling link names none; the link stays.
    if (exists) {
        if (char* linked = realpath(path.c_str(), nullptr)) {
            path = linked;
            std::free(linked);
        }
    } else {
        path = LinkTarget(path);
    }
    target = path;
    // A new file would leave the other names of a hard-linked one behind.
    if (exists && st.st_nlink > 1) return OpenRegular(path, O_RDWR, diskName);
    const int fd = MakeReplacement(path, exists ? &st : nullptr, temporary);
    if (fd >= 0) return fd;
    const int err = errno;
    temporary.clear();
    // A directory that takes no new file still lets a writable one be
    // rewritten in place, as editors do.
    if (exists && (err == EACCES || err == EPERM)) return OpenRegular(path, O_RDWR, diskName);
    SetSystemFailure(OpeningResult(path, err, ResultAccessDenied), diskName, err);
    return -1;
}

bool CloseHostReplacement(int fd, const std::string& temporary, const std::string& target, std::string_view named,
                          bool whole)
{
    if (temporary.empty()) {
        // Written in place: what follows the new contents goes, then all of it
        // reaches the disk. One that is not whole is left as the write left it.
        const off_t end = lseek(fd, 0, SEEK_CUR);
        const bool placed = whole && end >= 0 && ftruncate(fd, end) == 0 && SyncHost(fd);
        if (whole && !placed) Fail(named, ResultShortWrite);
        close(fd);
        return placed;
    }
    const bool placed = whole && CommitReplacement(fd, temporary, target, named);
    if (!placed) unlink(temporary.c_str());
    close(fd);
    return placed;
}

long ReadHost(int fd, void* buffer, long n) { return read(fd, buffer, std::size_t(n)); }

long WriteHost(int fd, const void* buffer, long n) { return write(fd, buffer, std::size_t(n)); }

bool SeekHost(int fd, long offset) { return lseek(fd, off_t(offset), SEEK_SET) >= 0; }

bool SyncHost(int fd)
{
    int done;
    while ((done = fsync(fd)) != 0 && errno == EINTR) AfterInterrupt();
    return done == 0;
}

void CloseHost(int fd) { close(fd); }
