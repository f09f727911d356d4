#pragma once
// glimprint: the listing of "GLIM.KEY" on the printer.
#include <cstdint>
#include <string>

#include "files.h"
#include "shortstring.h"

// A listing on its way: the key file opened a second time, the codes that
// frame its text lines, and how many code lines it printed.
struct Listing {
    std::string keyFilePath;
    TextFile keyFile;
    ShortString<5> listingPrefix;  // before each text line
    ShortString<5> listingSuffix;  // after each text line
    std::int16_t codeLineNumber = 0;
};

// The whole run: printer and screen, the code table, the listing, the end.
void PrintCodeFile();
// Finds and opens "GLIM.KEY" as the listing's key file; false when it is
// missing or cannot be opened.
bool OpenKeyFile(Listing& listing);
// The header, every line of the open key file, the trailer.
void PrintListing(Listing& listing);
