#pragma once
// The faces fontconfig chose, kept between runs so that a short job need
// not load fontconfig's configuration. A cache is used only while the
// configuration's files and folders, the font folders and files and the
// environment that names them are as they were when it was written; a
// stale, unreadable or corrupt one is ignored. It lives in
// $XDG_CACHE_HOME/orvtools/faces (~/.cache when that is unset).
#include <string>
#include <vector>

#include "cachefiles.h"
#include "faces.h"

// One family's look-up: the name asked for ("" for the serif family).
struct CachedFamily {
    std::string asked;
    bool serif = false;
    bool fellBack = false;
    FamilyFaces faces;
};

struct FaceCache {
    std::string environment;  // the variables that choose fontconfig's configuration
    std::vector<FileStamp> stamps;
    std::vector<CachedFamily> families;
};

std::string FormatFaceCache(const FaceCache& cache);
// False when the text is not a whole cache.
bool ParseFaceCache(const std::string& text, FaceCache& cache);

// The cache's file; empty when there is no home for it.
std::string FaceCachePath();
// The environment's part of the key.
std::string FontconfigEnvironment();
// The cache in the file, when it holds and is still true; false otherwise.
bool LoadFaceCache(FaceCache& cache);
// Writes the cache in place of the old one; silently nothing where its
// folder cannot be made or written.
void SaveFaceCache(const FaceCache& cache);
