#pragma once
// Opening files and devices with the result codes of a failed opening.
#include <string_view>

// The result code of a failed opening of path: a missing directory on the
// way is "path not found", as on DOS, where POSIX only says that the name
// does not exist; fallback for an error the file codes do not cover.
int OpeningResult(std::string_view path, int err, int fallback);

// open(2), not inherited by other programs, retried after a signal; new
// files get the permissions the umask allows.
int OpenDescriptor(const char* path, int flags);
