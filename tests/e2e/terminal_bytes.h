#pragma once
// What a terminal sends for keys, and the palette index a DOS colour is shown in.
#include <array>
#include <string_view>

namespace keyBytes {
inline constexpr std::string_view esc = "\x1b";
inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view ctrlC = "\x03";
inline constexpr std::string_view backspace = "\x7f";
inline constexpr std::string_view up = "\x1b[A";
inline constexpr std::string_view down = "\x1b[B";
inline constexpr std::string_view right = "\x1b[C";
inline constexpr std::string_view left = "\x1b[D";
inline constexpr std::string_view home = "\x1b[H";
inline constexpr std::string_view end = "\x1b[F";
inline constexpr std::string_view insert = "\x1b[2~";
inline constexpr std::string_view del = "\x1b[3~";
}  // namespace keyBytes

// DOS colours 0..15 and the ANSI palette entry that shows each: blue and red
// (and their bright forms) change places.
inline constexpr std::array<int, 16> ansiOfDosColor = {0, 4, 2, 6, 1, 5, 3, 7,
                                                       8, 12, 10, 14, 9, 13, 11, 15};

inline constexpr int AnsiOf(int dosColor) { return ansiOfDosColor[dosColor]; }

namespace dosColor {
inline constexpr int black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6,
                     lightGray = 7, darkGray = 8, lightBlue = 9, lightGreen = 10,
                     lightCyan = 11, lightRed = 12, lightMagenta = 13, yellow = 14, white = 15;
}  // namespace dosColor
