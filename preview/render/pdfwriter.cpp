/*
 * Builds the PDF's bytes in a pending buffer and hands them to the write callback in large pieces.
 * NewObject reserves a number, BeginObject records where that object starts, and FinishPdfWriter
 * turns the recorded offsets into the cross-reference table. A position in the file is always
 * flushed plus the size of pending, so bytes that bypass pending must be counted in flushed too. A
 * failure sets failed, which stays set and is reported at the end.
 */
#include "pdfwriter.h"

#include <cmath>

namespace {

// Written out in pieces of this size or more, and when a page is done.
constexpr std::size_t pieceSize = 64 * 1024;

// The deflated data in writer.packed; false when zlib failed.
bool Deflate(PdfWriter& writer, std::string_view data)
{
    // The deflater is set up on the first stream and only reset for later ones, which saves
    // allocating its state again. Each call overwrites packed.
    z_stream& zip = writer.deflater;
    if (!writer.deflating) {
        // The fastest level: text pages deflate to a fifth even so.
        if (deflateInit(&zip, 1) != Z_OK) return false;
        writer.deflating = true;
    } else if (deflateReset(&zip) != Z_OK) {
        return false;
    }
    // With room for the worst case, a single Z_FINISH call must reach the end of the stream;
    // anything else counts as a failure.
    writer.packed.resize(deflateBound(&zip, static_cast<uLong>(data.size())));
    zip.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zip.avail_in = static_cast<uInt>(data.size());
    zip.next_out = reinterpret_cast<Bytef*>(writer.packed.data());
    zip.avail_out = static_cast<uInt>(writer.packed.size());
    if (deflate(&zip, Z_FINISH) != Z_STREAM_END) return false;
    writer.packed.resize(writer.packed.size() - zip.avail_out);
    return true;
}

// A code point from UTF-8; a byte that starts no sequence stands for itself.
char32_t NextCharacter(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    // The lead byte's high bits give the length, 0 for a byte that cannot lead. For C3 A9 the
    // length is 2, C3 leaves 3, and 3 << 6 | 0x29 is U+00E9.
    const int length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
    char32_t code = length == 1 ? first : length == 2 ? first & 0x1F : length == 3 ? first & 0x0F : first & 0x07;
    bool whole = length > 0 && at + length <= text.size();
    for (int i = 1; whole && i < length; ++i) {
        whole = (byte(at + i) & 0xC0) == 0x80;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Broken sequences, surrogates and values past U+10FFFF use up just one byte, so reading goes
    // on at the next byte and always moves forward.
    if (!whole || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        ++at;
        return first;
    }
    at += length;
    return code;
}

void AppendHex16(std::string& out, unsigned value)
{
    constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[value >> shift & 0xF];
}

}  // namespace

void StartPdfWriter(PdfWriter& writer, PdfWrite write, void* closure)
{
    writer.write = write;
    writer.closure = closure;
    writer.pending.reserve(2 * pieceSize);
    // The binary comment tells transfer programs the file is not text.
    Put(writer, "%PDF-1.6\n%\xE2\xE3\xCF\xD3\n");
}

void FreePdfWriter(PdfWriter& writer)
{
    // Does nothing when no stream was ever deflated, and may be called twice.
    if (writer.deflating) deflateEnd(&writer.deflater);
    writer.deflating = false;
}

int NewObject(PdfWriter& writer)
{
    // The offset stays 0 until BeginObject; the size after the push is the number, so numbers
    // start at 1.
    writer.offsets.push_back(0);
    return static_cast<int>(writer.offsets.size());
}

void BeginObject(PdfWriter& writer, int number)
{
    // Taken before "n 0 obj" is appended, as the cross-reference table must point at the number
    // itself.
    writer.offsets[static_cast<std::size_t>(number - 1)] = writer.flushed + writer.pending.size();
    AppendInteger(writer.pending, number);
    writer.pending += " 0 obj\n";
}

void EndObject(PdfWriter& writer)
{
    writer.pending += "\nendobj\n";
    if (writer.pending.size() >= pieceSize) Flush(writer);
}

void WriteObject(PdfWriter& writer, int number, std::string_view body)
{
    BeginObject(writer, number);
    Put(writer, body);
    EndObject(writer);
}

void WriteStream(PdfWriter& writer, int number, std::string_view entries, std::string_view data)
{
    // Deflated before the object is begun, because the length goes into the dictionary ahead of
    // the data, and so that a failure leaves no half-written object.
    if (!Deflate(writer, data)) {
        writer.failed = true;
        return;
    }
    BeginObject(writer, number);
    std::string& out = writer.pending;
    out += "<<";
    out += entries;
    out += "/Filter/FlateDecode/Length ";
    AppendInteger(out, static_cast<std::int64_t>(writer.packed.size()));
    out += ">>\nstream\n";
    if (writer.packed.size() >= pieceSize) {
        // Large data goes straight to the callback without a copy into pending. What is pending
        // must go out first, or the stream would land ahead of its own dictionary.
        Flush(writer);
        writer.failed = writer.failed || !writer.write(writer.closure,
                                                       reinterpret_cast<const unsigned char*>(writer.packed.data()),
                                                       writer.packed.size());
        writer.flushed += writer.packed.size();
    } else {
        out += writer.packed;
    }
    writer.pending += "\nendstream";
    EndObject(writer);
}

bool FinishPdfWriter(PdfWriter& writer, int catalog, int info)
{
    // Must be taken before the first byte of the table is appended, since startxref gives this
    // position.
    const std::uint64_t table = writer.flushed + writer.pending.size();
    std::string& out = writer.pending;
    out += "xref\n0 ";
    AppendInteger(out, static_cast<std::int64_t>(writer.offsets.size() + 1));
    // Entry 0 is the head of the free list and no object of ours, hence the + 1 in both counts.
    out += "\n0000000000 65535 f \n";
    for (const std::uint64_t offset : writer.offsets) {
        std::string digits;
        AppendInteger(digits, static_cast<std::int64_t>(offset));
        // Entries have a fixed width of 20 bytes, so offsets are padded to ten digits: 17 becomes
        // 0000000017.
        out.append(10 - std::min<std::size_t>(10, digits.size()), '0');
        out += digits;
        // An offset of 0 means the object was numbered but never written, since the header already
        // occupies the start of the file; such an entry is marked free.
        out += offset == 0 ? " 00000 f \n" : " 00000 n \n";
        if (out.size() >= pieceSize) Flush(writer);
    }
    out += "trailer\n<</Size ";
    AppendInteger(out, static_cast<std::int64_t>(writer.offsets.size() + 1));
    out += "/Root ";
    AppendReference(out, catalog);
    out += "/Info ";
    AppendReference(out, info);
    out += ">>\nstartxref\n";
    AppendInteger(out, static_cast<std::int64_t>(table));
    out += "\n%%EOF\n";
    Flush(writer);
    return !writer.failed;
}

void Flush(PdfWriter& writer)
{
    if (writer.pending.empty()) return;
    if (!writer.failed && !writer.write(writer.closure, reinterpret_cast<const unsigned char*>(writer.pending.data()),
                                        writer.pending.size()))
        writer.failed = true;
    // Counted and cleared even after a failure, so that pending does not keep growing once writing
    // has stopped.
    writer.flushed += writer.pending.size();
    writer.pending.clear();
}

void Put(PdfWriter& writer, std::string_view bytes)
{
    writer.pending += bytes;
    if (writer.pending.size() >= pieceSize) Flush(writer);
}

void AppendInteger(std::string& out, std::int64_t value)
{
    char digits[24];
    int at = sizeof digits;
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
    std::uint64_t rest = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative) digits[--at] = '-';
    out.append(digits + at, sizeof digits - static_cast<std::size_t>(at));
}

