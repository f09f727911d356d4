#include "hostfiles.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "descriptors.h"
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
    if (attributes != INVALID_FILE_ATTRIBUTES && !MayWrite(path, attributes)) return -1;
    std::size_t cut = path.find_last_of("\\/:");
    std::string folder = cut == std::string::npos ? "." : path.substr(0, cut + 1);
    wchar_t temp[MAX_PATH];
    const std::wstring wideFolder = Wide(folder);
    if (GetTempFileNameW(wideFolder.c_str(), L"orv", 0, temp) == 0) {
        const DWORD folderAttributes = GetFileAttributesW(wideFolder.c_str());
        if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return SetSystemFailure(ResultPathNotFound, path, ENOENT), -1;
        return SetSystemFailure(ResultAccessDenied, path, EACCES), -1;
    }
    temporary = Narrow(temp);
    int fd = OpenDescriptor(temporary, _O_RDWR | _O_TRUNC);
    if (fd < 0) {
        FailOpening(path);
        DeleteFileW(temp);
        return -1;
    }
    target = path;
    return fd;
}

bool CloseHostReplacement(int fd, const std::string& temporary, const std::string& target, std::string_view named,
                          bool whole)
{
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

void CloseHost(int fd) { _close(fd); }
