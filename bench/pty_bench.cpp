// The programs in a pseudo-terminal: the start-up and the answer to each
// key, as medians over interleaved runs, beside whiptail and dialog where
// they are installed and beside a trivial C program's start-up.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pty_run.h"
#include "scratch_dir.h"

namespace {
// One exchange with a program: the keys go out, then everything it writes back until it falls
// quiet is one response. The steps of a session run in order, and each starts from the screen and
// cursor the one before it left.
struct Step {
    std::string row;     // the figure it gives; empty: done, not reported
    std::string keys;    // empty: the start
    std::string expect;  // text the response must hold
};

// One command line to measure. Two entries may share a column, as the two for orvinst do: their
// figures meet in the same column of the results under different rows.
struct Program {
    std::string column;
    std::vector<std::string> argv;
    std::vector<std::string> extraEnv;
    std::vector<Step> steps;
    std::string lastKeys;  // end the program
};

// The id is matched against Step::row; the label is only printed.
struct Row {
    std::string id, label;
};

// The order of the report's lines. A program without a step for a row leaves that cell blank, and
// a step whose row is not listed here would be measured but not shown.
const std::vector<Row> rows = {
    {"start", "first complete frame, from the start"},
    {"menu2", "menu key 2: the mask dialog"},
    {"a", "type a: the first key clears the field"},
    {"b", "type b"},
    {"c", "type c"},
    {"d", "type d"},
    {"e", "type e"},
    {"left", "Left"},
    {"home", "Home"},
    {"end", "End"},
    {"bs", "Backspace, deleting the last character"},
    {"home2", "Home"},
    {"del", "Del, deleting the first character"},
    {"ins", "Ins"},
    {"enter", "Enter in the field: the menu again"},
    {"menu4", "menu key 4: the colour screen"},
    {"center", "Enter on the colour screen"},
    {"cup", "Up on the colour screen"},
    {"cesc", "Esc on the colour screen"},
    {"esc", "lone Esc at the menu: the confirmation"},
    {"esc10", "the same with ESCDELAY=10"},
};

// Cursor keys are written in their normal form (ESC [). SendKeys changes the three-byte ones to
// ESC O while the program has asked for the application form, so the steps need not care.
const char* const Left = "\x1b[D";
const char* const Home = "\x1b[H";
const char* const End = "\x1b[F";
const char* const Backspace = "\x7f";
const char* const Del = "\x1b[3~";
const char* const Ins = "\x1b[2~";
const char* const Up = "\x1b[A";
const char* const Esc = "\x1b";

// The same field keys for every program with an input field.
std::vector<Step> FieldSteps()
{
    // The letters must come back as an echo; for the editing keys no text is required, since a
    // cursor movement alone is a full answer. The order matters: "abcde" loses its last character
    // to the Backspace after End, and the second Home puts the cursor on the "a" that Del removes,
    // which leaves "bcd".
    return {{"a", "a", "a"}, {"b", "b", "b"}, {"c", "c", "c"}, {"d", "d", "d"}, {"e", "e", "e"},
            {"left", Left, ""}, {"home", Home, ""}, {"end", End, ""}, {"bs", Backspace, ""},
            {"home2", Home, ""}, {"del", Del, ""}, {"ins", Ins, ""}};
}

// The program's path along PATH; empty when it is not installed.
std::string FindInPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    // With "/usr/bin:/bin", 13 characters long, the rounds take 0 to 8 and 9 to 13. The last find
    // gives npos, which min cuts to 13, so at becomes 14 and the loop ends.
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t end = std::min(dirs.find(':', at), dirs.size());
        std::string candidate = dirs.substr(at, end - at) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return {};
}

