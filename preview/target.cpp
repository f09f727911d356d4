/*
 * Carries the renderer's begin, write and end calls to files or to standard output. The three
 * functions share one OutputTarget by reference, and begin has to succeed before write, because it
 * sets the file and name that write uses. CommitTarget follows a good run and DiscardTarget a
 * failed one.
 */
#include "target.h"

#include "outputnames.h"

namespace {

constexpr const char* oneSheetInPlace =
    "a device or FIFO takes one sheet as a picture: name a file, or one sheet with --pages";

// A picture's sheet: into its own file, or held for a device or FIFO.
bool BeginSheet(OutputTarget& target, int page)
{
    if (!IsDeviceOrFifo(target.output)) {
        target.fileName = PageFileName(target.output, page);
        target.file = CreatePageFile(target.files, target.fileName);
        return target.file != nullptr;
    }
    target.fileName = target.output;
    if (target.holding) {
        target.files.failedName = target.output;
        target.files.reason = oneSheetInPlace;
        return false;
    }
    target.file = CreateOutputFile(target.files, target.fileName);
    // Set only once the device is open; from then on bytes are gathered in heldSheet and a second
    // sheet is refused.
    target.holding = target.file != nullptr;
    return target.holding;
}

}  // namespace

RenderTarget TargetFor(OutputTarget& target)
{
    RenderTarget streams;
    streams.begin = [&target](int page) {
        if (target.output == "-") {
            target.file = stdout;
            target.fileName = standardOutputName;
            return true;
        }
        // Sheets are numbered from 1. Page 0 is the PDF, which takes the given name unchanged and
        // is not held, even for a device.
        if (page > 0) return BeginSheet(target, page);
        target.fileName = target.output;
        target.file = CreateOutputFile(target.files, target.fileName);
        return target.file != nullptr;
    };
    streams.write = [&target](const unsigned char* bytes, std::size_t count) {
        if (target.holding) {
            target.heldSheet.insert(target.heldSheet.end(), bytes, bytes + count);
            return true;
        }
        return WriteOutputFile(target.files, target.file, target.fileName, bytes, count);
    };
    streams.end = [&target](int) {
        if (target.holding) return true;  // the file stays open for the sheet
        std::FILE* file = target.file;
        // Cleared before closing, so that a DiscardTarget after a failed close does not close the
        // same file again.
        target.file = nullptr;
        if (file == stdout) return FinishStandardOutput(target.files);
        return CloseOutputFile(target.files, file, target.fileName);
    };
    return streams;
}

bool CommitTarget(OutputTarget& target)
{
    if (target.output == "-") return true;
    if (target.holding) {
        std::FILE* file = target.file;
        target.file = nullptr;
        target.holding = false;
        const bool written = WriteOutputFile(target.files, file, target.fileName, target.heldSheet.data(),
                                             target.heldSheet.size());
        // Closed even when the write failed, so both results are gathered before either is tested.
        const bool closed = CloseOutputFile(target.files, file, target.fileName);
        if (!written || !closed) return false;
    }
    return CommitOutputFiles(target.files);
}

void DiscardTarget(OutputTarget& target)
{
    // Standard output belongs to the process and is left open.
    if (target.file && target.file != stdout) std::fclose(target.file);
    target.file = nullptr;
    target.holding = false;
    DiscardOutputFiles(target.files);
}