void AppendNumber(std::string& out, double value, int places)
{
    std::int64_t unit = 1;
    for (int i = 0; i < places; ++i) unit *= 10;
    const std::int64_t scaled = std::llround(value * static_cast<double>(unit));
    // Between -1 and 0 the whole part is 0 and would lose its sign: -0.5 scales to -500, and -500
    // / 1000 is 0, so the minus is written here.
    if (scaled < 0 && scaled > -unit) out += '-';
    AppendInteger(out, scaled / unit);
    std::int64_t fraction = scaled % unit;
    if (fraction == 0) return;
    if (fraction < 0) fraction = -fraction;
    char digits[10] = {'.'};
    // Filled from the last place backwards, which keeps leading zeros: 1.05 scales to 1050, the
    // fraction 50 gives .050, and trimming leaves 1.05.
    for (int i = places; i > 0; --i, fraction /= 10) digits[i] = static_cast<char>('0' + fraction % 10);
    std::size_t length = static_cast<std::size_t>(places) + 1;
    while (digits[length - 1] == '0') --length;
    out.append(digits, length);
}

void AppendReference(std::string& out, int number)
{
    AppendInteger(out, number);
    out += " 0 R";
}

void AppendTextString(std::string& out, std::string_view utf8)
{
    bool printable = true;
    // Bytes of 0x80 and up fail this test whether char is signed or not, and so do control
    // characters such as a newline.
    for (const char c : utf8) printable = printable && c >= ' ' && c <= '~';
    if (printable) {
        out += '(';
        for (const char c : utf8) {
            // Unescaped, a bracket or backslash could end or alter the string: a(b is written as
            // (a\(b).
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
        out += ')';
        return;
    }
    // FEFF is the byte order mark by which a reader knows the string is UTF-16.
    out += "<FEFF";
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = NextCharacter(utf8, at);
        if (code < 0x10000) {
            AppendHex16(out, code);
        } else {
            AppendHex16(out, 0xD800 + ((code - 0x10000) >> 10));
            AppendHex16(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    out += '>';
}
