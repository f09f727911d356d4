#include "hostfiles.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/windows/descriptors.h"
#include "names.h"
#include "result.h"
#include "wide.h"

namespace {
constexpr std::string_view readOnlyReason = "Read-only file";
constexpr std::string_view notRegularReason = "Not a regular file";

void Fail(std::string_view name, int fallback) { SetSystemFailure(ResultOf(fileErrors, errno, fallback), name, errno); }

void FailOpening(std::string_view name) { SetSystemFailure(OpeningResult(ResultAccessDenied), name, errno); }

// An existing entry that may not be written: the read-only attribute, a
// directory, or no file on a disk. false, with the failure set.
bool MayWrite(const std::string& path, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) SetSystemFailure(ResultAccessDenied, path, EISDIR);
    else if (attributes & FILE_ATTRIBUTE_READONLY) SetFailure(ResultAccessDenied, path, readOnlyReason);
    else return true;
    return false;
}

// Keeps fd only when it is a file on a disk: reading a pipe or a device
// (CON, NUL, a port) could wait for ever.
int KeepRegular(int fd, const std::string& path)
{
    if (GetFileType(HANDLE(_get_osfhandle(fd))) == FILE_TYPE_DISK) return fd;
    _close(fd);
    SetFailure(ResultAccessDenied, path, notRegularReason);
    return -1;
}

// The existing file itself, to be rewritten from its start.
int OpenInPlace(const std::string& path)
{
    int fd = OpenDescriptor(path, _O_RDWR);
    if (fd < 0) return FailOpening(path), -1;
    return KeepRegular(fd, path);
}

// How many names (hard links) the existing file has; 1 when that cannot be told.
DWORD NameCount(const std::string& path)
{
    HANDLE h = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 1;
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD names = GetFileInformationByHandle(h, &info) ? info.nNumberOfLinks : 1;
    CloseHandle(h);
    return names;
}
}  // namespace

int OpenHostFile(std::string_view name, FileAccess access, std::string& diskName)
{
    diskName = DiskName(name);
    DWORD attributes = GetFileAttributesW(Wide(diskName).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return SetSystemFailure(ResultAccessDenied, diskName, EISDIR), -1;
        if (access == FileAccess::ReadWrite && !MayWrite(diskName, attributes)) return -1;
    }
    int fd = OpenDescriptor(diskName, access == FileAccess::Read ? _O_RDONLY : _O_RDWR);
    if (fd < 0) return FailOpening(diskName), -1;
    return KeepRegular(fd, diskName);
}

int CreateHostReplacement(std::string_view name, std::string& diskName, std::string& target, std::string& temporary)
{
    std::string path = DiskName(name);
    diskName = path;
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && !MayWrite(path, attributes)) return -1;
    target = path;
    // A new file would leave the other names of a hard-linked one behind.
    if (exists && NameCount(path) > 1) return OpenInPlace(path);
    std::size_t cut = path.find_last_of("\\/:");
    std::string folder = cut == std::string::npos ? "." : path.substr(0, cut + 1);
    wchar_t temp[MAX_PATH];
    const std::wstring wideFolder = Wide(folder);
    if (GetTempFileNameW(wideFolder.c_str(), L"orv", 0, temp) == 0) {
        const DWORD folderAttributes = GetFileAttributesW(wideFolder.c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return SetSystemFailure(ResultPathNotFound, path, ENOENT), -1;
        // A folder that takes no new file still lets a writable one be
        // rewritten in place, as editors do.
        if (exists) return OpenInPlace(path);
        return SetSystemFailure(ResultAccessDenied, path, EACCES), -1;
    }
    temporary = Narrow(temp);
    int fd = OpenDescriptor(temporary, _O_RDWR | _O_TRUNC);
    if (fd < 0) {
        FailOpening(path);
        DeleteFileW(temp);
        return -1;
    }
    return fd;
}

bool CloseHostReplacement(int fd, const std::string& temporary, const std::string& target, std::string_view named,
                          bool whole)
{
    if (temporary.empty()) {
        // Written in place: what follows the new contents goes, then all of it
        // reaches the disk. One that is not whole is left as the write left it.
        const __int64 end = _telli64(fd);
        const bool placed = whole && end >= 0 && _chsize_s(fd, end) == 0 && SyncHost(fd);
        if (whole && !placed) Fail(named, ResultShortWrite);
        _close(fd);
        return placed;
    }
    bool placed = whole && _commit(fd) == 0;
    if (whole && !placed) Fail(named, ResultShortWrite);
    _close(fd);
    const std::wstring temp = Wide(temporary);
    if (placed && !MoveFileExW(temp.c_str(), Wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        _doserrno = GetLastError();
        errno = EACCES;
        SetSystemFailure(OpeningResult(ResultAccessDenied), named, errno);
        placed = false;
    }
    if (!placed) DeleteFileW(temp.c_str());
    return placed;
}

long ReadHost(int fd, void* buffer, long n) { return _read(fd, buffer, unsigned(n)); }

long WriteHost(int fd, const void* buffer, long n) { return _write(fd, buffer, unsigned(n)); }

bool SeekHost(int fd, long offset) { return _lseeki64(fd, offset, SEEK_SET) >= 0; }

bool SyncHost(int fd) { return _commit(fd) == 0; }

void CloseHost(int fd) { _close(fd); }
