// A font file's bytes, for FreeType and the PDF's subsets alike.
#include "documentfiles.h"
#include "faces.h"
#include "hostfiles.h"

// Through the host, which takes the names as UTF-8 on every system.
bool ReadFontFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    const int fd = OpenDocument(path);
    if (fd < 0) return false;
    const long long size = RegularFileSize(fd);
    bool read = size > 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t have = 0;
        while (read && have < bytes.size()) {
            const long got = ReadHost(fd, bytes.data() + have, static_cast<long>(bytes.size() - have));
            read = got > 0;
            if (read) have += static_cast<std::size_t>(got);
        }
    }
    CloseHost(fd);
    return read;
}
