#pragma once
// Documents read back as a user's tools see them: the words of a PDF with
// each character's box and font (poppler), a PNG's pixels (cairo), an SVG's
// elements (libxml2).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct CharBox {
    double left, top, right, bottom;  // points from the page's top-left corner
};

struct Word {
    std::u32string text;
    std::vector<CharBox> chars;
    std::string font;  // the embedded font's name, subset prefix and all
};

struct PdfPage {
    double width = 0, height = 0;  // points
    std::vector<Word> words;
};

struct PdfFont {
    std::string name;
    bool embedded = false;
    bool subset = false;
};

struct PdfDocument {
    bool opened = false;
    std::vector<PdfPage> pages;
    std::vector<PdfFont> fonts;
};

PdfDocument ReadPdf(const std::filesystem::path& path);
PdfDocument ReadPdfBytes(const std::string& bytes);
// The words of a page in reading order joined by single spaces.
std::u32string PageText(const PdfPage& page);
// The page's first word that is text, or nullptr.
const Word* FindWord(const PdfPage& page, std::u32string_view text);

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct Picture {
    int width = 0, height = 0;  // 0 when the file is no PNG
    std::vector<std::uint32_t> pixels;
    Rgb At(int x, int y) const;
};

Picture ReadPng(const std::filesystem::path& path);
// A PDF's page drawn by poppler at dpiX x dpiY, without antialiasing:
// every pixel in or out.
Picture RasterisePdf(const std::filesystem::path& path, int page, double dpiX, double dpiY);
// A PNG file's colour type: 0 grey, 2 RGB, 3 paletted; -1 when unreadable.
int PngColourType(const std::filesystem::path& path);
// The mean column of a picture's ink (red below 128) in rows y0..y1, in
// pixels; -1 when there is none.
double InkColumn(const Picture& picture, int y0, int y1);
// The pixels with ink in rows y0..y1.
int InkCount(const Picture& picture, int y0, int y1);

struct SvgDocument {
    bool wellFormed = false;
    std::string width, height;             // the root's attributes
    std::map<std::string, int> elements;   // element name -> how many
};

SvgDocument ReadSvg(const std::filesystem::path& path);

std::u32string U32(const std::string& utf8);
