#include "target.h"

#include "outputnames.h"

RenderTarget TargetFor(OutputTarget& target)
{
    RenderTarget streams;
    streams.begin = [&target](int page) {
        if (target.output == "-") {
            target.file = stdout;
            target.fileName = standardOutputName;
            return true;
        }
        if (page == 0) {
            target.fileName = target.output;
            target.file = CreateOutputFile(target.files, target.fileName);
        } else if (IsDeviceOrFifo(target.output)) {
            // A device or FIFO holds one document: a picture of one sheet.
            target.fileName = target.output;
            if (target.sheetsInPlace++ > 0) {
                target.files.failedName = target.output;
                target.files.reason = "a device or FIFO takes one sheet as a picture: name a file, or one sheet with --pages";
                return false;
            }
            target.file = CreateOutputFile(target.files, target.fileName);
        } else {
            target.fileName = PageFileName(target.output, page);
            target.file = CreatePageFile(target.files, target.fileName);
        }
        return target.file != nullptr;
    };
    streams.write = [&target](const unsigned char* bytes, std::size_t count) {
        return WriteOutputFile(target.files, target.file, target.fileName, bytes, count);
    };
    streams.end = [&target](int) {
        std::FILE* file = target.file;
        target.file = nullptr;
        if (file == stdout) return FinishStandardOutput(target.files);
        return CloseOutputFile(target.files, file, target.fileName);
    };
    return streams;
}

bool CommitTarget(OutputTarget& target)
{
    return target.output == "-" || CommitOutputFiles(target.files);
}

void DiscardTarget(OutputTarget& target)
{
    if (target.file && target.file != stdout) std::fclose(target.file);
    target.file = nullptr;
    DiscardOutputFiles(target.files);
}
