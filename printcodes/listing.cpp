#include "listing.h"

#include "codetable.h"
#include "frontend.h"
#include "printer.h"
#include "screen.h"
#include "search.h"
#include "system.h"

std::string keyFilePath;
TextFile keyFile;
ShortString<5> listingPrefix;
ShortString<5> listingSuffix;
std::int16_t codeLineNumber = 0;

namespace {
constexpr int maxCodeLines = 100;
constexpr std::string_view printerReset = "\x1b@";

void PrintCode(int n) { WriteText(Lpt1(), Text(CodeString(n))); }

void EndPrinterLine(std::string_view location)
{
    NewLine(Lpt1());
    CheckResult(location);
}

void PrintLine(const std::string& line)
{
    Printer& printer = Lpt1();
    if (IsCodeLine(line)) {
        ++codeLineNumber;
        WriteText(printer, "   ");
        WriteNumber(printer, codeLineNumber, 3);
        WriteText(printer, " ");
        WriteText(printer, line);
    } else if (!line.empty()) {
        WriteText(printer, Text(listingPrefix));
        WriteText(printer, line);
        WriteText(printer, Text(listingSuffix));
    }
    EndPrinterLine("PrintListing");
}
}  // namespace

bool OpenKeyFile()
{
    WriteText("OPEN ");
    NewLine();
    keyFilePath = SearchFile(KeyFileName, EnvValue("PATH"));
    if (keyFilePath.empty()) return false;
    OpenTextFile(keyFile, keyFilePath);
    if (LastResult() == 0) return true;
    WriteText("Error- file not found");
    return false;
}

void PrintListing()
{
    codeLineNumber = 0;
    PrintCode(14);
    PrintCode(3);
    WriteText(Lpt1(), "   GLIMPRINT Code File: ");
    PrintCode(15);
    WriteText(Lpt1(), KeyFileName);
    PrintCode(13);
    EndPrinterLine("PrintListing");
    EndPrinterLine("PrintListing");

    WriteText("Printing ...");
    NewLine();
    ClearToLineEnd();

    while (codeLineNumber < maxCodeLines) {
        bool atEnd = AtTextEnd(keyFile);
        CheckResult("PrintListing");
        if (atEnd) break;
        std::string line = ReadTextLine(keyFile, KeyLineLength);
        CheckResult("PrintListing");
        PrintLine(line);
    }

    PrintCode(12);
    EndPrinterLine("PrintListing");
}

void PrintCodeFile()
{
    OpenPrinter();
    CheckResult("OpenPrinter");
    SetColorTextMode();
    LoadCodeTable();
    WriteText("* Print File: ");
    WriteText(KeyFileName);
    NewLine();
    ClearToLineEnd();
    listingPrefix = CodeString(2);
    listingSuffix = CodeString(1);

    if (OpenKeyFile()) {
        WriteText(Lpt1(), printerReset);
        EndPrinterLine("PrintCodeFile");
        PrintListing();
        CloseTextFile(keyFile);
        CheckResult("PrintCodeFile");
    } else {
        WriteText("Can''t find ");
        WriteText(KeyFileName);
        NewLine();
    }
    ClosePrinter();
    CheckResult("PrintCodeFile");
    EndProgram(0);
}
