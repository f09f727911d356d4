#pragma once
// Opening files and devices as C run-time descriptors, always binary: the
// text mode would turn LF into CR LF and stop at ^Z.
#include <string_view>

// The result code of the opening that just failed: the system's own DOS
// error where it is one (2, 3, 4, 5), else from errno; fallback for an
// error the file codes do not cover.
int OpeningResult(int fallback);

// _wopen of a UTF-8 name, binary and not inherited by other programs.
int OpenDescriptor(std::string_view path, int flags);
