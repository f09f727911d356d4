#pragma once
// The renderer: finished sheets in, a PDF, PNG or SVG document out, each
// sheet written as it comes so that memory stays flat.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "outputformat.h"
#include "page.h"

struct RenderSetup {
    OutputFormat format = OutputFormat::Pdf;
    std::string fontFamily = "monospace";
    int dpi = 144;        // PNG
    std::string title;    // the PDF's title
};

// Where the bytes go: one stream for a PDF (page 0), one per page for PNG and
// SVG. Each returns false when its output failed; the target knows why.
struct RenderTarget {
    std::function<bool(int page)> begin;
    std::function<bool(const unsigned char* bytes, std::size_t count)> write;
    std::function<bool(int page)> end;
};

struct RendererState;  // the surface, the fonts

struct Renderer {
    std::unique_ptr<RendererState> state;
    std::string familyFound;  // the font family used
    bool familyFellBack = false;  // the one asked for is not installed
    std::string serifFound;   // the serif family of letter quality; empty: none, familyFound's
    std::string error;        // a failure not of the target's output
    Renderer();
    ~Renderer();
};

// False when no font can be found or the output cannot be started.
bool StartRenderer(Renderer& renderer, const RenderSetup& setup, RenderTarget target);
// Draws and writes out one sheet; false when that failed.
bool RenderPage(Renderer& renderer, const Page& page);
// Completes the document; false when that failed.
bool EndRenderer(Renderer& renderer);
