#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "names.h"
#include "result.h"

namespace {
constexpr std::size_t textChunk = 1 << 16;
constexpr char textEnd = 26;  // ^Z
constexpr std::string_view readOnlyReason = "Read-only file";
constexpr std::string_view notRegularReason = "Not a regular file";

void Fail(std::string_view name, int fallback) { SetSystemFailure(ResultOf(fileErrors, errno, fallback), name, errno); }

// Read-only in the DOS sense: no write permission bit at all. Such a file
// is refused for writing even where the system would allow it (root).
bool ReadOnly(const struct stat& st) { return !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0; }

// Opens path without waiting for a FIFO's other end or taking a terminal,
// and keeps it only when it is a regular file: reading a FIFO or a device
// could wait for ever.
int OpenRegular(const std::string& path, int flags)
{
    int fd = OpenDescriptor(path.c_str(), flags | O_NONBLOCK | O_NOCTTY);
    struct stat st;
    if (fd < 0) {
        const int err = errno;
        // A socket opens for nobody: say what it is rather than ENXIO.
        if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            SetFailure(OpeningResult(path, err, ResultAccessDenied), path, notRegularReason);
        else
            SetSystemFailure(OpeningResult(path, err, ResultAccessDenied), path, err);
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        SetFailure(ResultAccessDenied, path, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : notRegularReason);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void Reset(RecordFile& f, std::string_view name, int size)
{
    if (f.fd >= 0) CloseFile(f);
    SetFailureReason({}, {});
    f = RecordFile{};
    f.name = name;
    f.recordSize = size > 0 ? size : 1;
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
// for a new name those the umask allows; -1 when it cannot be made, the
// failure set for the file the user named.
int MakeReplacement(const std::string& path, const struct stat* old, std::string& tempName, std::string_view named)
{
    std::size_t slash = path.rfind('/');
    tempName = slash == std::string::npos ? "." + path : path.substr(0, slash + 1) + "." + path.substr(slash + 1);
    tempName += ".XXXXXX";
    int fd = mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        SetSystemFailure(OpeningResult(path, errno, ResultAccessDenied), named, errno);
        return -1;
    }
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
bool CommitReplacement(const RecordFile& f)
{
    if (fsync(f.fd) != 0) return Fail(f.name, ResultShortWrite), false;
    if (rename(f.temporary.c_str(), f.replaces.c_str()) != 0) return Fail(f.name, ResultAccessDenied), false;
    std::size_t slash = f.replaces.rfind('/');
    std::string dir = slash == std::string::npos ? "." : f.replaces.substr(0, slash + 1);
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);  // the new name survives a crash too
        close(dirFd);
    }
    return true;
}

// Transfers up to n bytes, retrying partial transfers; the count moved, or
// -1 after a system error (errno kept).
template <typename Transfer>
long TransferAll(Transfer transfer, long n)
{
    long done = 0;
    while (done < n) {
        ssize_t k = transfer(done, n - done);
        if (k > 0) {
            done += k;
        } else if (k == 0) {
            break;
        } else if (errno == EINTR) {
            AfterInterrupt();
        } else {
            return done > 0 ? done : -1;
        }
    }
    return done;
}

long ReadAll(int fd, void* buffer, long n)
{
    char* p = static_cast<char*>(buffer);
    return TransferAll([&](long at, long count) { return read(fd, p + at, count); }, n);
}

long WriteAll(int fd, const void* buffer, long n)
{
    const char* p = static_cast<const char*>(buffer);
    return TransferAll([&](long at, long count) { return write(fd, p + at, count); }, n);
}

// A record moves whole or fails: a short transfer is shortResult, as is a
// system error without a code of its own; the error that cut a transfer
// short is its reason. True when it moved whole. errno is 0 before the
// transfer.
bool CheckWholeRecord(const RecordFile& f, long moved, int shortResult)
{
    if (moved < 0)
        Fail(f.name, shortResult);
    else if (moved < f.recordSize)
        SetFailure(shortResult, f.name,
                   errno != 0 ? std::strerror(errno) : shortResult == ResultShortWrite ? "Short write" : "Short read");
    return moved == f.recordSize;
}

// Takes the next chunk of a text file; false at the end of the data.
bool Refill(TextFile& f)
{
    if (f.atEnd) return false;
    f.buffer.resize(textChunk);
    ssize_t got;
    while ((got = read(f.fd, f.buffer.data(), textChunk)) < 0 && errno == EINTR) AfterInterrupt();
    if (got < 0) {
        Fail(f.name, ResultShortRead);
        got = 0;
    }
    f.buffer.resize(static_cast<std::size_t>(got));
    f.next = 0;
    if (got == 0) f.atEnd = true;
    return got > 0;
}

bool HaveData(TextFile& f) { return f.next < f.buffer.size() || Refill(f); }
}  // namespace

void OpenRecordFile(RecordFile& f, std::string_view name, int size)
{
    Reset(f, name, size);
    std::string path = DiskName(name);
    f.name = path;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && ReadOnly(st)) return SetFailure(ResultAccessDenied, path, readOnlyReason);
    f.fd = OpenRegular(path, O_RDWR);
}

