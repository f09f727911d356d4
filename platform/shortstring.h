#pragma once
// A length-prefixed string with room for N characters, laid out as in the
// settings file and the configuration block: one length byte, then N bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

template <std::size_t N>
struct ShortString {
    std::uint8_t length = 0;
    char chars[N] = {};
};

// Keeps the first N characters of a longer text.
template <std::size_t N>
constexpr void Assign(ShortString<N>& s, std::string_view text)
{
    std::size_t n = text.size() < N ? text.size() : N;
    for (std::size_t i = 0; i < n; ++i) s.chars[i] = text[i];
    s.length = static_cast<std::uint8_t>(n);
}

// A damaged length byte never reads past the room of the string.
template <std::size_t N>
constexpr std::string_view Text(const ShortString<N>& s)
{
    return std::string_view(s.chars, s.length < N ? s.length : N);
}

template <std::size_t N>
constexpr ShortString<N> MakeShortString(std::string_view text)
{
    ShortString<N> s;
    Assign(s, text);
    return s;
}
