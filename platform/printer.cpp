#include "printer.h"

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
    if (p.fd < 0 && !p.awaitingReader) {
        p.line.clear();
        return SetResult(ResultNotOpen);
    }
    SendLine(p);
}
