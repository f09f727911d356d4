#pragma once
// PDF's syntax written straight out: numbered objects and their offsets,
// numbers formatted without printf, streams through one deflater reused
// for all of them, and the cross-reference table at the end.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Takes the next bytes of the file; false when they could not be written.
using PdfWrite = bool (*)(void* closure, const unsigned char* bytes, std::size_t count);

struct PdfWriter {
    PdfWrite write = nullptr;
    void* closure = nullptr;
    std::string pending;                 // written out in large pieces
    std::uint64_t flushed = 0;           // bytes written before pending
    std::vector<std::uint64_t> offsets;  // of each object, by number - 1
    z_stream deflater{};
    bool deflating = false;              // deflater set up
    std::string packed;                  // a stream's deflated bytes
    bool failed = false;
};

void StartPdfWriter(PdfWriter& writer, PdfWrite write, void* closure);
void FreePdfWriter(PdfWriter& writer);

// A new object's number, for references before it is written.
int NewObject(PdfWriter& writer);
// "n 0 obj": the object's bytes follow, then EndObject.
void BeginObject(PdfWriter& writer, int number);
void EndObject(PdfWriter& writer);
// The whole object at once.
void WriteObject(PdfWriter& writer, int number, std::string_view body);
// The object as a deflated stream of data, its dictionary's other entries
// (without the brackets) before the length.
void WriteStream(PdfWriter& writer, int number, std::string_view entries, std::string_view data);
// The cross-reference table and trailer; false when anything failed.
bool FinishPdfWriter(PdfWriter& writer, int catalog, int info);

void Put(PdfWriter& writer, std::string_view bytes);
// Writes out what is pending: a page is written out when it is done.
void Flush(PdfWriter& writer);

// Numbers as PDF writes them: integers, and decimals to a thousandth (or
// to as many places as given, at most 9) without trailing zeros.
void AppendInteger(std::string& out, std::int64_t value);
void AppendNumber(std::string& out, double value, int places = 3);
// "n 0 R"
void AppendReference(std::string& out, int number);
// A text string: literal where it is printable ASCII, else UTF-16 in hex.
void AppendTextString(std::string& out, std::string_view utf8);
