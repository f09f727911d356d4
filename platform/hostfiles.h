#pragma once
// The host's calls under the file operations, on descriptors of its own.
// A failed transfer returns -1 and leaves the system's error number in
// errno; an interrupted one fails with EINTR and is retried by the caller.
#include <string_view>

enum class FileAccess { Read, ReadWrite, Create };

// Opens the file name stands for, as it exists on disk (names are
// case-insensitive), created or emptied for Create. -1 with the result code
// set when it cannot be used: a read-only file for writing and a directory
// are access denied.
int OpenHostFile(std::string_view name, FileAccess access);
long ReadHost(int fd, void* buffer, long n);
long WriteHost(int fd, const void* buffer, long n);
bool SeekHost(int fd, long offset);
void CloseHost(int fd);
