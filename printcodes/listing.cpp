/*
 * Prints the key file on the printer, numbering its entry lines and framing its other text with
 * printer codes. PrintCodeFile runs the whole job: it opens the printer, loads the code table,
 * then reads the key file a second time line by line through PrintListing. The table has to be
 * loaded before the first CodeString or PrintCode, since both take their bytes from it.
 */
#include "listing.h"

#include "codetable.h"
#include "frontend.h"
#include "result.h"
#include "platform/printer.h"
#include "screen.h"
#include "search.h"
#include "system.h"

namespace {
constexpr int maxCodeLines = 100;
constexpr std::string_view printerReset = "\x1b@";

// n is an entry's number in the table, not a byte for the printer.
void PrintCode(int n) { WriteText(Lpt1(), Text(CodeString(n))); }

void EndPrinterLine(std::string_view location)
{
    NewLine(Lpt1());
    CheckResult(location);
}

void PrintLine(Listing& listing, const std::string& line)
{
    Printer& printer = Lpt1();
    // This test accepts the same lines as ReadEntryLine, so the number printed is the entry number
    // that CodeString takes.
    if (IsCodeLine(line)) {
        ++listing.codeLineNumber;
        WriteText(printer, "   ");
        WriteNumber(printer, listing.codeLineNumber, 3);
        WriteText(printer, " ");
        // The line follows seven characters: three blanks, the number in a field of three, and one
        // blank.
        WriteText(printer, line);
    } else if (!line.empty()) {
        // An empty line gets neither prefix nor suffix and only ends the printer's line.
        WriteText(printer, Text(listing.listingPrefix));
        WriteText(printer, line);
        WriteText(printer, Text(listing.listingSuffix));
    }
    EndPrinterLine("PrintListing");
}
}  // namespace

bool OpenKeyFile(Listing& listing)
{
    WriteText("OPEN ");
    NewLine();
    listing.keyFilePath = SearchFile(KeyFileName, EnvValue("PATH"));
    // SearchFile gives an empty path when nothing was found, so the reason is set here by hand
    // before it is reported.
    if (listing.keyFilePath.empty()) {
        SetFailureReason(KeyFileName, "No such file or directory");
        ReportFailure();
        return false;
    }
    OpenTextFile(listing.keyFile, listing.keyFilePath);
    if (LastResult() == 0) return true;
    ReportFailure();
    WriteText("Error- file not found");
    return false;
}

void PrintListing(Listing& listing)
{
    listing.codeLineNumber = 0;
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

    // Ends with the file or after the hundredth code line, as many as the table holds; text lines
    // do not count towards the limit, but those after the hundredth code line are not printed.
    while (listing.codeLineNumber < maxCodeLines) {
        bool atEnd = AtTextEnd(listing.keyFile);
        CheckResult("PrintListing");
        if (atEnd) break;
        std::string line = ReadTextLine(listing.keyFile, KeyLineLength);
        CheckResult("PrintListing");
        PrintLine(listing, line);
    }

    PrintCode(12);
    EndPrinterLine("PrintListing");
}

void PrintCodeFile()
{
    OpenPrinter();
    CheckResult("OpenPrinter");
    // A printer that is the key file would empty it and then print its
    // own listing into it without end: refused before it is emptied.
    const std::string keyFound = SearchFile(KeyFileName, EnvValue("PATH"));
    if (!keyFound.empty() && PrinterIsFile(keyFound)) {
        SetFailure(ResultAccessDenied, keyFound, "Is the printer LPT1; not printed into itself");
        // Made by this open, it would hide the key file along PATH next time.
        DiscardPrinter();
    }
    // Takes up the refusal set above, and has to stand before EmptyPrinter, which would otherwise
    // clear the key file.
    CheckResult("OpenPrinter");
    EmptyPrinter();
    CheckResult("OpenPrinter");
    SetColorTextMode();
    LoadCodeTable();
    WriteText("* Print File: ");
    WriteText(KeyFileName);
    NewLine();
    ClearToLineEnd();
    Listing listing;
    // The frame comes from entries 2 and 1, fixed here once for all text lines.
    listing.listingPrefix = CodeString(2);
    listing.listingSuffix = CodeString(1);

    const bool printed = OpenKeyFile(listing);
    if (printed) {
        WriteText(Lpt1(), printerReset);
        EndPrinterLine("PrintCodeFile");
        PrintListing(listing);
        CloseTextFile(listing.keyFile);
        CheckResult("PrintCodeFile");
    } else {
        WriteText("Can''t find ");
        WriteText(KeyFileName);
        NewLine();
    }
    // The printer is closed whether or not the key file could be opened.
    ClosePrinter();
    CheckResult("PrintCodeFile");
    // A key file that was not printed is a failure a script can see.
    EndProgram(printed ? 0 : 1);
}