void CreateRecordFile(RecordFile& f, std::string_view name, int size)
{
    Reset(f, name, size);
    f.name = DiskName(name);
    std::string path = f.name;
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !MayReplace(path, st)) return;
    // A link is followed: the file it names is replaced, the link stays.
    if (exists) {
        if (char* target = realpath(path.c_str(), nullptr)) {
            path = target;
            std::free(target);
        }
    }
    f.fd = MakeReplacement(path, exists ? &st : nullptr, f.temporary, f.name);
    if (f.fd >= 0) f.replaces = path;
}

void ReadRecord(RecordFile& f, void* buffer)
{
    if (f.fd < 0) return SetResult(ResultNotOpen);
    errno = 0;
    CheckWholeRecord(f, ReadAll(f.fd, buffer, f.recordSize), ResultShortRead);
}

void WriteRecord(RecordFile& f, const void* buffer)
{
    if (f.fd < 0) return SetResult(ResultNotOpen);
    errno = 0;
    if (!CheckWholeRecord(f, WriteAll(f.fd, buffer, f.recordSize), ResultShortWrite)) f.writeFailed = true;
}

int ReadBytes(RecordFile& f, void* buffer, int n)
{
    if (f.fd < 0) return SetResult(ResultNotOpen), 0;
    if (n <= 0) return 0;
    long got = ReadAll(f.fd, buffer, long(n) * f.recordSize);
    if (got < 0) return Fail(f.name, ResultShortRead), 0;
    return static_cast<int>(got / f.recordSize);
}

int WriteBytes(RecordFile& f, const void* buffer, int n)
{
    if (f.fd < 0) return SetResult(ResultNotOpen), 0;
    if (n <= 0) return 0;
    const long wanted = long(n) * f.recordSize;
    errno = 0;
    long put = WriteAll(f.fd, buffer, wanted);
    if (put < wanted) {
        f.writeFailed = true;
        if (put < 0 && errno != ENOSPC && errno != EFBIG) return Fail(f.name, ResultShortWrite), 0;
        // A full disk (or a file-size limit) only shortens the count; why
        // stays known for a report.
        SetFailureReason(f.name, errno != 0 ? std::strerror(errno) : "Short write");
    }
    return static_cast<int>((put < 0 ? 0 : put) / f.recordSize);
}

void SeekRecord(RecordFile& f, long p)
{
    if (f.fd < 0) return SetResult(ResultNotOpen);
    if (lseek(f.fd, static_cast<off_t>(p) * f.recordSize, SEEK_SET) < 0) Fail(f.name, ResultShortRead);
}

void CloseFile(RecordFile& f)
{
    if (f.fd < 0) return SetResult(ResultNotOpen);
    if (!f.temporary.empty()) {
        // A new file that is not whole never takes the old one's place.
        if (f.writeFailed || !CommitReplacement(f)) unlink(f.temporary.c_str());
        f.temporary.clear();
    }
    close(f.fd);
    f.fd = -1;
}

void OpenTextFile(TextFile& f, std::string_view name)
{
    if (f.fd >= 0) CloseTextFile(f);
    f = TextFile{};
    SetFailureReason({}, {});
    f.name = DiskName(name);
    f.fd = OpenRegular(f.name, O_RDONLY);
}

std::string ReadTextLine(TextFile& f, int max)
{
    std::string line;
    if (f.fd < 0) return SetResult(ResultNotOpen), line;
    std::size_t room = max > 0 ? static_cast<std::size_t>(max) : 0;
    while (HaveData(f)) {
        const char* data = f.buffer.data();
        std::size_t end = f.next, size = f.buffer.size();
        while (end < size && data[end] != '\r' && data[end] != textEnd) ++end;
        if (line.size() < room) line.append(data + f.next, std::min(end - f.next, room - line.size()));
        f.next = end;
        if (end == size) continue;
        if (data[end] == textEnd) break;  // stays: the file ends here
        ++f.next;                          // the CR
        if (HaveData(f) && f.buffer[f.next] == '\n') ++f.next;
        break;
    }
    return line;
}

bool AtTextEnd(TextFile& f)
{
    if (f.fd < 0) return SetResult(ResultNotOpen), true;
    return !HaveData(f) || f.buffer[f.next] == textEnd;
}

void CloseTextFile(TextFile& f)
{
    if (f.fd < 0) return SetResult(ResultNotOpen);
    close(f.fd);
    f = TextFile{};
}
