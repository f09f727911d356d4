/*
 * Works out output formats and file names from paths and command-line words by their text alone,
 * without touching the file system. BaseNameStart finds the last part of a path and ExtensionStart
 * builds on it to find the extension; names are then cut or joined there, and formats are looked
 * up in one shared table.
 */
#include "outputnames.h"

#include <array>
#include <cctype>

namespace {

struct FormatName {
    OutputFormat format;
    std::string_view word;
    std::string_view extension;
};

constexpr std::array<FormatName, 3> formatNames = {{
    {OutputFormat::Pdf, "pdf", ".pdf"},
    {OutputFormat::Png, "png", ".png"},
    {OutputFormat::Svg, "svg", ".svg"},
}};

bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    // tolower is defined only for unsigned char values and EOF, hence the casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Where the extension starts (its dot), or the end when the last part of the
// path has none; a leading dot names a hidden file, not an extension.
std::size_t ExtensionStart(std::string_view name)
{
    const std::size_t base = BaseNameStart(name);
    // The search runs over the whole path, so it can find a dot in a folder name: in "a.b/file"
    // the dot is at 1, before the base at 4, and the name has no extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot <= base) return name.size();
    return dot;
}

}  // namespace

std::size_t BaseNameStart(std::string_view name)
{
#ifdef _WIN32
    constexpr std::string_view separators = "/\\:";
#else
    constexpr std::string_view separators = "/";
#endif
    const std::size_t last = name.find_last_of(separators);
    return last == std::string_view::npos ? 0 : last + 1;
}

std::string_view FormatExtension(OutputFormat format)
{
    for (const FormatName& entry : formatNames)
        if (entry.format == format) return entry.extension;
    return ".pdf";
}

bool HasExtension(std::string_view name) { return ExtensionStart(name) < name.size(); }

std::optional<OutputFormat> FormatOfName(std::string_view name)
{
    // Without an extension this is an empty view, which matches no entry because the lengths
    // differ.
    const std::string_view extension = name.substr(ExtensionStart(name));
    for (const FormatName& entry : formatNames)
        if (SameLetters(extension, entry.extension)) return entry.format;
    return std::nullopt;
}

std::optional<OutputFormat> FormatOfWord(std::string_view word)
{
    for (const FormatName& entry : formatNames)
        if (SameLetters(word, entry.word)) return entry.format;
    return std::nullopt;
}

std::string DefaultOutputName(std::string_view input, OutputFormat format)
{
    return std::string(input.substr(0, ExtensionStart(input))) + std::string(FormatExtension(format));
}

std::string PageFileName(std::string_view output, int page)
{
    const std::size_t dot = ExtensionStart(output);
    // Without an extension the cut falls at the end: "page" gives "page-3" for page 3.
    return std::string(output.substr(0, dot)) + "-" + std::to_string(page) + std::string(output.substr(dot));
}
