/*
 * Turns finished sheets into one PDF stream, or into one PNG or SVG stream per sheet.
 * StartRenderer comes first, since it creates the state the other calls dereference; RenderPage
 * follows for each sheet, then EndRenderer. What the encoders produce reaches the target through
 * WriteFileBytes. A failure sticks, as targetFailed when the output failed and as renderer.error
 * otherwise, and after either one RenderPage and EndRenderer return false without doing anything.
 */
#include "render.h"

#include <cairo-svg.h>

#include <cmath>

#include "draw.h"
#include "fonts.h"
#include "pdffile.h"
#include "picture.h"
#include "pngfile.h"

#ifndef ORV_VERSION
#error "ORV_VERSION must be defined by the build"
#endif

// Its address is handed to the PDF, PNG and cairo writers as their closure, so it must not move
// while a document is open; the renderer holds it by pointer.
struct RendererState {
    RenderSetup setup;
    RenderTarget target;
    FontSet fonts;
    TextBuffers buffers;
    PdfFile pdf;
    // Set once the PDF's stream has begun, and cleared by EndRenderer so that the file is finished
    // only once.
    bool pdfStarted = false;
    PictureBand band;  // PNG: reused while the sheets keep their size and kind
    // Goes from false to true and stays there until the next StartRenderer. While it is set
    // renderer.error is left as it was, because the target knows the reason.
    bool targetFailed = false;
};

// Defined here, as the destructor is, because unique_ptr needs the whole RendererState and the
// header only declares it.
Renderer::Renderer() = default;

Renderer::~Renderer()
{
    // A renderer that was not started has nothing to free.
    if (!state) return;
    FreePdfFile(state->pdf);
    FreeFonts(state->fonts);
}

