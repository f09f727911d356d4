// Any byte stream from a terminal or a pipe: the key decoder hands out only
// valid DOS keys, always makes progress, decides every sequence once no
// more bytes can come, and without timing does not depend on how the bytes
// arrive in pieces.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "keys.h"

namespace {
struct ScanRange {
    std::uint8_t first, last;
};

// The scan codes of the PC keyboard's extended keys.
constexpr ScanRange extendedScans[] = {
    {3, 3},     // Ctrl-@
    {15, 25},   // Shift-Tab, Alt-Q..P
    {30, 38},   // Alt-A..L
    {44, 50},   // Alt-Z..M
    {59, 68},   // F1..F10
    {71, 73},   // Home, Up, PgUp
    {75, 75},   // Left
    {77, 77},   // Right
    {79, 166},  // End .. Del, the shifted function keys, Alt digits, F11, F12, Ctrl and Alt movement
};

bool IsExtendedScan(std::uint8_t scan)
{
    for (const ScanRange& r : extendedScans)
        if (scan >= r.first && scan <= r.last) return true;
    return false;
}

void ExpectValid(const KeyInput& key)
{
    switch (key.kind) {
    case KeyInput::Key: Expect(key.code != 0, "a character key is never 0, which announces an extended key"); break;
    case KeyInput::Extended: Expect(IsExtendedScan(key.code), "an extended key has a keyboard scan code"); break;
    case KeyInput::Break: Expect(key.code == 0, "Ctrl-Break carries no code"); break;
    case KeyInput::EndOfInput: Expect(false, "the end of input comes only once the input has ended"); break;
    }
}

// What DecodeKey promises about one decision on bytes.
void ExpectDecision(std::string_view bytes, KeySource source, bool final)
{
    const KeyDecoding d = DecodeKey(bytes, source, final);
    if (d.result == KeyDecoding::Incomplete) {
        Expect(!final, "with no more bytes to come a sequence is decided");
        return;
    }
    Expect(d.length >= 1 && d.length <= bytes.size(), "a decision takes at least one byte and no byte it was not given");
    if (d.result == KeyDecoding::Key) ExpectValid(d.key);
    if (d.result == KeyDecoding::Suspend) Expect(source == KeySource::Terminal, "only a terminal suspends");
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first >= 0x20 && first < 0x7F)
        Expect(d.result == KeyDecoding::Key && d.key.kind == KeyInput::Key && d.key.code == first && d.length == 1,
               "a printable character is its own key");
}

struct Decoded {
    std::vector<KeyInput> keys;
    int suspends = 0;
};

// Takes every key there is now; with waitOut, also waits until a pending
// sequence is due to be decided, and it is then.
void TakeAll(KeyDecoder& decoder, std::int64_t& now, bool waitOut, Decoded& out)
{
    // Every pass takes a byte at least, or ends.
    const std::size_t passes = decoder.pending.size() + 2;
    for (std::size_t pass = 0; pass < passes; ++pass) {
        TakenKey t = TakeKey(decoder, now);
        if (t.result == TakenKey::Key) {
            if (t.key.kind == KeyInput::EndOfInput) {
                Expect(decoder.inputEnded && decoder.pending.empty(), "the end of input comes after every key");
                out.keys.push_back(t.key);
                return;
            }
            ExpectValid(t.key);
            out.keys.push_back(t.key);
            continue;
        }
        if (t.result == TakenKey::Suspend) {
            ++out.suspends;
            continue;
        }
        if (t.decideAtMs < 0 || !waitOut) {
            Expect(!decoder.inputEnded, "after the end of input every sequence is decided");
            return;
        }
        Expect(t.decideAtMs > now, "a decision due now is taken now");
        now = t.decideAtMs;
        const TakenKey later = TakeKey(decoder, now);
        Expect(later.result != TakenKey::None || later.decideAtMs < 0, "once the Esc delay has passed the sequence is decided");
        if (later.result == TakenKey::Key) {
            ExpectValid(later.key);
            out.keys.push_back(later.key);
        } else if (later.result == TakenKey::Suspend) {
            ++out.suspends;
        }
    }
    Expect(false, "taking keys always comes to an end");
}

// Feeds the stream whole, or in pieces of 1..8 bytes with gaps of 0 or
// 50 ms, sometimes waiting out the Esc delay after a piece.
Decoded Decode(std::string_view stream, KeySource source, bool whole, std::uint32_t seed)
{
    KeyDecoder decoder;
    decoder.source = source;
    std::int64_t now = 1000;
    Decoded out;
    for (std::size_t at = 0; at < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = whole ? stream.size() : std::min<std::size_t>(1 + (seed >> 16) % 8, stream.size() - at);
        FeedKeyBytes(decoder, stream.substr(at, piece), now);
        at += piece;
        TakeAll(decoder, now, (seed >> 25) & 1, out);
        now += (seed >> 24) & 1 ? 50 : 0;
    }
    EndKeyInput(decoder);
    TakeAll(decoder, now, true, out);
    Expect(!out.keys.empty() && out.keys.back().kind == KeyInput::EndOfInput, "the input ends with the end of input");
    return out;
}

bool SameKeys(const std::vector<KeyInput>& a, const std::vector<KeyInput>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].code != b[i].code) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint32_t seed = data[0];
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    for (std::size_t at = 0; at < stream.size(); ++at)
        for (KeySource source : {KeySource::Terminal, KeySource::Plain})
            for (bool final : {false, true}) ExpectDecision(stream.substr(at), source, final);

    Decode(stream, KeySource::Terminal, false, seed);
    const Decoded whole = Decode(stream, KeySource::Plain, true, seed);
    const Decoded pieces = Decode(stream, KeySource::Plain, false, seed);
    Expect(SameKeys(whole.keys, pieces.keys), "from a pipe the keys do not depend on how the bytes arrive");
    Expect(whole.suspends == 0, "a pipe never suspends");
    return 0;
}
