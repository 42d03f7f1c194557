// Micro-benchmarks of the services the screens lean on when they are busy: text
// expansion and PrintText (every pager line goes through both), ReadLine over a
// large file, the pager's line loop on the headless display, and the ANSI
// writer's diff for a menu move, a scrolled screen and a full first frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dos/text_file.h"
#include "platform/os/clock.h"
#include "platform/os/environment.h"
#include "platform/term/ansi_writer.h"
#include "platform/term/display.h"
#include "tests/support/fake_clock.h"
#include "tests/support/headless_display.h"
#include "text/expand_text.h"
#include "tui/screen.h"

namespace {

constexpr tv::Colours kWhiteOnBlack{tv::Colour::White, tv::Colour::Black};

// A 79-column line of ordinary text, as the network's documents hold; the words
// shift from line to line, so neighbouring lines differ as real text does.
std::string PlainLine(int n) {
    static const std::string kWords =
        "the Tanveron network links bulletin boards across the region and carries echo mail "
        "conferences files and news between its hubs and nodes every night ";
    std::string line = std::to_string(100000000 + n).substr(1) + ' ';
    for (std::size_t i = static_cast<std::size_t>(n) * 7; line.size() < 79; ++i) line += kWords[i % kWords.size()];
    return line;
}

const std::string kTaggedLine = "<yellow>Hub<normal> %COMSPEC% ~65~66~67 and <bright white>nodes<normal>";

void BM_ExpandPlain(benchmark::State& state) {
    tv::Environment env;
    const std::string line = PlainLine(1);
    for (auto _ : state) benchmark::DoNotOptimize(tv::ExpandText(line, env));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_ExpandPlain);

void BM_ExpandVariablesAndCodes(benchmark::State& state) {
    tv::Environment env;
    env.Set("COMSPEC", "C:\\COMMAND.COM");
    for (auto _ : state) benchmark::DoNotOptimize(tv::ExpandText(kTaggedLine, env));
}
BENCHMARK(BM_ExpandVariablesAndCodes);

// One pager line: PrintText of 79 characters, then CR LF on the bottom row, so
// every line also scrolls the screen.
void BM_PrintTextScrolling(benchmark::State& state) {
    tv::HeadlessDisplay display;
    tv::FakeClock clock;
    tv::FramePacer pacer(clock);
    tv::Environment env;
    tv::Screen screen(display, pacer, env);
    screen.ClearScreen(kWhiteOnBlack);
    screen.Locate(1, tv::kRows);
    const std::string line = PlainLine(7);
    for (auto _ : state) {
        screen.PrintText(line);
        screen.PrintRaw("\r\n");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintTextScrolling);

void BM_PrintTextTags(benchmark::State& state) {
    tv::HeadlessDisplay display;
    tv::FakeClock clock;
    tv::FramePacer pacer(clock);
    tv::Environment env;
    env.Set("COMSPEC", "C:\\COMMAND.COM");
    tv::Screen screen(display, pacer, env);
    screen.ClearScreen(kWhiteOnBlack);
    for (auto _ : state) {
        screen.Locate(1, 5);
        screen.PrintText(kTaggedLine);
    }
}
BENCHMARK(BM_PrintTextTags);

// A scratch folder with a DOS text file of `lines` 79-column lines.
class TextFileFixture {
public:
    explicit TextFileFixture(int lines) {
        char pattern[] = "/tmp/tanveron-services-bench-XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "/tmp";
        std::ofstream out(folder_ + "/BIG.TXT", std::ios::binary);
        for (int i = 0; i < lines; ++i) out << PlainLine(i) << "\r\n";
        bytes_ = static_cast<std::int64_t>(out.tellp());
        if (chdir(folder_.c_str()) != 0) std::perror("chdir");
    }
    ~TextFileFixture() {
        std::remove((folder_ + "/BIG.TXT").c_str());
        rmdir(folder_.c_str());
    }
    const tv::Environment& Env() const { return env_; }
    std::int64_t Bytes() const { return bytes_; }

private:
    std::string folder_;
    tv::Environment env_;
    std::int64_t bytes_ = 0;
};

void BM_ReadLineWholeFile(benchmark::State& state) {
    TextFileFixture fixture(static_cast<int>(state.range(0)));
    std::string line;
    for (auto _ : state) {
        tv::TextFile file;
        if (!tv::OpenTextFile(file, "BIG.TXT", tv::TextFile::Mode::Read)) {
            state.SkipWithError("cannot open the file");
            return;
        }
        while (!tv::AtEndOfFile(file)) {
            tv::ReadLine(file, line);
            benchmark::DoNotOptimize(line.data());
        }
        tv::CloseTextFile(file);
    }
    state.SetBytesProcessed(state.iterations() * fixture.Bytes());
}
BENCHMARK(BM_ReadLineWholeFile)->Arg(250000)->Unit(benchmark::kMillisecond);

// The pager's inner loop without a terminal: read, cut to 79, print, scroll.
void BM_PagerLoopHeadless(benchmark::State& state) {
    TextFileFixture fixture(static_cast<int>(state.range(0)));
    tv::HeadlessDisplay display;
    tv::SteadyClock clock;
    tv::FramePacer pacer(clock);
    tv::Screen screen(display, pacer, fixture.Env());
    std::string line;
    for (auto _ : state) {
        tv::TextFile file;
        tv::OpenTextFile(file, "BIG.TXT", tv::TextFile::Mode::Read);
        screen.ClearScreen(kWhiteOnBlack);
        while (!tv::AtEndOfFile(file)) {
            tv::ReadLine(file, line);
            screen.SetColour(kWhiteOnBlack);
            screen.PrintText(std::string_view(line).substr(0, 79));
            screen.PrintRaw("\r\n");
            screen.ResetColour();
            screen.PresentIfDue();
        }
        tv::CloseTextFile(file);
        screen.Present();
    }
    state.SetBytesProcessed(state.iterations() * fixture.Bytes());
}
BENCHMARK(BM_PagerLoopHeadless)->Arg(250000)->Unit(benchmark::kMillisecond);

// Grids as the program shows them: the main menu frame, the same with the
// highlight one row lower, and a screen of text scrolled by one line.
tv::CellGrid MenuGrid(int highlightedRow) {
    tv::CellGrid g;
    for (int r = 1; r <= tv::kRows; ++r)
        for (int c = 1; c <= tv::kColumns; ++c) g.At(c, r) = tv::Cell{0xB0, 0x07};
    for (int c = 1; c <= tv::kColumns; ++c) g.At(c, tv::kRows) = tv::Cell{' ', 0x70};
    const char* items[] = {" Examine Information Packet  ", " History of Tanveron         ",
                           " Generate Application Form   ", " Exit this program           "};
    for (int i = 0; i < 4; ++i) {
        const int row = 10 + i;
        for (int k = 0; k < 29; ++k) {
            const auto ch = static_cast<std::uint8_t>(items[i][k]);
            const std::uint8_t attr = row == highlightedRow ? 0x2F : (k == 1 ? 0x1E : 0x1F);
            g.At(24 + k, row) = tv::Cell{ch, attr};
        }
    }
    g.cursorVisible = false;
    return g;
}

tv::CellGrid TextGrid(int firstLine) {
    tv::CellGrid g;
    for (int r = 1; r <= tv::kRows; ++r) {
        const std::string line = PlainLine(firstLine + r);
        for (int c = 1; c <= 79; ++c) g.At(c, r) = tv::Cell{static_cast<std::uint8_t>(line[c - 1]), 0x07};
    }
    return g;
}

// The writer's diff between two grids, back and forth; reports the bytes of one.
void WriterAlternating(benchmark::State& state, const tv::CellGrid& a, const tv::CellGrid& b) {
    tv::AnsiWriter writer(tv::OutputProfile{});
    writer.Update(nullptr, a);
    std::size_t bytes = 0;
    bool forward = true;
    for (auto _ : state) {
        const std::string out = forward ? writer.Update(&a, b) : writer.Update(&b, a);
        bytes = out.size();
        forward = !forward;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_WriterMenuMove(benchmark::State& state) { WriterAlternating(state, MenuGrid(10), MenuGrid(11)); }
BENCHMARK(BM_WriterMenuMove);

void BM_WriterScrolledText(benchmark::State& state) { WriterAlternating(state, TextGrid(0), TextGrid(1)); }
BENCHMARK(BM_WriterScrolledText);

void BM_WriterFullFrame(benchmark::State& state) {
    tv::AnsiWriter writer(tv::OutputProfile{});
    const tv::CellGrid a = MenuGrid(10);
    std::size_t bytes = 0;
    for (auto _ : state) {
        writer.Forget();
        const std::string out = writer.Update(nullptr, a);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriterFullFrame);

void BM_WriterUnchanged(benchmark::State& state) {
    tv::AnsiWriter writer(tv::OutputProfile{});
    const tv::CellGrid a = MenuGrid(10);
    writer.Update(nullptr, a);
    for (auto _ : state) benchmark::DoNotOptimize(writer.Update(&a, a));
}
BENCHMARK(BM_WriterUnchanged);

}  // namespace

BENCHMARK_MAIN();
