// Replays a fuzz target's seeds and past findings through the same checks,
// in every build, without libFuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> Inputs()
{
    std::vector<fs::path> inputs;
    std::istringstream dirs(FUZZ_INPUT_DIRS);
    for (std::string dir; std::getline(dirs, dir, '|');) {
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) inputs.push_back(e.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

TEST(FuzzReplay, EverySeedAndFindingKeepsThePromises)
{
    const std::vector<fs::path> inputs = Inputs();
    ASSERT_FALSE(inputs.empty()) << "no seeds in " << FUZZ_INPUT_DIRS;
    for (const fs::path& input : inputs) {
        // Named before the run: a broken promise aborts the process.
        std::cerr << "replaying " << input.string() << std::endl;
        const std::string bytes = ReadWholeFile(input.string());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}
}  // namespace
