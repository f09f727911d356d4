#pragma once
// What a cache kept between runs asks of the host: whether a file is as it
// was, and the cache's own file written whole.
#include <string>

// A file or folder as it stood: what tells that it has changed.
struct FileStamp {
    std::string path;
    long long seconds = 0;
    long nanoseconds = 0;
    long long size = 0;
};

// The path's stamp now; false when it cannot be read.
bool StampOf(const std::string& path, FileStamp& stamp);
// Writes text in place of the file at path, whole or not at all, making its
// folder and the folder above that (for the user alone) where missing;
// silently nothing where they cannot be made or written.
void ReplaceCacheFile(const std::string& path, const std::string& text);
