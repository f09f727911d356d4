/*
 * Gathers printer output in the line of one shared Printer and hands it on at each line end: the
 * writers only append, while SendLine moves the bytes out and empties the line whether or not that
 * succeeds.
 */
#include "platform/printer.h"

#include <cerrno>
#include <string>

#include "result.h"

namespace {
void Append(Printer& p, std::string_view s, int w)
{
    if (static_cast<int>(s.size()) < w) p.line.append(w - s.size(), ' ');
    p.line += s;
}
}  // namespace

Printer& Lpt1()
{
    static Printer printer;
    return printer;
}

void WriteText(Printer& p, std::string_view s, int w) { Append(p, s, w); }

void WriteNumber(Printer& p, long n, int w) { Append(p, std::to_string(n), w); }

void NewLine(Printer& p)
{
    p.line += "\r\n";
    // awaitingReader lets a line through without a descriptor, since SendLine tries to open the
    // destination first; otherwise the line is dropped here.
    if (p.fd < 0 && !p.awaitingReader) {
        p.line.clear();
        return SetResult(ResultNotOpen);
    }
    SendLine(p);
}

void SendLine(Printer& p)
{
    // A long listing into a file never waits, so a terminating signal or a
    // Ctrl-Break takes effect here, between records.
    AfterInterrupt();
    AwaitPrinterReader(p);
    if (p.fd < 0) return p.line.clear();
    std::size_t done = 0;
    // A write may take only part of the line: of 10 bytes with 4 taken, the next write offers the
    // remaining 6.
    while (done < p.line.size()) {
        const long k = WritePrinter(p, p.line.data() + done, p.line.size() - done);
        if (k <= 0) {
            if (k == 0) SetResult(ResultShortWrite);
            else FailPrinter(p, errno);
            break;
        }
        done += std::size_t(k);
        p.handedOn = true;
    }
    p.line.clear();
}

void FailPrinter(const Printer& p, int err) { SetSystemFailure(ResultOf(printerErrors, err, ResultWriteFault), p.name, err); }
