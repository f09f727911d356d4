#pragma once
// A scratch directory with the test console started and no result pending.
#include "files.h"
#include "scratchdir.h"
#include "testfrontend.h"

class RecordFileTest : public ScratchDir {
protected:
    void SetUp() override
    {
        ScratchDir::SetUp();
        StartTestConsole("");
        LastResult();
    }
};
