#pragma once
// The host's calls under the file operations, on descriptors of its own.
// A failed opening sets the result code and the reason itself; a failed
// transfer returns -1 and leaves the system's error number in errno; an
// interrupted one fails with EINTR and is retried by the caller.
#include <string>
#include <string_view>

enum class FileAccess { Read, ReadWrite };

// Opens the existing regular file name stands for, as it exists on disk
// (names are case-insensitive); diskName gets that name. -1, with the
// failure set, when it cannot be used: a read-only file for writing, a
// directory, a FIFO or a device are access denied.
int OpenHostFile(std::string_view name, FileAccess access, std::string& diskName);

// A new file that is to take the place of name (or of the file a link
// named name leads to) once it is whole: written beside it under the name
// temporary, with the old file's permissions. diskName gets name as it is
// on disk (for messages), target the name the new file will take. -1, with
// the failure set for diskName, when the old file may not be replaced or
// the new one cannot be made. Where the directory takes no new file, or
// the old file has other names, it is opened to be rewritten in place
// instead, temporary empty.
int CreateHostReplacement(std::string_view name, std::string& diskName, std::string& target, std::string& temporary);
// Closes fd; a whole new file then takes target's place (on the disk first,
// then under its name), one that is not whole is removed. A file rewritten
// in place is cut at what was written and put on the disk when whole, else
// left as the writes left it. false, with the failure set for named, when
// a whole one could not be put in place.
bool CloseHostReplacement(int fd, const std::string& temporary, const std::string& target, std::string_view named,
                          bool whole);

long ReadHost(int fd, void* buffer, long n);
long WriteHost(int fd, const void* buffer, long n);
bool SeekHost(int fd, long offset);
// Puts what was written to fd on the disk; false, errno set, when it failed.
bool SyncHost(int fd);
void CloseHost(int fd);
