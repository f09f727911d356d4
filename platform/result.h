#pragma once
// The pending result code shared by the file and printer operations, and
// the translation of system error numbers into DOS result codes.
#include <cerrno>
#include <string_view>

#include "files.h"

// Sets the pending result code (read and cleared by LastResult); the
// failure names no file and no reason.
void SetResult(int code);
// SetFailure with a system error number's own words for the failure.
void SetSystemFailure(int code, std::string_view name, int err);

struct ErrorCode {
    int err;      // system error number
    int result;   // DOS result code
};

// The result code for err from table; fallback when err has no entry.
template <int N>
constexpr int ResultOf(const ErrorCode (&table)[N], int err, int fallback)
{
    for (const ErrorCode& e : table)
        if (e.err == err) return e.result;
    return fallback;
}

constexpr ErrorCode fileErrors[] = {
    {ENOENT, ResultFileNotFound}, {ENOTDIR, ResultPathNotFound}, {EMFILE, ResultTooManyFiles},
    {ENFILE, ResultTooManyFiles}, {EACCES, ResultAccessDenied},  {EPERM, ResultAccessDenied},
    {EROFS, ResultAccessDenied},  {EISDIR, ResultAccessDenied},  {ENOSPC, ResultShortWrite},
    {EFBIG, ResultShortWrite},
};

// The printer's own faults; the file codes where they apply first.
constexpr ErrorCode printerErrors[] = {
    {EPIPE, ResultWriteFault},      {EIO, ResultWriteFault},      {EAGAIN, ResultDeviceNotReady},
    {EBUSY, ResultDeviceNotReady}, {ENOSPC, ResultShortWrite},    {EFBIG, ResultShortWrite},
};

// A system call interrupted by a signal: lets a Ctrl-Break or a terminating
// signal take effect before the call is retried.
void AfterInterrupt();
