// Writes the sample ORV.EXE: a stand-in for the word processor's executable
// that holds one configuration block with the built-in defaults, so the
// installer can be tried without the real program.
#include <cstdio>
#include <string_view>
#include <vector>

#include "config.h"
#include "files.h"
#include "patcher.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: makeorvexe FILE\n");
        return 2;
    }
    std::vector<std::uint8_t> image;
    auto append = [&](std::string_view s) { image.insert(image.end(), s.begin(), s.end()); };

    append("MZ");
    image.resize(64, 0);
    append("Sample ORV.EXE of the orvtools project; not a program.\r\n");
    image.resize(512, 0);
    // The block follows the marker as a length-prefixed string constant would.
    image.push_back(static_cast<std::uint8_t>(ConfigMarker.length));
    append(Text(ConfigMarker));
    const int block = static_cast<int>(image.size());
    image.resize(image.size() + ConfigBlockSize, 0);
    FillBlock(image.data() + block, ConfigRecord{});
    image.resize(1024, 0);
    append("End of the sample.\r\n");
    image.resize(2048, 0);

    RecordFile f;
    CreateRecordFile(f, argv[1], 1);
    const int written = WriteBytes(f, image.data(), static_cast<int>(image.size()));
    CloseFile(f);
    if (LastResult() != 0 || written != static_cast<int>(image.size())) {
        std::fprintf(stderr, "makeorvexe: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
