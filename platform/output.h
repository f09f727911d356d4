#pragma once
// Writing that a signal or a short write does not cut off.
#include <string_view>

// Returns false when the descriptor refuses the bytes (closed, hung up).
bool WriteAll(int fd, std::string_view bytes);
