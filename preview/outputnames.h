#pragma once
// The names of the files the renderer's documents are written to.
#include <optional>
#include <string>
#include <string_view>

#include "outputformat.h"

// ".pdf", ".png" or ".svg".
std::string_view FormatExtension(OutputFormat format);
// Whether the name's last part has an extension (a leading dot is none).
bool HasExtension(std::string_view name);
// The format a name's extension names, in any case; none for another one.
std::optional<OutputFormat> FormatOfName(std::string_view name);
// The format a word of the command line names ("pdf", "PNG", ...).
std::optional<OutputFormat> FormatOfWord(std::string_view word);

// The input's name with its extension replaced by the format's, in the
// input's directory: "dir/LPT1.PRN" gives "dir/LPT1.pdf".
std::string DefaultOutputName(std::string_view input, OutputFormat format);
// PNG and SVG are one file per page: "page.png" gives "page-3.png" for page 3.
std::string PageFileName(std::string_view output, int page);

// Where the last part of a path starts: after its last folder separator
// (on Windows also a backslash, or the colon after a drive letter).
std::size_t BaseNameStart(std::string_view name);
