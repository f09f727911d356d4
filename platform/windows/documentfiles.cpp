#include "documentfiles.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "platform/windows/descriptors.h"
#include "wide.h"

namespace {

// The errno of the system's error just met.
int LastErrno()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    default: return EIO;
    }
}

// Opened only to be looked at: no access asked, any sharing, a folder too.
HANDLE OpenToLookAt(const std::string& name)
{
    return CreateFileW(Wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

HANDLE HandleOf(int fd) { return HANDLE(_get_osfhandle(fd)); }

// Fills the template's Xs anew for each try of make, until one makes a name
// that was not taken; false with errno.
template <typename Make>
bool MakeUnique(std::string& nameTemplate, Make make)
{
    const std::size_t xs = nameTemplate.find_last_not_of('X') + 1;
    static unsigned long long draw = GetTickCount64() ^ (GetCurrentProcessId() * 0x9E3779B97F4A7C15ull);
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t i = xs; i < nameTemplate.size(); ++i) {
            draw = draw * 6364136223846793005ull + 1442695040888963407ull;
            nameTemplate[i] = letters[(draw >> 33) % (sizeof letters - 1)];
        }
        if (make(nameTemplate)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

NameKind KindOfName(const std::string& name)
{
    // A named pipe or a device of the \\.\ space: opening one to look at it
    // could take a connection meant for the writing.
    if (name.rfind("\\\\.\\", 0) == 0) return NameKind::Special;
    HANDLE handle = OpenToLookAt(name);
    if (handle == INVALID_HANDLE_VALUE) return NameKind::None;
    NameKind kind = NameKind::Special;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info))
        kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? NameKind::Directory : NameKind::Regular;
    CloseHandle(handle);
    return kind;
}

int OpenDocument(const std::string& name) { return OpenDescriptor(name, _O_RDONLY); }

void UseBinaryStandardStreams()
{
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
}

// The console, not any character device: NUL is none.
bool IsTerminal(int fd)
{
    DWORD mode;
    return GetConsoleMode(HandleOf(fd), &mode) != 0;
}

long long RegularFileSize(int fd)
{
    LARGE_INTEGER size;
    const HANDLE handle = HandleOf(fd);
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) ? size.QuadPart : -1;
}

// Wine and Windows alike give a file its volume's serial number and an
// index on it; a C run-time inode number is always 0.
bool IsSameFile(int fd, const std::string& name)
{
    BY_HANDLE_FILE_INFORMATION open, named;
    if (!GetFileInformationByHandle(HandleOf(fd), &open)) return false;
    HANDLE handle = OpenToLookAt(name);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, &named);
    CloseHandle(handle);
    return known && open.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
           open.nFileIndexHigh == named.nFileIndexHigh && open.nFileIndexLow == named.nFileIndexLow;
}

// A replacing rename takes a link's own place: the link is not followed.
std::string LinkTarget(const std::string& name) { return name; }

// Windows files have no permission bits to keep: the new file gets the
// attributes a new file gets.
std::FILE* CreateNewFile(const std::string& name, const std::string&)
{
    const int fd = OpenDescriptor(name, _O_WRONLY | _O_CREAT | _O_EXCL);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (fd >= 0 && !file) {
        const int error = errno;
        _close(fd);
        DeleteFileW(Wide(name).c_str());
        errno = error;
    }
    return file;
}

std::FILE* CreateUniqueFile(std::string& nameTemplate, const std::string& replaced)
{
    std::FILE* file = nullptr;
    MakeUnique(nameTemplate,
               [&](const std::string& name) { return (file = CreateNewFile(name, replaced)) != nullptr; });
    return file;
}

bool CreateUniqueFolder(std::string& nameTemplate)
{
    return MakeUnique(nameTemplate, [](const std::string& name) {
        if (CreateDirectoryW(Wide(name).c_str(), nullptr)) return true;
        errno = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : LastErrno();
        return false;
    });
}

void RemoveFolder(const std::string& name) { RemoveDirectoryW(Wide(name).c_str()); }

std::FILE* OpenInPlace(const std::string& name) { return _wfopen(Wide(name).c_str(), L"wbN"); }

bool SyncDocument(std::FILE* file)
{
    HANDLE handle = HandleOf(_fileno(file));
    if (GetFileType(handle) != FILE_TYPE_DISK || FlushFileBuffers(handle)) return true;
    errno = LastErrno();
    return false;
}

// Windows' own rename never replaces a file.
bool ReplaceDocument(const std::string& from, const std::string& to)
{
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = LastErrno();
    return false;
}

void RemoveDocument(const std::string& name) { DeleteFileW(Wide(name).c_str()); }
