#include "render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>

#include "draw.h"
#include "fonts.h"
#include "picture.h"
#include "pngfile.h"

#ifndef ORV_VERSION
#error "ORV_VERSION must be defined by the build"
#endif

struct RendererState {
    RenderSetup setup;
    RenderTarget target;
    FontSet fonts;
    TextBuffers buffers;
    cairo_surface_t* document = nullptr;  // the PDF, open from start to end
    cairo_t* cr = nullptr;
    PictureBand band;                     // PNG: reused while the sheets keep their size and kind
    bool targetFailed = false;
};

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    if (!state) return;
    if (state->cr) cairo_destroy(state->cr);
    if (state->document) cairo_surface_destroy(state->document);
    FreeFonts(state->fonts);
}

namespace {

cairo_status_t WriteBytes(void* closure, const unsigned char* bytes, unsigned int count)
{
    RendererState& state = *static_cast<RendererState*>(closure);
    if (!state.targetFailed && !state.target.write(bytes, count)) state.targetFailed = true;
    return state.targetFailed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

bool WritePngBytes(void* closure, const unsigned char* bytes, std::size_t count)
{
    return WriteBytes(closure, bytes, static_cast<unsigned int>(count)) == CAIRO_STATUS_SUCCESS;
}

bool TargetFailed(RendererState& state)
{
    state.targetFailed = true;
    return false;
}

// False after a failure, noted as the target's or as cairo's own.
bool Check(Renderer& renderer, cairo_status_t status)
{
    if (status == CAIRO_STATUS_SUCCESS && !renderer.state->targetFailed) return true;
    if (!renderer.state->targetFailed && renderer.error.empty()) renderer.error = cairo_status_to_string(status);
    return false;
}

double PixelsPerPoint(const RenderSetup& setup) { return setup.dpi / 72.0; }

void PaintPaper(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
}

bool RenderPdfPage(Renderer& renderer, const Page& page)
{
    RendererState& state = *renderer.state;
    cairo_pdf_surface_set_size(state.document, page.width / UnitsPerPointX, page.height / UnitsPerPointY);
    DrawPage(state.cr, page, state.fonts, state.buffers, MaskKind::Multiplied);
    cairo_show_page(state.cr);
    return Check(renderer, cairo_status(state.cr));
}

// A sheet in black ink is drawn as ink coverage and written as grey, a
// quarter of the bytes of RGB; a sheet with colour as RGB.
bool RenderPngPage(Renderer& renderer, const Page& page)
{
    RendererState& state = *renderer.state;
    const int dpi = state.setup.dpi;
    if (!state.target.begin(page.number)) return TargetFailed(state);
    PngWriter writer;
    const bool written =
        StartPng(writer, PictureWidth(page, dpi), PictureHeight(page, dpi), !HasColour(page), dpi, WritePngBytes, &state) &&
        DrawPicture(page, dpi, state.fonts, state.buffers, state.band, writer, renderer.error) && EndPng(writer);
    if (!written) {
        if (!state.targetFailed && renderer.error.empty()) renderer.error = "the picture cannot be encoded";
        return false;
    }
    return state.target.end(page.number) || TargetFailed(state);
}

bool RenderSvgPage(Renderer& renderer, const Page& page)
{
    RendererState& state = *renderer.state;
    if (!state.target.begin(page.number)) return TargetFailed(state);
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(WriteBytes, &state, page.width / UnitsPerPointX, page.height / UnitsPerPointY);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
    cairo_t* cr = cairo_create(surface);
    PaintPaper(cr);
    DrawPage(cr, page, state.fonts, state.buffers, MaskKind::Png);
    cairo_destroy(cr);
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
    cairo_matrix_t device;
    if (setup.format == OutputFormat::Png) cairo_matrix_init_scale(&device, PixelsPerPoint(setup), PixelsPerPoint(setup));
    else cairo_matrix_init_identity(&device);
    if (!LoadFonts(state.fonts, setup.fontFamily, device, renderer.error)) return false;
    renderer.familyFound = state.fonts.typefaces[0].family;
    renderer.familyFellBack = state.fonts.familyFellBack;
    if (state.fonts.serifFound) renderer.serifFound = state.fonts.typefaces[1].family;
    if (setup.format != OutputFormat::Pdf) return true;

    if (!state.target.begin(0)) return TargetFailed(state);
    // The size is set again for each sheet before it is drawn.
    state.document = cairo_pdf_surface_create_for_stream(WriteBytes, &state, 612, 792);
    if (!Check(renderer, cairo_surface_status(state.document))) return false;
    cairo_pdf_surface_set_metadata(state.document, CAIRO_PDF_METADATA_CREATOR, "prnview " ORV_VERSION);
    if (!setup.title.empty()) cairo_pdf_surface_set_metadata(state.document, CAIRO_PDF_METADATA_TITLE, setup.title.c_str());
    state.cr = cairo_create(state.document);
    return Check(renderer, cairo_status(state.cr));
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
    if (!state.document) return true;
    cairo_destroy(state.cr);
    state.cr = nullptr;
    cairo_surface_finish(state.document);
    const cairo_status_t status = cairo_surface_status(state.document);
    cairo_surface_destroy(state.document);
    state.document = nullptr;
    return Check(renderer, status) && (state.target.end(0) || TargetFailed(state));
}
