#pragma once
// The renderer's output as files: the PDF's one file or a file per sheet, each
// written beside its final name (see outputfiles.h), or standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "outputfiles.h"
#include "render.h"

struct OutputTarget {
    std::string output;         // the name given, or "-" for standard output
    OutputFiles files;
    std::FILE* file = nullptr;  // the one being written
    std::string fileName;
    // A picture into a device or FIFO: its one sheet, held until the stream
    // ends, so that a second sheet is refused before a byte is written.
    bool holding = false;
    std::vector<unsigned char> heldSheet;
};

// The target's streams; it must outlive the renderer's use of them.
RenderTarget TargetFor(OutputTarget& target);
// Writes out a held sheet and puts the files in place; false when that
// failed (the reason is in files).
bool CommitTarget(OutputTarget& target);
// After a failure: closes and removes whatever was begun.
void DiscardTarget(OutputTarget& target);
