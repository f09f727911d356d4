/*
 * Builds a sample executable, snapshots directories, fills a small mounted file system and scans
 * output for stray controls. The scan takes one code point at a time and passes each Esc to two
 * matchers, whose 0 means no match; any other length is skipped whole. The sample's layout and its
 * block offset are stated separately and must change together.
 */
#include "faults.h"

#include <algorithm>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {
const std::string marker = "OrvConfigure";
// "MZ" and 98 filler bytes make 100, the marker's letters 12 more: the block takes bytes 112 to
// 145.
constexpr std::size_t sampleBlockAt = 100 + 12;
}  // namespace

std::string SampleExecutable()
{
    return "MZ" + std::string(98, '\x90') + marker + std::string(BlockSize, '\xAA') + std::string(300, '\x55');
}

std::size_t SampleBlockAt() { return sampleBlockAt; }

DirectoryState StateOf(const fs::path& dir)
{
    DirectoryState state;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        // The link itself is examined, not its target, so a dangling link is still recorded.
        const fs::file_status s = e.symlink_status();
        EntryState entry{s.type(), s.permissions(), {}};
        // Other kinds keep empty bytes; opening a FIFO here could block.
        if (s.type() == fs::file_type::regular) entry.bytes = ReadFile(e.path());
        state[e.path().lexically_relative(dir).string()] = entry;  // a link by its own name
    }
    return state;
}

SmallFileSystem::SmallFileSystem(const fs::path& where) : path(where)
{
    fs::create_directory(path);
    // On failure the object still exists with mounted false, so a test can report whyNot.
    if (mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0)
        mounted = true;
    else
        whyNot = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + "): run as root with mount rights";
}

SmallFileSystem::~SmallFileSystem()
{
    // A lazy unmount succeeds even while a file there is still open. The directory stays.
    if (mounted) umount2(path.c_str(), MNT_DETACH);
}

// Call this only when mounted is true: it writes until whatever file system holds path refuses
// more.
void SmallFileSystem::Fill() const
{
    const int fd = open((path / "FILLER").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const char block[4096] = {};
    while (fd >= 0 && write(fd, block, sizeof block) > 0) {
    }
    if (fd >= 0) close(fd);
}

namespace {
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point at output[i] and its length in bytes; 0 bytes when broken.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& c)
{
    const auto b = static_cast<unsigned char>(s[i]);
    // C0, C1, F5 and above, and a lone continuation byte cannot start a character.
    const std::size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // The shift drops the length bits: for C3 A9 the mask is 1F, leaving 3, and the next byte
    // makes it E9.
    c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(next)) return 0;
        c = c << 6 | (next & 0x3F);
    }
    return n;
}

// The length of the CSI sequence at s[i] (Esc '['), 0 when it is none.
std::size_t CsiLength(std::string_view s, std::size_t i)
{
    if (i + 1 >= s.size() || s[i + 1] != '[') return 0;
    std::size_t j = i + 2;
    while (j < s.size() && s[j] >= 0x30 && s[j] <= 0x3F) ++j;
    while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x2F) ++j;
    // One final byte must follow the parameters and intermediates: Esc [ 4 space q gives 5.
    if (j >= s.size() || s[j] < 0x40 || s[j] > 0x7E) return 0;
    return j + 1 - i;
}

// The length of the cursor colour's OSC sequence at s[i] (Esc ']', 12 and
// a colour name, or 112, then BEL), 0 when it is none.
std::size_t CursorColourLength(std::string_view s, std::size_t i)
{
    for (std::string_view start : {"\x1b]12;", "\x1b]112"}) {
        if (s.substr(i, start.size()) != start) continue;
        std::size_t j = i + start.size();
        while (j < s.size() && s[j] >= 0x20 && s[j] < 0x7F) ++j;
        // The closing BEL is counted in, so the scan never meets it as a bell.
        return j < s.size() && s[j] == '\a' ? j + 1 - i : 0;
    }
    return 0;
}
}  // namespace

std::string ControlLeak(std::string_view output, bool bellAllowed)
{
    for (std::size_t i = 0; i < output.size();) {
        char32_t c = 0;
        const std::size_t n = DecodeUtf8(output, i, c);
        const std::string at = " at byte " + std::to_string(i);
        if (n == 0) return "broken UTF-8" + at;
        if (c == 0) return "NUL" + at;
        // This catches C2 9B; a raw 9B has already returned as broken UTF-8.
        if (c >= 0x80 && c <= 0x9F) return "C1 control" + at;
        if (c == 0x07 && !bellAllowed) return "BEL" + at;
        if (c == 0x1B) {
            const std::size_t csi = std::max(CsiLength(output, i), CursorColourLength(output, i));
            if (csi == 0) return "Esc not starting a CSI sequence" + at;
            i += csi;
            continue;
        }
        i += n;
    }
    return "";
}

RunOptions OrvinstIn(const WorkDir& dir) { return ProgramIn(ORVINST_PATH, dir.path); }
RunOptions GlimprintIn(const WorkDir& dir) { return ProgramIn(GLIMPRINT_PATH, dir.path); }
