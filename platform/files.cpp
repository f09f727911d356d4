#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "hostfiles.h"
#include "result.h"

namespace {
constexpr std::size_t textChunk = 1 << 16;
constexpr char textEnd = 26;  // ^Z

void Fail(std::string_view name, int fallback) { SetSystemFailure(ResultOf(fileErrors, errno, fallback), name, errno); }

void Reset(RecordFile& f, std::string_view name, int size)
{
    if (f.fd >= 0) CloseFile(f);
    SetFailureReason({}, {});
    f = RecordFile{};
    f.name = name;
    f.recordSize = size > 0 ? size : 1;
}

// Transfers up to n bytes, retrying partial transfers; the count moved, or
// -1 after a system error (errno kept).
template <typename Transfer>
long TransferAll(Transfer transfer, long n)
{
    long done = 0;
    while (done < n) {
        long k = transfer(done, n - done);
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
    return TransferAll([&](long at, long count) { return ReadHost(fd, p + at, count); }, n);
}

long WriteAll(int fd, const void* buffer, long n)
{
    const char* p = static_cast<const char*>(buffer);
    return TransferAll([&](long at, long count) { return WriteHost(fd, p + at, count); }, n);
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
    long got;
    while ((got = ReadHost(f.fd, f.buffer.data(), textChunk)) < 0 && errno == EINTR) AfterInterrupt();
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
    f.fd = OpenHostFile(name, FileAccess::ReadWrite, f.name);
}

void OpenRecordFileForReading(RecordFile& f, std::string_view name, int size)
{
    Reset(f, name, size);
    f.fd = OpenHostFile(name, FileAccess::Read, f.name);
}

void CreateRecordFile(RecordFile& f, std::string_view name, int size)
{
    Reset(f, name, size);
    // Messages name the file as the user named it, not where a link leads.
    f.fd = CreateHostReplacement(name, f.name, f.replaces, f.temporary);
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
        if (put < 0 && ResultOf(fileErrors, errno, 0) != ResultShortWrite) return Fail(f.name, ResultShortWrite), 0;
        // A full disk (or a file-size limit) only shortens the count; why
        // stays known for a report.
        SetFailureReason(f.name, errno != 0 ? std::strerror(errno) : "Short write");
    }
    return static_cast<int>((put < 0 ? 0 : put) / f.recordSize);
}

void SeekRecord(RecordFile& f, long p)
{
    if (f.fd < 0) return SetResult(ResultNotOpen);
    if (!SeekHost(f.fd, p * f.recordSize)) Fail(f.name, ResultShortRead);
}

void FlushFile(RecordFile& f)
{
    if (f.fd < 0) return SetResult(ResultNotOpen);
    if (!SyncHost(f.fd)) Fail(f.name, ResultShortWrite);
}

void CloseFile(RecordFile& f)
{
    if (f.fd < 0) return SetResult(ResultNotOpen);
    if (f.replaces.empty()) {
        CloseHost(f.fd);
    } else {
        // A new file that is not whole never takes the old one's place.
        CloseHostReplacement(f.fd, f.temporary, f.replaces, f.name, !f.writeFailed);
        f.replaces.clear();
        f.temporary.clear();
    }
    f.fd = -1;
}

void OpenTextFile(TextFile& f, std::string_view name)
{
    if (f.fd >= 0) CloseTextFile(f);
    f = TextFile{};
    SetFailureReason({}, {});
    f.name = name;
    f.fd = OpenHostFile(name, FileAccess::Read, f.name);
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
    CloseHost(f.fd);
    f = TextFile{};
}
