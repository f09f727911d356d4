#pragma once
// The output files, each written under a temporary name beside its final one
// and all put in place together at the end: a failed run leaves none of them
// behind, and a file of the same name stays as it was until then. The pages
// of a picture wait in one hidden directory beside them, so that a signal's
// one removal of it leaves nothing.
#include <cstdio>
#include <string>
#include <vector>

struct OutputFile {
    std::string finalName;  // through a symbolic link, the file it names
    std::string tempName;  // empty: written in place, a device or a pipe
};

struct OutputFiles {
    std::vector<OutputFile> files;
    std::string pageDirectory;  // the pages' temporary place, once the first is made
    std::string failedName;  // after a failure: the name to report
    std::string reason;      // and why
};

// Creates the file's temporary twin for writing; nullptr when it cannot be
// created (the reason is noted). A device or a pipe of that name (such as
// /dev/stdout) is written directly, as it cannot be renamed over; a
// symbolic link's target is replaced, the link stays.
std::FILE* CreateOutputFile(OutputFiles& outputs, const std::string& finalName);
// The same for one page of many: its temporary twin goes into the pages'
// directory, made beside the first page.
std::FILE* CreatePageFile(OutputFiles& outputs, const std::string& finalName);
// A device or a FIFO (also through a link): written in place.
bool IsDeviceOrFifo(const std::string& name);
// Writes bytes to a file created above (or to stdout, named
// standardOutputName); false when they could not all be written.
bool WriteOutputFile(OutputFiles& outputs, std::FILE* file, const std::string& finalName,
                     const unsigned char* bytes, std::size_t count);
// Writes out and closes a file created above; false when its bytes could not
// all be stored.
bool CloseOutputFile(OutputFiles& outputs, std::FILE* file, const std::string& finalName);
// Renames every file into place; on a failure the ones not yet renamed are
// removed.
bool CommitOutputFiles(OutputFiles& outputs);
// Removes every temporary file, and the pages' directory.
void DiscardOutputFiles(OutputFiles& outputs);

inline const std::string standardOutputName = "standard output";

// Standard output as the document's one file; false when it could not take it.
bool FinishStandardOutput(OutputFiles& outputs);
