/*
 * Gives fuzz targets a private directory to work in, plain file access by relative name, and a
 * check that aborts. EnterScratchDirectory has to run first, since the file helpers and the
 * listing all act on the current directory.
 */
#include "fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
fs::path scratch;

void RemoveScratch()
{
    // The error_code overload reports failure without throwing, which would terminate the process
    // in an exit handler.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}
}  // namespace

void EnterScratchDirectory()
{
    std::string pattern = (fs::temp_directory_path() / "orv-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real name only after this
    // call.
    Expect(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
    scratch = pattern;
    fs::current_path(scratch);
    std::atexit(RemoveScratch);
}

void WriteWholeFile(const std::string& name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Expect(out.good(), "the scratch file is written");
}

std::string ReadWholeFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DirectoryListing()
{
    // Directory iteration has no fixed order; the set sorts the names.
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::current_path()))
        names.insert(e.path().filename().string());
    std::string listing;
    for (const std::string& n : names) listing += n + "\n";
    return listing;
}

void Expect(bool holds, std::string_view what)
{
    if (holds) return;
    // A string_view need not end in a null byte, so the length is passed along.
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}
