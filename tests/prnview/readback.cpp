/*
 * Turns finished PDF, PNG and SVG output back into plain structs that tests can compare. The PDF
 * readers share one routine that copies pages, words, character boxes and fonts out of poppler, so
 * results hold no library objects. PNGs and rasterised PDF pages both end as rows of 32-bit pixels
 * packed without padding, which the ink measures read through one accessor. Input that cannot be
 * opened gives an empty result, not an exception, so callers check the opened flag, the
 * well-formed flag or the size first.
 */
#include "readback.h"

#include <cairo.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <poppler-document.h>
#include <poppler-font.h>
#include <poppler-image.h>
#include <poppler-page.h>
#include <poppler-page-renderer.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Takes ownership of document and deletes it once everything is copied. A null document, which
// poppler returns when loading fails, leaves opened false with no pages or fonts.
PdfDocument ReadDocument(poppler::document* document)
{
    PdfDocument result;
    if (!document) return result;
    result.opened = true;
    for (int i = 0; i < document->pages(); ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        PdfPage read;
        const poppler::rectf box = page->page_rect();
        read.width = box.width();
        read.height = box.height();
        // The font flag is what makes get_font_name usable on the words below.
        for (const poppler::text_box& word : page->text_list(poppler::page::text_list_include_font)) {
            Word out;
            const poppler::byte_array utf8 = word.text().to_utf8();
            // Decoding to code points makes the index below count characters, not bytes: é is two
            // bytes of UTF-8 but has one box.
            out.text = U32(std::string(utf8.begin(), utf8.end()));
            for (std::size_t c = 0; c < out.text.size(); ++c) {
                const poppler::rectf r = word.char_bbox(c);
                out.chars.push_back({r.left(), r.top(), r.right(), r.bottom()});
            }
            out.font = word.get_font_name();
            read.words.push_back(std::move(out));
        }
        result.pages.push_back(std::move(read));
    }
    for (const poppler::font_info& font : document->fonts())
        result.fonts.push_back({font.name(), font.is_embedded(), font.is_subset()});
    delete document;
    return result;
}

}  // namespace

PdfDocument ReadPdf(const std::filesystem::path& path)
{
    return ReadDocument(poppler::document::load_from_file(path.string()));
}

PdfDocument ReadPdfBytes(const std::string& bytes)
{
    // poppler does not copy raw data, so bytes must stay alive while the document does. That is
    // only for this call, as ReadDocument deletes the document before returning.
    return ReadDocument(poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
}

// Matches a whole word exactly, not a part of one. The pointer goes into page.words, so it lasts
// only while the page lives and its words are unchanged.
const Word* FindWord(const PdfPage& page, std::u32string_view text)
{
    for (const Word& word : page.words)
        if (word.text == text) return &word;
    return nullptr;
}

std::u32string PageText(const PdfPage& page)
{
    std::u32string text;
    for (const Word& word : page.words) {
        if (!text.empty()) text += U' ';
        text += word.text;
    }
    return text;
}

// The page index counts from 0. A file that does not load, an index past the last page or a failed
// render gives a 0 x 0 picture.
Picture RasterisePdf(const std::filesystem::path& path, int page, double dpiX, double dpiY)
{
    Picture picture;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.string()));
    if (!document || page >= document->pages()) return picture;
    std::unique_ptr<poppler::page> drawn(document->create_page(page));
    poppler::page_renderer renderer;
    // Four bytes a pixel with red in bits 16 to 23 is the layout that the copy below and
    // Picture::At rely on. No render hints are set, which leaves poppler's antialiasing off.
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::image image = renderer.render_page(drawn.get(), dpiX, dpiY);
    if (!image.is_valid()) return picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        // Rows are copied one by one because bytes_per_row may include padding, while
        // picture.pixels has none.
        const char* row = image.const_data() + static_cast<std::ptrdiff_t>(y) * image.bytes_per_row();
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)], row,
                    static_cast<std::size_t>(picture.width) * 4);
    }
    return picture;
}

// Row y1 itself is not read. Ink is judged by red alone, so a colour with red of 128 or more
// counts as paper. Ink at columns 10, 10 and 13 gives 11.
double InkColumn(const Picture& picture, int y0, int y1)
{
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y).red < 128) {
                sum += x;
                ++count;
            }
        }
    }
    return count ? sum / count : -1;
}

int InkCount(const Picture& picture, int y0, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < picture.width; ++x) count += picture.At(x, y).red < 128;
    return count;
}

// The caller keeps x and y inside the picture. Pixels are 0xAARRGGBB with alpha dropped:
// 0xFFFF8000 gives red 255, green 128, blue 0.
Rgb Picture::At(int x, int y) const
{
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
}

Picture ReadPng(const std::filesystem::path& path)
{
    Picture picture;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < picture.height; ++y) {
            // The stride is in bytes, so it is added before the cast to 32-bit pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
        }
    }
    // Also runs after a failed load, since cairo then returns an error surface, not null.
    cairo_surface_destroy(surface);
    return picture;
}

int PngColourType(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4 of width, 4 of height and 1 of
    // bit depth put the colour type at index 25. A shorter file fails the read and gives -1.
    char header[26] = {};
    if (!in.read(header, sizeof header)) return -1;
    return static_cast<unsigned char>(header[25]);  // IHDR's colour type
}

namespace {

// Walks siblings in the loop and children by recursion, adding to the counts already in elements.
// A null node, such as a missing root or a leaf's children, ends it at once.
void CountElements(xmlNode* node, std::map<std::string, int>& elements)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) ++elements[reinterpret_cast<const char*>(node->name)];
        CountElements(node->children, elements);
    }
}

std::string Attribute(xmlNode* node, const char* name)
{
    // xmlGetProp returns an allocated copy that has to be released with xmlFree. An absent
    // attribute and an empty one both come back as an empty string.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

}  // namespace

SvgDocument ReadSvg(const std::filesystem::path& path)
{
    SvgDocument svg;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Without the recover option, malformed XML yields null, so getting a document means it is
    // well formed. The name only labels the buffer, and XML_PARSE_NONET keeps the parser off the
    // network.
    xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "page.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return svg;
    svg.wellFormed = true;
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root) {
        svg.width = Attribute(root, "width");
        svg.height = Attribute(root, "height");
    }
    CountElements(root, svg.elements);
    xmlFreeDoc(doc);
    return svg;
}

std::u32string U32(const std::string& utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length, and the mask keeps its payload bits. For é,
        // bytes C3 A9: length 2, C3 & 1F = 3, then 3 << 6 | 29 = E9.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The size check stops a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}
