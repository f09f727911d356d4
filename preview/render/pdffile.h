#pragma once
// The PDF written by us, sheet by sheet: each page's text as runs of glyphs
// in the embedded faces, its rules as filled rectangles and each ink's dots
// as one stencil mask; the fonts, the page tree and the cross-reference
// table at the end. Memory stays that of one sheet.
#include <string>
#include <vector>

#include "fonts.h"
#include "page.h"
#include "pdffonts.h"
#include "pdfwriter.h"

struct PdfFile {
    PdfWriter writer;
    EmbeddedFonts fonts;
    int catalog = 0, pageTree = 0, info = 0;
    std::vector<int> pages;   // the page objects
    std::string content;      // the page being drawn, kept from page to page
    std::string cells;        // a mask's bytes
    std::string title, creator;
};

void StartPdfFile(PdfFile& file, PdfWrite write, void* closure, const std::string& title, const std::string& creator);
void FreePdfFile(PdfFile& file);
// Writes the sheet as the next page; false when a font is missing
// (fonts.error says why) or writing failed.
bool WritePdfPage(PdfFile& file, const Page& page, FontSet& fonts);
// The fonts, the page tree and the trailer; false, with the reason where it
// is not the output's, when that failed.
bool FinishPdfFile(PdfFile& file, std::string& error);