// The first entry walks orvinst through every screen; the others add the short ESCDELAY session,
// the start-up baseline and whichever peers are installed.
std::vector<Program> Programs(const std::string& orvinst, const std::string& ready)
{
    std::vector<Step> installer = {{"start", "", "Press Esc when finished"}, {"menu2", "2", "Set Directory Mask"}};
    for (const Step& s : FieldSteps()) installer.push_back(s);
    for (const Step& s : std::vector<Step>{{"enter", "\r", "VideoMode"},
                                           {"menu4", "4", "Main Screen Menu Items"},
                                           {"center", "\r", "Main Screen Menu Items"},
                                           {"cup", Up, ""},
                                           {"cesc", Esc, "VideoMode"},
                                           {"esc", Esc, "Configure ORV.EXE?"}})
        installer.push_back(s);
    // The ESCDELAY entry waits for the same first screen but leaves its row empty. That keeps its
    // start out of the "start" figures, and main also passes it over when it runs start-ups alone.
    std::vector<Program> programs = {
        {"orvinst", {orvinst}, {}, installer, "n"},
        {"orvinst", {orvinst}, {"ESCDELAY=10"},
         {{"", "", "Press Esc when finished"}, {"esc10", Esc, "Configure ORV.EXE?"}}, "n"},
        {"trivial C", {ready}, {}, {{"start", "", "ready"}}, "\n"},
    };
    // The peers show one input box, so they share only the start and the field steps with orvinst.
    // A peer that is not found gets no column.
    for (const char* peer : {"whiptail", "dialog"}) {
        std::string path = FindInPath(peer);
        if (path.empty()) continue;
        std::vector<Step> steps = {{"start", "", ""}};
        for (const Step& s : FieldSteps()) steps.push_back(s);
        programs.push_back({peer, {path, "--inputbox", "Current mask:", "8", "40", "*.*"}, {}, steps, "\r"});
    }
    return programs;
}

// The whole environment of the child, not an addition to the caller's: only HOME is taken over. An
// ESCDELAY set in the calling shell therefore cannot reach the plain orvinst run and blur the
// comparison with the entry that sets it.
std::vector<std::string> Environment(const Program& p)
{
    const char* home = std::getenv("HOME");
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin",
                                    std::string("HOME=") + (home ? home : "/")};
    env.insert(env.end(), p.extraEnv.begin(), p.extraEnv.end());
    return env;
}

struct Figures {
    double bytes = 0, bursts = 0, ms = -1;  // ms -1: nothing came in most runs
    bool present = false;
};

// Takes a copy because it sorts. The list must not be empty, since n / 2 - 1 would then wrap
// around; MedianOf sees to that. An even count averages the middle two: 3, 1, 2, 10 gives 2.5.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Figures MedianOf(const std::vector<Response>& runs)
{
    Figures f;
    if (runs.empty()) return f;
    std::vector<double> bytes, bursts, ms;
    for (const Response& r : runs) {
        bytes.push_back(double(r.bytes));
        bursts.push_back(r.bursts);
        if (r.ms >= 0) ms.push_back(r.ms);
    }
    f.present = true;
    f.bytes = Median(bytes);
    f.bursts = Median(bursts);
    // A time needs more than half of the runs to have answered: of 11 runs, 6 are enough and 5
    // leave ms at -1. The test also keeps an empty list from Median. Bytes and bursts count the
    // silent runs too, as zeros.
    if (ms.size() * 2 > runs.size()) f.ms = Median(ms);
    return f;
}