namespace {

// The callback under all three formats. After the first failed write it passes nothing more on, so
// a library that goes on writing cannot put later bytes behind a gap.
bool WriteFileBytes(void* closure, const unsigned char* bytes, std::size_t count)
{
    RendererState& state = *static_cast<RendererState*>(closure);
    if (!state.targetFailed && !state.target.write(bytes, count)) state.targetFailed = true;
    return !state.targetFailed;
}

cairo_status_t WriteBytes(void* closure, const unsigned char* bytes, unsigned int count)
{
    return WriteFileBytes(closure, bytes, count) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Returns false so that a caller can write "end(page) || TargetFailed(state)" and both note the
// failure and pass it on.
bool TargetFailed(RendererState& state)
{
    state.targetFailed = true;
    return false;
}

// The families found so far, for the program's warnings.
void NoteFonts(Renderer& renderer)
{
    const FontSet& fonts = renderer.state->fonts;
    renderer.familyFound = fonts.typefaces[0].family;
    renderer.familyFellBack = fonts.familyFellBack;
    if (fonts.serifFound) renderer.serifFound = fonts.typefaces[1].family;
}

// False after a failure, noted as the target's, the fonts' or cairo's own.
bool Check(Renderer& renderer, cairo_status_t status)
{
    RendererState& state = *renderer.state;
    NoteFonts(renderer);
    // A success from cairo is not enough: the fonts may have failed while the page was drawn, and
    // then their message is preferred to cairo's status text.
    if (status == CAIRO_STATUS_SUCCESS && !state.targetFailed && state.fonts.error.empty()) return true;
    if (!state.targetFailed && renderer.error.empty())
        renderer.error = state.fonts.error.empty() ? cairo_status_to_string(status) : state.fonts.error;
    return false;
}

// A point is 1/72 inch, so 144 dpi gives 2 pixels per point.
double PixelsPerPoint(const RenderSetup& setup) { return setup.dpi / 72.0; }

void PaintPaper(cairo_t* cr)
{
    // An SVG page has no background of its own; without this it would show whatever lies behind
    // it.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
}

bool RenderPdfPage(Renderer& renderer, const Page& page)
{
    RendererState& state = *renderer.state;
    const bool written = WritePdfPage(state.pdf, page, state.fonts);
    NoteFonts(renderer);
    if (written) return true;
    if (!state.targetFailed && renderer.error.empty())
        renderer.error = state.fonts.error.empty() ? "the page cannot be compressed" : state.fonts.error;
    return false;
}

// A sheet in black ink is drawn as ink coverage and written as grey, a
// quarter of the bytes of RGB; a sheet with colour as RGB.
bool RenderPngPage(Renderer& renderer, const Page& page)
{
    RendererState& state = *renderer.state;
    const int dpi = state.setup.dpi;
    if (!state.target.begin(page.number)) return TargetFailed(state);
    PngWriter writer;
    // The steps run in this order and the first failure skips the rest, so EndPng completes only a
    // picture whose rows were all drawn with working fonts.
    const bool written =
        StartPng(writer, PictureWidth(page, dpi), PictureHeight(page, dpi), !HasColour(page), dpi, WriteFileBytes, &state) &&
        DrawPicture(page, dpi, state.fonts, state.buffers, state.band, writer, renderer.error) &&
        state.fonts.error.empty() && EndPng(writer);
    NoteFonts(renderer);
    if (!written) {
        if (!state.targetFailed && renderer.error.empty())
            renderer.error = state.fonts.error.empty() ? "the picture cannot be encoded" : state.fonts.error;
        return false;
    }
    // The target's end is reached only by a complete picture; after a failure the stream stays
    // begun and is left to the target's owner to discard.
    return state.target.end(page.number) || TargetFailed(state);
}

bool RenderSvgPage(Renderer& renderer, const Page& page)
{
    RendererState& state = *renderer.state;
    if (!state.target.begin(page.number)) return TargetFailed(state);
    // The surface is sized in points, which is why the page's units are divided here and the
    // document unit is set to match.
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(WriteBytes, &state, page.width / UnitsPerPointX, page.height / UnitsPerPointY);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
    cairo_t* cr = cairo_create(surface);
    PaintPaper(cr);
    DrawPage(cr, page, state.fonts, state.buffers);
    cairo_destroy(cr);
    // Finishing writes out what cairo still holds, so the status is read after it, to catch a
    // failure in the last bytes, and before the surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return Check(renderer, status) && (state.target.end(page.number) || TargetFailed(state));
}

}  // namespace

bool StartRenderer(Renderer& renderer, const RenderSetup& setup, RenderTarget target)
{
    renderer.state = std::make_unique<RendererState>();
    RendererState& state = *renderer.state;
    state.setup = setup;
    state.target = std::move(target);
    // Fonts are started for the scale they will be drawn at: pixels for a PNG, a factor of 2 at
    // 144 dpi, and plain points for PDF and SVG.
    cairo_matrix_t device;
    if (setup.format == OutputFormat::Png) cairo_matrix_init_scale(&device, PixelsPerPoint(setup), PixelsPerPoint(setup));
    else cairo_matrix_init_identity(&device);
    StartFonts(state.fonts, setup.fontFamily, device);
    // A PDF is one stream for all sheets, begun here as page 0; PNG and SVG begin theirs in
    // RenderPage.
    if (setup.format != OutputFormat::Pdf) return true;
    if (!state.target.begin(0)) return TargetFailed(state);
    StartPdfFile(state.pdf, WriteFileBytes, &state, setup.title, "prnview " ORV_VERSION);
    state.pdfStarted = true;
    return true;
}

bool RenderPage(Renderer& renderer, const Page& page)
{
    if (renderer.state->targetFailed || !renderer.error.empty()) return false;
    switch (renderer.state->setup.format) {
    case OutputFormat::Pdf: return RenderPdfPage(renderer, page);
    case OutputFormat::Png: return RenderPngPage(renderer, page);
    case OutputFormat::Svg: return RenderSvgPage(renderer, page);
    }
    return false;
}

bool EndRenderer(Renderer& renderer)
{
    RendererState& state = *renderer.state;
    if (state.targetFailed || !renderer.error.empty()) return false;
    // For PNG and SVG each sheet has already ended its own stream, so nothing is left to complete.
    if (!state.pdfStarted) return true;
    state.pdfStarted = false;
    std::string error;
    if (!FinishPdfFile(state.pdf, error)) {
        // A reason already recorded is kept, and a failed target leaves the message to the target.
        if (!state.targetFailed && renderer.error.empty()) renderer.error = error.empty() ? "cannot be written" : error;
        return false;
    }
    return state.target.end(0) || TargetFailed(state);
}
