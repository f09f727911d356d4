#pragma once
// The host's calls under a program's own documents (prnview's stream and its
// output files): names as the user gave them, bytes in binary, errno for the
// reason of a failure. Reading and closing a descriptor are the file
// operations' own (ReadHost, CloseHost in hostfiles.h).
#include <cstdio>
#include <string>

// What a name stands for now; Special is a device, a FIFO or a pipe.
enum class NameKind { None, Regular, Directory, Special };
NameKind KindOfName(const std::string& name);

// An existing file or device opened for reading; -1 with errno.
int OpenDocument(const std::string& name);
// Standard input and output carry bytes as they are: no LF turned into
// CR LF, no end of input at ^Z.
void UseBinaryStandardStreams();
bool IsTerminal(int fd);
// The size of the regular file fd reads; -1 for anything else (a pipe).
long long RegularFileSize(int fd);
// fd and name are the same file: the same disk and the same file on it.
bool IsSameFile(int fd, const std::string& name);

// The file name leads to through symbolic links (at most 40 of them), or
// name itself when it is none; a link's own folder is where a relative
// target starts. Windows: name itself.
std::string LinkTarget(const std::string& name);

// A new file for writing, made only if no file has its name: each X at the
// end of nameTemplate is replaced to make one (as mkstemp does). It gets
// the permissions and owner of the regular file replaced is (a private file
// stays private, a read-only one read-only), before any byte is written;
// where there is none, the permissions a new file gets. Windows: the
// attributes a new file gets. nullptr with errno.
std::FILE* CreateUniqueFile(std::string& nameTemplate, const std::string& replaced);
// A new file of that name for writing, its permissions as above; nullptr
// with errno (EEXIST when there is one).
std::FILE* CreateNewFile(const std::string& name, const std::string& replaced);
// A new folder, private to the user, made as CreateUniqueFile makes a file;
// false with errno.
bool CreateUniqueFolder(std::string& nameTemplate);
// Removes an empty folder.
void RemoveFolder(const std::string& name);
// A device or a pipe opened for writing in place; nullptr with errno.
std::FILE* OpenInPlace(const std::string& name);
// The file's bytes stored on its disk; a device or a pipe has nothing to
// store. false with errno.
bool SyncDocument(std::FILE* file);
// from takes to's place, an existing file of that name too; false with errno.
bool ReplaceDocument(const std::string& from, const std::string& to);
void RemoveDocument(const std::string& name);