struct Options {
    int runs = 11;
    int starts = 4;  // start-ups alone per run, for steadier start-up figures
    ReadTiming timing;
    bool verbose = false;
};

Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Gives the text after the prefix, or null when the argument does not begin with it. The
        // pointer reaches into a, so it holds only within this round of the loop.
        auto value = [&](const char* name) -> const char* {
            std::size_t n = std::strlen(name);
            return a.compare(0, n, name) == 0 ? a.c_str() + n : nullptr;
        };
        // atoi gives 0 for text that is not a number, and max lifts that to a usable value:
        // "--runs=x" means one run. Starts may be 0, which leaves only the full sessions.
        if (const char* v = value("--runs=")) o.runs = std::max(1, std::atoi(v));
        else if (const char* v = value("--starts=")) o.starts = std::max(0, std::atoi(v));
        else if (const char* v = value("--gap-us=")) o.timing.gap = std::chrono::microseconds(std::atoi(v));
        else if (const char* v = value("--quiet-ms=")) o.timing.quiet = std::chrono::milliseconds(std::atoi(v));
        else if (a == "--verbose") o.verbose = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--runs=N] [--starts=N] [--gap-us=US] [--quiet-ms=MS] [--verbose]\n"
                         "  runs: interleaved runs of every program after one warm-up (11)\n"
                         "  starts: start-ups alone of every program in each run besides (4)\n"
                         "  gap: waited after a read for more of the same write burst (0 us)\n"
                         "  quiet: this long without output ends a response (100 ms)\n",
                         argv[0]);
            // Status 2 tells wrong usage apart from the 1 that main returns for faults.
            std::exit(2);
        }
    }
    return o;
}

using Results = std::map<std::string, std::map<std::string, std::vector<Response>>>;  // column, row

// One session of the program; startOnly: its first frame, then SIGTERM.
void RunOnce(const Program& p, const Options& o, bool counted, bool startOnly, Results& results,
             std::vector<std::string>& faults)
{
    PtyRun run;
    if (!StartInPty(run, p.argv, Environment(p))) {
        // Only a failed fork ends here. A program that cannot be executed still counts as started;
        // its child leaves with 127, which the check of the exit code reports after a full
        // session.
        faults.push_back(p.column + ": cannot start in a pseudo-terminal");
        return;
    }
    const std::size_t steps = startOnly ? 1 : p.steps.size();
    for (std::size_t i = 0; i < steps; ++i) {
        const Step& s = p.steps[i];
        ReadTiming timing = o.timing;
        // These limits hold for the first byte only; after it the quiet time decides. A key that
        // draws no output costs the full 500 ms and gives a response of 0 bytes.
        if (s.keys.empty()) timing.firstByte = std::chrono::seconds(3);
        else timing.firstByte = std::chrono::milliseconds(500);
        // The start is timed from before the fork, so its figure includes creating the process and
        // loading the program.
        Response r = s.keys.empty() ? ReadResponse(run, run.started, timing) : SendKeys(run, s.keys, timing);
        // The text is sought in the raw output, escape sequences included, so it must arrive in
        // one unbroken piece. A miss is noted, but the response still enters the figures.
        if (!s.expect.empty() && r.text.find(s.expect) == std::string::npos)
            faults.push_back(p.column + " " + (s.row.empty() ? "start" : s.row) + ": \"" + s.expect + "\" did not come");
        if (o.verbose && counted) {
            std::printf("%-10s %-7s", p.column.c_str(), s.row.c_str());
            for (auto& [ms, n] : r.reads) std::printf(" %zu@%.2fms", n, ms);
            std::printf("\n");
        }
        // The warm-up round is left out here, though its faults are kept.
        if (counted && !s.row.empty()) results[p.column][s.row].push_back(r);
    }
    // No check of the exit code on this path: the program is ended by a signal, so a nonzero code
    // is expected.
    if (startOnly) return Stop(run);
    Finish(run, p.lastKeys);
    if (run.exitCode != 0) faults.push_back(p.column + ": ended with " + std::to_string(run.exitCode));
}

// The widths 6, 3 and 7 with two blanks make 18, the column width in Report; change them together.
// A dash stands for a step that mostly drew no output, a blank for a step the program does not
// have.
std::string Cell(const Figures& f)
{
    if (!f.present) return "";
    char text[64];
    if (f.ms < 0) std::snprintf(text, sizeof text, "%6g %3g %7s", f.bytes, f.bursts, "-");
    else std::snprintf(text, sizeof text, "%6g %3g %7.2f", f.bytes, f.bursts, f.ms);
    return text;
}

std::string Ratio(double ours, double theirs)
{
    // A time of -1 on either side, or a zero to divide by, gives a dash. Otherwise 300 against
    // 1200 gives 0.25.
    if (ours < 0 || theirs <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ours / theirs);
    return text;
}

