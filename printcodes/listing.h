#pragma once
// glimprint: the listing of "GLIM.KEY" on the printer.
#include <cstdint>
#include <string>

#include "files.h"
#include "shortstring.h"

extern std::string keyFilePath;
extern TextFile keyFile;
extern ShortString<5> listingPrefix;  // before each text line
extern ShortString<5> listingSuffix;  // after each text line
extern std::int16_t codeLineNumber;

// The whole run: printer and screen, the code table, the listing, the end.
void PrintCodeFile();
// Finds and opens "GLIM.KEY" for the listing; false when it is missing or
// cannot be opened.
bool OpenKeyFile();
// The header, every line of the open key file, the trailer.
void PrintListing();
