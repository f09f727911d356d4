#pragma once
// Record, byte and text files with DOS result codes. A failing operation
// sets the result code, which stays pending until LastResult reads it.
#include <cstdint>
#include <string>
#include <string_view>

enum : int {
    ResultFileNotFound = 2,
    ResultPathNotFound = 3,
    ResultTooManyFiles = 4,
    ResultAccessDenied = 5,
    ResultShortRead = 100,
    ResultShortWrite = 101,
    ResultNotOpen = 103,
    ResultDeviceNotReady = 152,
    ResultWriteFault = 160,
};

// Returns the pending result code and clears it; 0 when nothing failed.
int LastResult();
// For a program that stops at any failure of a file or printer operation:
// a pending result code ends it with the run-time error report at location.
void CheckResult(std::string_view location);
// Puts the last failure, "program: name: reason", on standard error when
// the program ends, below its last screen. Nothing when it named no file.
void ReportFailure();
// Sets the pending result code with the file (or printer destination)
// that failed and why, in the words standard error will give them.
void SetFailure(int code, std::string_view name, std::string_view reason);
// Only why name failed, for a failure without a result code (a short
// count, a file not found); an empty name forgets the reason unless a
// result code is pending.
void SetFailureReason(std::string_view name, std::string_view reason);

struct RecordFile {
    int fd = -1;
    int recordSize = 1;
    std::string name;      // as opened, for the reason of a failure
    std::string replaces;  // a new file's name once it is closed whole
    std::string temporary; // its name until then, beside the old file;
                           // empty when the old file is written in place
    bool writeFailed = false;
};

// An existing file, read and write; a missing or read-only file, or one
// that is no regular file (a FIFO, a device), fails.
void OpenRecordFile(RecordFile& f, std::string_view name, int size);
// An existing file, read only: a read-only file opens too; one that is no
// regular file fails.
void OpenRecordFileForReading(RecordFile& f, std::string_view name, int size);
// Creates the file, or replaces an existing one: the new file is written
// beside it and takes its name, and its permissions, only when CloseFile
// finds it whole. Until then, and after any failure, the old file stays as
// it was. A read-only file, or one that is no regular file, fails at once.
// Where no new file can be made beside a writable one (the directory takes
// none) or it would leave the file's other names (hard links) behind, the
// file itself is rewritten from its start, and CloseFile cuts it at what
// was written and puts it on the disk.
void CreateRecordFile(RecordFile& f, std::string_view name, int size);
void ReadRecord(RecordFile& f, void* buffer);          // short: 100
void WriteRecord(RecordFile& f, const void* buffer);   // short: 101
// Up to n records; a short count is no failure.
int ReadBytes(RecordFile& f, void* buffer, int n);
int WriteBytes(RecordFile& f, const void* buffer, int n);
void SeekRecord(RecordFile& f, long p);
// Puts what was written to f on the disk; a failure is 101 unless the
// system's error has a code of its own.
void FlushFile(RecordFile& f);
void CloseFile(RecordFile& f);

struct TextFile {
    int fd = -1;
    std::string name;         // as opened, for the reason of a failure
    std::string buffer;       // data read but not yet taken
    std::size_t next = 0;
    bool atEnd = false;       // end of data or ^Z seen
};

// An existing text file, read only; one that is no regular file fails.
void OpenTextFile(TextFile& f, std::string_view name);
// The line's first max characters; the rest and its end (CR, and an LF
// right after it) are skipped; a lone LF is ordinary text.
std::string ReadTextLine(TextFile& f, int max);
// True at the end of the data or at a ^Z.
bool AtTextEnd(TextFile& f);
void CloseTextFile(TextFile& f);