void Report(const Results& results, const std::vector<std::string>& columns, const Options& o)
{
    // Works out the medians anew from the stored responses at each call. An unknown column or row
    // gives Figures with present false, so callers can ask for any pair.
    auto figures = [&](const std::string& column, const std::string& row) {
        auto c = results.find(column);
        if (c == results.end()) return Figures{};
        auto r = c->second.find(row);
        return r == c->second.end() ? Figures{} : MedianOf(r->second);
    };
    // Each counted round starts a program once for its full session and o.starts times alone: by
    // default 11 * (1 + 4) = 55 first frames against 11 of every other step.
    std::printf("\nMedians of %d runs (of %d for the first frame) in an 80x25 pseudo-terminal, TERM=xterm-256color, "
                "%ld cores.\n",
                o.runs, o.runs * (1 + o.starts), sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("Per program: bytes, write bursts, ms from the key (or the start) to the last byte.\n\n");
    std::printf("%-40s", "");
    for (const std::string& c : columns) std::printf(" | %-18s", c.c_str());
    std::printf("\n%-40s", "");
    for (std::size_t i = 0; i < columns.size(); ++i) std::printf(" | %6s %3s %7s", "bytes", "wr", "ms");
    std::printf("\n");
    for (const Row& row : rows) {
        std::printf("%-40s", row.label.c_str());
        for (const std::string& c : columns) std::printf(" | %-18s", Cell(figures(c, row.id)).c_str());
        std::printf("\n");
    }

    std::vector<std::string> peers;
    for (const std::string& c : columns)
        if (c == "whiptail" || c == "dialog") peers.push_back(c);
    if (peers.empty()) {
        std::printf("\nNo ratios: neither whiptail nor dialog is installed.\n");
    } else {
        std::printf("\nRatios, orvinst / peer (below 1: orvinst spends less):\n\n%-40s", "");
        for (const std::string& p : peers) std::printf(" | %-17s", p.c_str());
        std::printf("\n%-40s", "");
        for (std::size_t i = 0; i < peers.size(); ++i) std::printf(" | %-8s %-8s", "bytes", "ms");
        std::printf("\n");
    }
    for (const Row& row : rows) {
        Figures ours = figures("orvinst", row.id);
        bool any = false;
        for (const std::string& p : peers) any = any || figures(p, row.id).present;
        // A ratio needs both sides, so the menu and colour screen rows, which no peer has, drop
        // out. Without peers any stays false and the loop prints nothing.
        if (!ours.present || !any) continue;
        std::printf("%-40s", row.label.c_str());
        for (const std::string& p : peers) {
            Figures theirs = figures(p, row.id);
            std::printf(" | %-8s %-8s", theirs.present ? Ratio(ours.bytes, theirs.bytes).c_str() : "",
                        theirs.present ? Ratio(ours.ms, theirs.ms).c_str() : "");
        }
        std::printf("\n");
    }

    Figures baseline = figures("trivial C", "start");
    std::printf("\nStart-up against the trivial C program (%.2f ms):", baseline.ms);
    for (const std::string& c : columns)
        if (c != "trivial C" && figures(c, "start").present)
            std::printf(" %s %sx", c.c_str(), Ratio(figures(c, "start").ms, baseline.ms).c_str());
    std::printf("\n\nTargets:\n");
    // A missed target is only printed; the exit status depends on the faults alone.
    auto target = [](bool met, const std::string& what) { std::printf("  [%s] %s\n", met ? "met" : "MISSED", what.c_str()); };
    auto num = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", v);
        return std::string(text);
    };
    Figures start = figures("orvinst", "start");
    target(start.bytes <= 1000, "first frame " + num(start.bytes) + " bytes, at most 1000");
    target(start.bursts == 1, "first frame in " + num(start.bursts) + " write, one");
    // The -1 of a missing time would pass the comparison as a very quick start, hence the two
    // tests before it.
    target(start.ms >= 0 && baseline.ms > 0 && start.ms <= 1.3 * baseline.ms,
           "ready in " + num(start.ms) + " ms, " + Ratio(start.ms, baseline.ms) + "x the trivial C program's " +
               num(baseline.ms) + " ms, at most 1.3x");
    struct Limit {
        const char* row;
        double bytes;
        const char* what;
    };
    // The rewritten rest of the field: nothing but the blank after the last
    // character for the Backspace, "bcd" and the blank for the Del.
    const Limit limits[] = {
        {"b", 1, "typed b"}, {"c", 1, "typed c"}, {"d", 1, "typed d"}, {"e", 1, "typed e"},
        {"left", 3, "Left"}, {"home", 8, "Home"}, {"end", 8, "End"}, {"home2", 8, "Home"},
        {"bs", 1 + 8, "deleting Backspace"}, {"del", 4 + 8, "deleting Del"},
    };
    // An absent row has 0 bytes and would meet any limit, so present is tested first.
    for (const Limit& l : limits) {
        Figures f = figures("orvinst", l.row);
        target(f.present && f.bytes <= l.bytes, std::string(l.what) + ": " + num(f.bytes) + " bytes, at most " + num(l.bytes));
    }
    // The worst row decides. The start is left out because it has its own target above; absent
    // rows add 0.
    double mostBursts = 0;
    for (const Row& row : rows)
        if (row.id != "start") mostBursts = std::max(mostBursts, figures("orvinst", row.id).bursts);
    target(mostBursts <= 1, "at most one write per key: " + num(mostBursts));
    // Esc is also the first byte of the cursor keys' sequences, so a program must wait a while
    // before it can take it as a key by itself. ESCDELAY sets that wait in ms, and the shorter one
    // must show in the answer.
    Figures esc = figures("orvinst", "esc"), esc10 = figures("orvinst", "esc10");
    target(esc.ms >= 0 && esc.ms <= 50, "lone Esc answered in " + num(esc.ms) + " ms, within 50");
    target(esc10.ms >= 0 && esc10.ms < esc.ms, "ESCDELAY=10 honoured: " + num(esc10.ms) + " ms");
}
}  // namespace

