/*
 * Turns the kept font look-ups into a tab-separated text and back, and decides whether a stored
 * text may still be used. Saving formats the whole cache and hands it to ReplaceCacheFile; loading
 * reads the file, parses it, then compares the environment and each file stamp with the present.
 * The writer and the readers share one field order, so a change to either has to be made in both.
 * A failed load may leave the caller's cache partly filled, so its contents count only after true.
 */
#include "facecache.h"

#include <charconv>
#include <cmath>

#include "system.h"

namespace {

// Compared whole with the first line, so a text with any other header is refused before its
// records are read.
constexpr const char* header = "orvtools faces 1";

// Fields are parted by tabs, records by lines: a name holding either is
// not kept.
bool Plain(const std::string& text) { return text.find_first_of("\t\n") == std::string::npos; }

// Empty parts are kept and there is always at least one, so n marks give n + 1 parts and fields[0]
// exists even for an empty line.
std::vector<std::string> Split(const std::string& text, char mark)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(mark, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string Flag(bool flag) { return flag ? "1" : "0"; }

// The number must fill the whole text: "", "12x", " 12" and a value too large for Number all fail.
template <typename Number> bool ReadNumber(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// A lean is kept in millionths: exact for the leans made up, and without
// the weight of printing and reading floating-point numbers.
constexpr double slantUnit = 1e6;

bool ReadFlag(const std::string& text, bool& flag)
{
    if (text != "0" && text != "1") return false;
    flag = text == "1";
    return true;
}

bool ReadStamp(const std::vector<std::string>& fields, FileStamp& stamp)
{
    if (fields.size() != 5) return false;
    stamp.path = fields[4];
    return ReadNumber(fields[1], stamp.seconds) && ReadNumber(fields[2], stamp.nanoseconds) &&
           ReadNumber(fields[3], stamp.size) && !stamp.path.empty();
}

// The record's name, the name asked for, two flags and the family found, then path, index, bold
// flag and lean for each of four styles: 21 in all.
constexpr std::size_t familyFields = 5 + 4 * 4;

bool ReadFamily(const std::vector<std::string>& fields, CachedFamily& family)
{
    if (fields.size() != familyFields) return false;
    family.asked = fields[1];
    family.faces.family = fields[4];
    if (!ReadFlag(fields[2], family.serif) || !ReadFlag(fields[3], family.fellBack) || family.faces.family.empty())
        return false;
    for (int style = 0; style < 4; ++style) {
        // Style 2, for example, starts at field 5 + 4 * 2 = 13.
        const std::string* field = &fields[5 + 4 * style];
        FaceSource& source = family.faces.styles[style];
        source.path = field[0];
        long slant = 0;
        if (source.path.empty() || !ReadNumber(field[1], source.index) || !ReadFlag(field[2], source.madeUpBold) ||
            !ReadNumber(field[3], slant))
            return false;
        // A lean of 0.2 is written as 200000 and comes back as 200000 / 1e6.
        source.slant = slant / slantUnit;
    }
    return true;
}

}  // namespace

std::string FormatFaceCache(const FaceCache& cache)
{
    std::string out = std::string(header) + "\nenv\t" + cache.environment + '\n';
    for (const FileStamp& stamp : cache.stamps) {
        // A stamp that cannot be written voids the whole text, since without it a change to that
        // file would go unnoticed. A family left out below merely has to be looked up again.
        if (!Plain(stamp.path)) return {};
        out += "stamp\t" + std::to_string(stamp.seconds) + '\t' + std::to_string(stamp.nanoseconds) + '\t' +
               std::to_string(stamp.size) + '\t' + stamp.path + '\n';
    }
    for (const CachedFamily& family : cache.families) {
        bool plain = Plain(family.asked) && Plain(family.faces.family);
        for (const FaceSource& source : family.faces.styles) plain = plain && Plain(source.path);
        if (!plain) continue;
        out += "family\t" + family.asked + '\t' + Flag(family.serif) + '\t' + Flag(family.fellBack) + '\t' +
               family.faces.family;
        for (const FaceSource& source : family.faces.styles)
            out += '\t' + source.path + '\t' + std::to_string(source.index) + '\t' + Flag(source.madeUpBold) + '\t' +
                   std::to_string(std::lround(source.slant * slantUnit));
        out += '\n';
    }
    return out + "end\n";
}

bool ParseFaceCache(const std::string& text, FaceCache& cache)
{
    // The shortest whole text gives four parts: header, environment, "end" and the empty last one.
    // The "end" line shows up a text cut short.
    std::vector<std::string> lines = Split(text, '\n');
    // The text ends with a line's end: the last part is empty.
    if (lines.size() < 4 || !lines.back().empty() || lines[0] != header || lines[1].rfind("env\t", 0) != 0 ||
        lines[lines.size() - 2] != "end")
        return false;
    cache = {};
    // Taken as the rest of the line rather than split, because the environment holds tabs of its
    // own.
    cache.environment = lines[1].substr(4);
    // Stops before "end" and the empty part: with six parts, i takes 2 and 3.
    for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[i], '\t');
        if (fields[0] == "stamp") {
            FileStamp stamp;
            if (!ReadStamp(fields, stamp)) return false;
            cache.stamps.push_back(stamp);
        } else if (fields[0] == "family") {
            CachedFamily family;
            if (!ReadFamily(fields, family)) return false;
            cache.families.push_back(family);
        } else {
            return false;
        }
    }
    return true;
}

std::string FaceCachePath()
{
    // A relative path counts as unset, so the cache's place never depends on the working
    // directory.
    const std::string cache = EnvValue("XDG_CACHE_HOME");
    if (!cache.empty() && cache[0] == '/') return cache + "/orvtools/faces";
    const std::string home = EnvValue("HOME");
    if (!home.empty() && home[0] == '/') return home + "/.cache/orvtools/faces";
    return {};
}

std::string FontconfigEnvironment()
{
    std::string key;
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
        key += std::string(name) + "=" + EnvValue(name) + '\t';
    }
    // The environment has to fit on one line of the cache; the comparison on loading uses the same
    // replaced form, so it still matches.
    for (char& c : key)
        if (c == '\n') c = ' ';
    return key;
}

bool LoadFaceCache(FaceCache& cache)
{
    const std::string path = FaceCachePath();
    std::vector<unsigned char> bytes;
    if (path.empty() || !ReadFontFile(path, bytes)) return false;
    if (!ParseFaceCache(std::string(bytes.begin(), bytes.end()), cache) ||
        cache.environment != FontconfigEnvironment())
        return false;
    // One file that is gone or differs in time or size rejects all the families, not just those it
    // concerns.
    for (const FileStamp& stamp : cache.stamps) {
        FileStamp now;
        if (!StampOf(stamp.path, now) || now.seconds != stamp.seconds || now.nanoseconds != stamp.nanoseconds ||
            now.size != stamp.size)
            return false;
    }
    return true;
}

void SaveFaceCache(const FaceCache& cache)
{
    const std::string path = FaceCachePath();
    // Empty text stands for both no path and a cache that cannot be written down; either way the
    // old file stays.
    const std::string text = path.empty() ? std::string() : FormatFaceCache(cache);
    if (!text.empty()) ReplaceCacheFile(path, text);
}
