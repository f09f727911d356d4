/*
 * Walks the output byte by byte, passes plain text and other escape sequences through unchanged,
 * and wraps complete CSI sequences ending in J, K or X.
 */
#include "erase_default.h"

std::string EraseInDefaultColours(std::string_view bytes, std::string& carry)
{
    std::string in = carry + std::string(bytes), out;
    carry.clear();
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != '\x1b') {
            out += in[i++];
            continue;
        }
        if (i + 1 == in.size()) {
            carry = in.substr(i);
            break;
        }
        if (in[i + 1] != '[') {
            out += in[i++];
            continue;
        }
        std::size_t end = i + 2;
        while (end < in.size() && (in[end] < 0x40 || in[end] > 0x7E)) ++end;
        // No final byte yet: after ESC [ 2 the three bytes wait in carry, and a J at the start of
        // the next piece completes the erase.
        if (end == in.size()) {
            carry = in.substr(i);
            break;
        }
        std::string sequence = in.substr(i, end + 1 - i);
        char final = in[end];
        if (final == 'J' || final == 'K' || final == 'X') out += "\x1b" "7\x1b[49m" + sequence + "\x1b" "8";
        else out += sequence;
        i = end + 1;
    }
    return out;
}