int main(int argc, char** argv)
{
    const Options o = ParseOptions(argc, argv);
    ScratchDir dir;  // the programs run here, and nothing of theirs stays
    const std::vector<Program> programs = Programs(ORVINST_PATH, READY_PATH);
    std::vector<std::string> columns;
    // Fixes the order of the columns and gives the two orvinst entries a single one.
    for (const char* column : {"orvinst", "whiptail", "dialog", "trivial C"})
        if (std::any_of(programs.begin(), programs.end(), [&](const Program& p) { return p.column == column; }))
            columns.push_back(column);
    Results results;
    std::vector<std::string> faults;
    for (int round = 0; round <= o.runs; ++round) {  // round 0 warms the caches up
        // The starting program moves on by one each round, so that none always runs first and slow
        // changes in the machine's load spread over all of them.
        for (std::size_t i = 0; i < programs.size(); ++i)
            RunOnce(programs[(i + round) % programs.size()], o, round > 0, false, results, faults);
        for (int k = 0; k < o.starts; ++k)
            for (std::size_t i = 0; i < programs.size(); ++i) {
                const Program& p = programs[(i + k + round) % programs.size()];
                // Entries without a reported start have nothing to gain from a start-up alone.
                if (p.steps.front().row == "start") RunOnce(p, o, round > 0, true, results, faults);
            }
    }
    Report(results, columns, o);
    if (!faults.empty()) {
        // Sorting brings equal faults together, so that each is printed once with its count.
        std::sort(faults.begin(), faults.end());
        std::printf("\nFaults:\n");
        for (std::size_t i = 0; i < faults.size();) {
            std::size_t j = i;
            while (j < faults.size() && faults[j] == faults[i]) ++j;
            std::printf("  %s (%zu times)\n", faults[i].c_str(), j - i);
            i = j;
        }
    }
    return faults.empty() ? 0 : 1;
}
