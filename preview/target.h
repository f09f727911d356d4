#pragma once
// The renderer's output as files: the PDF's one file or a file per sheet, each
// written beside its final name (see outputfiles.h), or standard output.
#include <cstdio>
#include <string>

#include "outputfiles.h"
#include "render.h"

struct OutputTarget {
    std::string output;         // the name given, or "-" for standard output
    OutputFiles files;
    std::FILE* file = nullptr;  // the one being written
    std::string fileName;
    int sheetsInPlace = 0;      // PNG and SVG sheets written into a device or FIFO
};

// The target's streams; it must outlive the renderer's use of them.
RenderTarget TargetFor(OutputTarget& target);
// Puts the files in place; false when that failed (the reason is in files).
bool CommitTarget(OutputTarget& target);
// After a failure: closes and removes whatever was begun.
void DiscardTarget(OutputTarget& target);
