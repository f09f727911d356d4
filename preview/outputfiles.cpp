#include "outputfiles.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::size_t slash = finalName.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return finalName.substr(0, base) + "." + finalName.substr(base) + ".XXXXXX";
}

mode_t CreationMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

enum class Existing { None, Regular, Directory, Special };

Existing ExistingFile(const std::string& name)
{
    struct stat status {};
    if (!name.empty() && name.back() == '/') return Existing::Directory;
    if (stat(name.c_str(), &status) != 0) return Existing::None;
    if (S_ISREG(status.st_mode)) return Existing::Regular;
    return S_ISDIR(status.st_mode) ? Existing::Directory : Existing::Special;
}

// A symbolic link is followed to the file it names, which is then replaced
// (or made) while the link stays, as the installer treats its settings file.
std::string FollowLinks(const std::string& name)
{
    std::string path = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) break;
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (target[0] != '/' && slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        path = target;
    }
    return path;
}

std::FILE* OpenInPlace(OutputFiles& outputs, const std::string& finalName)
{
    std::FILE* file = std::fopen(finalName.c_str(), "wb");
    if (!file) Fail(outputs, finalName, errno);
    else outputs.files.push_back({finalName, {}});
    return file;
}

std::string BaseName(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string DirectoryOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// A device or a pipe is written as it is; a directory cannot be written.
// False when nothing is to be made beside the name (file set, or failed).
bool MadeBeside(OutputFiles& outputs, const std::string& finalName, std::FILE*& file)
{
    const Existing existing = ExistingFile(finalName);
    if (existing == Existing::Special) file = OpenInPlace(outputs, finalName);
    else if (existing == Existing::Directory) Fail(outputs, finalName, EISDIR);
    return existing != Existing::Special && existing != Existing::Directory;
}

// The temporary twin as the document's stream, in the usual mode.
std::FILE* Opened(OutputFiles& outputs, const std::string& finalName, int fd)
{
    std::FILE* file = fchmod(fd, CreationMode()) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        Fail(outputs, finalName, errno);
        close(fd);
    }
    return file;
}

}  // namespace

bool IsDeviceOrFifo(const std::string& name) { return ExistingFile(name) == Existing::Special; }

std::FILE* CreateOutputFile(OutputFiles& outputs, const std::string& finalName)
{
    std::FILE* file = nullptr;
    if (!MadeBeside(outputs, finalName, file)) return file;
    const std::string place = FollowLinks(finalName);
    std::string temp = TempTemplate(place);
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        Fail(outputs, finalName, errno);
        return nullptr;
    }
    outputs.files.push_back({place, temp});
    // mkstemp makes the file private; the document gets the usual mode.
    return Opened(outputs, finalName, fd);
}

std::FILE* CreatePageFile(OutputFiles& outputs, const std::string& finalName)
{
    std::FILE* file = nullptr;
    if (!MadeBeside(outputs, finalName, file)) return file;
    const std::string place = FollowLinks(finalName);
    // A page linked into another directory than the pages' is written
    // beside its target, as a single file is.
    if (!outputs.pageDirectory.empty() && DirectoryOf(place) != DirectoryOf(outputs.pageDirectory))
        return CreateOutputFile(outputs, finalName);
    if (outputs.pageDirectory.empty()) {
        std::string directory = TempTemplate(place);
        if (!mkdtemp(directory.data())) {
            Fail(outputs, finalName, errno);
            return nullptr;
        }
        outputs.pageDirectory = directory;
    }
    const std::string temp = outputs.pageDirectory + "/" + BaseName(place);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail(outputs, finalName, errno);
        return nullptr;
    }
    outputs.files.push_back({place, temp});
    return Opened(outputs, finalName, fd);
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
    else if (fsync(fileno(file)) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    return error == 0 || Fail(outputs, finalName, error);
}

bool CommitOutputFiles(OutputFiles& outputs)
{
    for (std::size_t i = 0; i < outputs.files.size(); ++i) {
        const OutputFile& file = outputs.files[i];
        if (!file.tempName.empty() && std::rename(file.tempName.c_str(), file.finalName.c_str()) != 0) {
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
        if (!file.tempName.empty()) unlink(file.tempName.c_str());
    outputs.files.clear();
    if (!outputs.pageDirectory.empty()) rmdir(outputs.pageDirectory.c_str());
    outputs.pageDirectory.clear();
}

bool FinishStandardOutput(OutputFiles& outputs)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    return Fail(outputs, standardOutputName, errno ? errno : EIO);
}
