#pragma once
// The fixture of the tests that load or list a key file.
#include <cstdlib>
#include <string>

#include "codetable.h"
#include "keyfile.h"
#include "scratchdir.h"

// A scratch directory that is the only place GLIM.KEY can be found; the
// code table is empty again afterwards.
class KeyFileTest : public ScratchDir {
protected:
    void SetUp() override
    {
        ScratchDir::SetUp();
        savedPath = std::getenv("PATH");
        setenv("PATH", (dir / "nowhere").c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", savedPath.c_str(), 1);
        codeTable = CodeTable{};
        ScratchDir::TearDown();
    }
    std::string savedPath;
};
