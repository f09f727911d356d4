/*
 * Gives a test its own directory as the current one, so it can use bare file names. A fixture that
 * overrides SetUp must call this one before it touches files.
 */
#pragma once
// A fresh directory that is the current directory while a test runs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "fresh_dir.h"

class ScratchDir : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path previous;

    void SetUp() override
    {
        previous = std::filesystem::current_path();
        dir = MakeFreshDirectory("orvtest-");
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        // Go back first, so the process is not left in a directory that no longer exists.
        std::filesystem::current_path(previous);
        RemoveFreshDirectory(dir);
    }

    static void WriteFile(const std::filesystem::path& path, std::string_view bytes)
    {
        // The temporary stream closes with the statement, so the bytes can be read straight after.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
