#include "outputfiles.h"

#include <cerrno>
#include <cstring>

#include "documentfiles.h"
#include "outputnames.h"

namespace {

bool Fail(OutputFiles& outputs, const std::string& name, int error)
{
    if (outputs.failedName.empty()) {
        outputs.failedName = name;
        outputs.reason = std::strerror(error);
    }
    return false;
}

// "dir/.name.XXXXXX" for "dir/name": hidden, and in the same directory so
// that the rename stays on one file system.
std::string TempTemplate(const std::string& finalName)
{
    const std::size_t base = BaseNameStart(finalName);
    return finalName.substr(0, base) + "." + finalName.substr(base) + ".XXXXXX";
}

NameKind ExistingFile(const std::string& name)
{
    if (!name.empty() && BaseNameStart(name) == name.size()) return NameKind::Directory;
    return KindOfName(name);
}

// The file just opened (its twin, or itself in place) as one to write, or
// the failure noted.
std::FILE* Noted(OutputFiles& outputs, const std::string& finalName, const OutputFile& opened, std::FILE* file)
{
    if (!file) Fail(outputs, finalName, errno);
    else outputs.files.push_back(opened);
    return file;
}

std::FILE* WriteInPlace(OutputFiles& outputs, const std::string& finalName)
{
    return Noted(outputs, finalName, {finalName, {}}, OpenInPlace(finalName));
}

std::string BaseName(const std::string& name) { return name.substr(BaseNameStart(name)); }

std::string DirectoryOf(const std::string& name)
{
    const std::size_t base = BaseNameStart(name);
    return base == 0 ? std::string() : name.substr(0, base - 1);
}

// A device or a pipe is written as it is; a directory cannot be written.
// False when nothing is to be made beside the name (file set, or failed).
bool MadeBeside(OutputFiles& outputs, const std::string& finalName, std::FILE*& file)
{
    const NameKind existing = ExistingFile(finalName);
    if (existing == NameKind::Special) file = WriteInPlace(outputs, finalName);
    else if (existing == NameKind::Directory) Fail(outputs, finalName, EISDIR);
    return existing != NameKind::Special && existing != NameKind::Directory;
}

}  // namespace

bool IsDeviceOrFifo(const std::string& name) { return ExistingFile(name) == NameKind::Special; }

std::FILE* CreateOutputFile(OutputFiles& outputs, const std::string& finalName)
{
    std::FILE* file = nullptr;
    if (!MadeBeside(outputs, finalName, file)) return file;
    // A symbolic link is followed to the file it names, which is then
    // replaced (or made) while the link stays, as the installer treats its
    // settings file.
    const std::string place = LinkTarget(finalName);
    std::string temp = TempTemplate(place);
    file = CreateUniqueFile(temp, place);
    return Noted(outputs, finalName, {place, temp}, file);
}

std::FILE* CreatePageFile(OutputFiles& outputs, const std::string& finalName)
{
    std::FILE* file = nullptr;
    if (!MadeBeside(outputs, finalName, file)) return file;
    const std::string place = LinkTarget(finalName);
    // A page linked into another directory than the pages' is written
    // beside its target, as a single file is.
    if (!outputs.pageDirectory.empty() && DirectoryOf(place) != DirectoryOf(outputs.pageDirectory))
        return CreateOutputFile(outputs, finalName);
    if (outputs.pageDirectory.empty()) {
        std::string directory = TempTemplate(place);
        if (!CreateUniqueFolder(directory)) {
            Fail(outputs, finalName, errno);
            return nullptr;
        }
        outputs.pageDirectory = directory;
    }
    const std::string temp = outputs.pageDirectory + "/" + BaseName(place);
    return Noted(outputs, finalName, {place, temp}, CreateNewFile(temp, place));
}

bool WriteOutputFile(OutputFiles& outputs, std::FILE* file, const std::string& finalName,
                     const unsigned char* bytes, std::size_t count)
{
    if (std::fwrite(bytes, 1, count, file) == count) return true;
    return Fail(outputs, finalName, errno ? errno : EIO);
}

bool CloseOutputFile(OutputFiles& outputs, std::FILE* file, const std::string& finalName)
{
    int error = 0;
    if (std::fflush(file) != 0 || std::ferror(file)) error = errno ? errno : EIO;
    else if (!SyncDocument(file)) error = errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    return error == 0 || Fail(outputs, finalName, error);
}

bool CommitOutputFiles(OutputFiles& outputs)
{
    for (std::size_t i = 0; i < outputs.files.size(); ++i) {
        const OutputFile& file = outputs.files[i];
        if (!file.tempName.empty() && !ReplaceDocument(file.tempName, file.finalName)) {
            Fail(outputs, outputs.files[i].finalName, errno);
            outputs.files.erase(outputs.files.begin(), outputs.files.begin() + static_cast<std::ptrdiff_t>(i));
            DiscardOutputFiles(outputs);
            return false;
        }
    }
    outputs.files.clear();
    DiscardOutputFiles(outputs);
    return true;
}

void DiscardOutputFiles(OutputFiles& outputs)
{
    for (const OutputFile& file : outputs.files)
        if (!file.tempName.empty()) RemoveDocument(file.tempName);
    outputs.files.clear();
    if (!outputs.pageDirectory.empty()) RemoveFolder(outputs.pageDirectory);
    outputs.pageDirectory.clear();
}

bool FinishStandardOutput(OutputFiles& outputs)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    return Fail(outputs, standardOutputName, errno ? errno : EIO);
}
