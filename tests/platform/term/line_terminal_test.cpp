// The line mode's terminal: lines split as Enter ends them, typed text and
// shown text converted at the edge, no control ever written; and, over pipes
// and a pseudo-terminal, lines read, the end of the input, a reader that has
// gone, and Ctrl+C between lines.
#include "platform/term/line_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "platform/charset/cp437.h"
#include "tests/support/child_process.h"

namespace tv {
namespace {

std::vector<std::string> Split(const std::vector<std::string>& chunks, bool ended) {
    LineSplitter splitter;
    for (const std::string& chunk : chunks) splitter.Feed(chunk);
    std::vector<std::string> lines;
    while (auto line = splitter.Take()) lines.push_back(line->bytes + (line->cut ? "[cut]" : ""));
    if (ended) {
        if (auto last = splitter.TakeUnended()) lines.push_back(last->bytes + "[unended]");
    }
    return lines;
}

TEST(LineSplitter, CrLfAndCrLfEachEndOneLine) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        bool ended;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"LF", {"a\nb\n"}, false, {"a", "b"}},
        {"CR LF", {"a\r\nb\r\n"}, false, {"a", "b"}},
        {"CR alone", {"a\rb\r"}, false, {"a", "b"}},
        {"CR LF split between reads", {"a\r", "\nb\n"}, false, {"a", "b"}},
        {"empty lines", {"\n\r\n\n"}, false, {"", "", ""}},
        {"a line still being typed waits", {"ab"}, false, {}},
        {"at the end of the input the last line counts", {"a\nbc"}, true, {"a", "bc[unended]"}},
        {"nothing after the last line end", {"a\n"}, true, {"a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Split(c.chunks, c.ended), c.lines) << c.name;
}

TEST(LineSplitter, ALongLineIsKeptUpToItsLimit) {
    const std::string longLine(kLineKept + 1000, 'x');
    const std::vector<std::string> lines = Split({longLine.substr(0, 3000), longLine.substr(3000) + "\nnext\n"}, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kLineKept, 'x') + "[cut]");
    EXPECT_EQ(lines[1], "next");
}

// A line that came whole is the keys it holds, edited as they would be typed.
TEST(LineText, ALineThatCameWholeIsTheKeysItHolds) {
    using Charset = KeyDecoder::Charset;
    struct Case {
        const char* name;
        std::string bytes;
        Charset charset;
        std::string text;
        bool escaped = false;
    };
    // clang-format off
    const Case cases[] = {
        {"UTF-8", "caf\xc3\xa9 \xe2\x96\x92", Charset::Utf8, "caf\x82 \xB1"},
        {"no CP437 form: dropped", "\xe2\x82\xac" "5", Charset::Utf8, "5"},
        {"Latin-1", "caf\xe9", Charset::Latin1, "caf\x82"},
        {"CP437", "\xB1\x82", Charset::Cp437, "\xB1\x82"},
        {"NUL dropped", std::string("a\0b", 3), Charset::Cp437, "ab"},
        {"Left erases", "abc\x1b[DY", Charset::Utf8, "abY"},
        {"Backspace and DEL erase", "abc\b\x7f" "d", Charset::Utf8, "ad"},
        {"other keys do nothing", "a\x1b[A\x1b[3~\x1bOHb", Charset::Utf8, "ab"},
        {"Esc alone", "\x1b", Charset::Utf8, "", true},
        {"Esc after text", "abc\x1b", Charset::Utf8, "", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        const LineEvent e = EditedLine(c.bytes, false, c.charset, {});
        EXPECT_EQ(e.text, c.text) << c.name;
        EXPECT_EQ(e.escaped, c.escaped) << c.name;
    }
}

TEST(LineText, ALineThatCameWholeTakesWhatTheRuleTakes) {
    const auto noDigits = [](std::uint16_t key) { return key < '0' || key > '9'; };
    const LineEvent e =
        EditedLine("a1b2c3d", false, KeyDecoder::Charset::Utf8, {.rule = {.limit = 3, .takes = noDigits}});
    EXPECT_EQ(e.text, "abc");
    EXPECT_TRUE(e.cut) << "d was refused for the limit";
    EXPECT_FALSE(EditedLine("a1", false, KeyDecoder::Charset::Utf8, {.rule = {.limit = 3, .takes = noDigits}}).cut);
}

// Every byte shown in every kind of glyphs: never a control a terminal acts
// on, never an escape.
TEST(LineText, NoByteIsShownAsAControl) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (const auto glyphs :
         {OutputProfile::Glyphs::Utf8, OutputProfile::Glyphs::Ascii, OutputProfile::Glyphs::Cp437}) {
        OutputProfile profile;
        profile.glyphs = glyphs;
        const std::string shown = GlyphsOf(all, profile);
        for (const char c : shown) {
            const auto b = static_cast<unsigned char>(c);
            // A CP437 terminal shows the other control bytes as their glyphs.
            const bool actedOn = b == 0 || (b >= 0x07 && b <= 0x0F) || b == 0x18 || b == 0x1A || b == 0x1B || b == 0x7F;
            EXPECT_FALSE(actedOn) << "byte " << int(b) << " in mode " << int(glyphs);
            if (glyphs != OutputProfile::Glyphs::Cp437) {
                EXPECT_FALSE(b < 0x20) << "byte " << int(b) << " in mode " << int(glyphs);
            }
            if (glyphs == OutputProfile::Glyphs::Ascii) {
                EXPECT_LT(b, 0x80);
            }
            if (glyphs == OutputProfile::Glyphs::Cp437) {
                EXPECT_FALSE(b >= 0x80 && b <= 0x9F);
            }
        }
        if (glyphs == OutputProfile::Glyphs::Utf8) {
            EXPECT_EQ(Utf8ToCp437(shown).size(), 256u) << "every byte has a glyph of its own";
            EXPECT_EQ(shown.find("\xc2\x80"), std::string::npos) << "no C1 control as UTF-8";
        }
    }
}

class Pipes {
public:
    Pipes() {
        if (pipe2(in_, O_CLOEXEC) != 0 || pipe2(out_, O_CLOEXEC) != 0) in_[0] = -1;
    }
    ~Pipes() {
        for (int fd : {in_[0], in_[1], out_[0], out_[1]})
            if (fd >= 0) close(fd);
    }
    Pipes(const Pipes&) = delete;
    Pipes& operator=(const Pipes&) = delete;
    bool Ok() const { return in_[0] >= 0; }
    int ProgramIn() const { return in_[0]; }
    int ProgramOut() const { return out_[1]; }
    void Type(const std::string& bytes) { ASSERT_EQ(write(in_[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void EndInput() { CloseOwn(in_[1]); }
    void StopReading() { CloseOwn(out_[0]); }
    std::string Output() {
        std::string text;
        char buffer[4096];
        for (;;) {
            pollfd p{out_[0], POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) break;
            const ssize_t n = read(out_[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    static void CloseOwn(int& fd) {
        close(fd);
        fd = -1;
    }
    int in_[2] = {-1, -1};
    int out_[2] = {-1, -1};
};

Environment Utf8Env() {
    Environment env;
    env.Set("LANG", "C.UTF-8");
    return env;
}

// A line terminal over two pipes, in a UTF-8 locale: what the program reads
// is typed into one, what it writes is read from the other.
class LineTerminalOnPipes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pipes.Ok());
        std::string error;
        terminal = LineTerminal::Open(pipes.ProgramIn(), pipes.ProgramOut(), Utf8Env(), error);
        ASSERT_NE(terminal, nullptr) << error;
    }

    Pipes pipes;
    std::unique_ptr<LineTerminal> terminal;
};

TEST_F(LineTerminalOnPipes, ReadsLinesFromAPipeUntilItsEnd) {
    EXPECT_FALSE(terminal->EchoesInput());
    EXPECT_EQ(terminal->Rows(), 0) << "a pipe has no height";
    pipes.Type("first\r\nsecond\n\xc3\xa9nd");
    pipes.EndInput();
    LineEvent e = terminal->ReadLine({.prompt = "Name? "});
    EXPECT_EQ(pipes.Output(), "Name? ") << "what was said is sent before the wait";
    ASSERT_EQ(e.type, LineEvent::Type::Line);
    EXPECT_EQ(e.text, "first");
    EXPECT_EQ(terminal->ReadLine({}).text, "second");
    e = terminal->ReadLine({});
    ASSERT_EQ(e.type, LineEvent::Type::Line);
    EXPECT_EQ(e.text, "\x82nd");
    EXPECT_EQ(terminal->ReadLine({}).type, LineEvent::Type::Closed);
    EXPECT_EQ(terminal->ReadLine({}).type, LineEvent::Type::Closed) << "and stays so";
}

TEST_F(LineTerminalOnPipes, WritesGlyphsInTheLocalesCharacterSet) {
    terminal->Print("\xB1\x1B");
    terminal->EndLine();
    terminal->Flush();
    EXPECT_EQ(pipes.Output(), "\xe2\x96\x92\xe2\x86\x90\n");

    Environment ascii;
    ascii.Set("LANG", "C");
    terminal.reset();
    std::string error;
    terminal = LineTerminal::Open(pipes.ProgramIn(), pipes.ProgramOut(), ascii, error);
    ASSERT_NE(terminal, nullptr) << error;
    terminal->Print("\xB1\xC4");
    terminal->Flush();
    EXPECT_EQ(pipes.Output(), std::string(1, kCp437ToAscii[0xB1]) + kCp437ToAscii[0xC4]);
}

TEST_F(LineTerminalOnPipes, AReaderThatHasGoneEndsTheRunAsAHangUp) {
    pipes.StopReading();
    pipes.Type("an answer\n");
    EXPECT_EQ(terminal->ReadLine({.prompt = "Question? "}).type, LineEvent::Type::Closed)
        << "no SIGPIPE ends the program";
}

// A pseudo-terminal (of the given size, or the kernel's default) with a line
// terminal in a UTF-8 locale on its slave side; the test types on and reads
// from the master side. The terminal goes before the descriptors.
struct PtyLineTerminal {
    explicit PtyLineTerminal(const winsize* size = nullptr) {
        if (openpty(&master, &slave, nullptr, nullptr, size) != 0) {
            error = "no pseudo-terminal";
            return;
        }
        terminal = LineTerminal::Open(slave, slave, Utf8Env(), error);
    }
    ~PtyLineTerminal() {
        terminal.reset();
        for (int fd : {master, slave})
            if (fd >= 0) close(fd);
    }
    PtyLineTerminal(const PtyLineTerminal&) = delete;
    PtyLineTerminal& operator=(const PtyLineTerminal&) = delete;

    int master = -1, slave = -1;
    std::string error;
    std::unique_ptr<LineTerminal> terminal;
};

TEST(LineTerminal, CtrlCAndAHangUpComeBetweenLinesOnATerminal) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 24;
    PtyLineTerminal pty(&ws);
    ASSERT_NE(pty.terminal, nullptr) << pty.error;
    auto& terminal = pty.terminal;
    const int master = pty.master;
    EXPECT_TRUE(terminal->EchoesInput());
    EXPECT_EQ(terminal->Rows(), 24);
    raise(SIGINT);  // as the terminal sends it for Ctrl+C
    EXPECT_EQ(terminal->ReadLine({}).type, LineEvent::Type::Interrupt);
    ASSERT_EQ(write(master, "typed\n", 6), 6);
    const LineEvent e = terminal->ReadLine({});
    ASSERT_EQ(e.type, LineEvent::Type::Line);
    EXPECT_EQ(e.text, "typed");
    raise(SIGTERM);
    const LineEvent end = terminal->ReadLine({});
    ASSERT_EQ(end.type, LineEvent::Type::End);
    EXPECT_EQ(end.signal, SIGTERM);
}

// What the pty's other side has been sent so far.
std::string Shown(int master) {
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) break;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// What a typed line may show: glyphs, carriage returns, backspaces, blanks
// and line ends; never an escape sequence or another control.
bool OnlyGlyphsAndLineMoves(std::string_view shown) {
    return std::all_of(shown.begin(), shown.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 || c == '\r' || c == '\n' || c == '\b';
    });
}

bool NotTheLineEndGlyph(std::uint16_t key) { return key != 0x0A; }

TEST(LineTerminal, OnATerminalTheAnswerThereIsEdited) {
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;  // CP437
        bool cut = false;
    };
    // clang-format off
    const Case cases[] = {
        {"four Backspaces", "\x7f\x7f\x7f\x7fTest\r", "Old Test"},
        {"Left then Backspace", "\x1b[D\x1b[D\x1b[D\x1b[D\x7f-\r", "Old-Name"},
        {"Home and Delete", "\x1b[H\x1b[3~\x1b[3~\x1b[3~New\r", "New Name"},
        {"Right and End", "\x1b[H\x1b[C>\x1b[F!\r", "O>ld Name!"},
        {"Ctrl+U erases what stands before the cursor", "\x1b[D\x1b[D\x15X\r", "Xme"},
        {"the glyphs \u2666 and \u00a7 are characters", "\xe2\x99\xa6\xc2\xa7\r", "Old Name\x04\x15"},
        {"the limit holds wherever the cursor stands", "\x1b[Habcdefgh\r", "abOld Name", true},
        {"a key the rule does not take", "\xe2\x97\x99!\r", "Old Name!"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyLineTerminal pty;
        ASSERT_NE(pty.terminal, nullptr) << pty.error;
        auto& terminal = pty.terminal;
        const int master = pty.master;
        EXPECT_TRUE(terminal->EditsInitialText());
        ASSERT_EQ(write(master, c.typed.data(), c.typed.size()), ssize_t(c.typed.size()));
        const LineEvent e = terminal->ReadLine(
            {.prompt = "Name: ", .initial = "Old Name", .rule = {.limit = 10, .takes = NotTheLineEndGlyph}});
        ASSERT_EQ(e.type, LineEvent::Type::Line);
        EXPECT_EQ(e.text, c.stored);
        EXPECT_EQ(e.cut, c.cut);
        const std::string shown = Shown(master);
        EXPECT_EQ(shown.rfind("Name: Old Name", 0), 0u) << shown;
        EXPECT_TRUE(OnlyGlyphsAndLineMoves(shown)) << shown;
    }
}

TEST(LineTerminal, OnATerminalKeysTypedAheadStopsAndEndsAreKept) {
    PtyLineTerminal pty;
    ASSERT_NE(pty.terminal, nullptr) << pty.error;
    auto& terminal = pty.terminal;
    const int master = pty.master;
    // a b c, Left, X, Backspace, Y, Enter; then a line typed ahead.
    const std::string typed = "abc\x1b[DX\x7fY\rnext\r";
    ASSERT_EQ(write(master, typed.data(), typed.size()), ssize_t(typed.size()));
    LineEvent e = terminal->ReadLine({.prompt = "Name? ", .rule = {.limit = 65}});
    ASSERT_EQ(e.type, LineEvent::Type::Line);
    EXPECT_EQ(e.text, "abYc");
    e = terminal->ReadLine({.prompt = "More? "});
    EXPECT_EQ(e.text, "next") << "keys typed ahead wait for the next question";

    // Back from a stop: the question again with what was typed so far.
    ASSERT_EQ(write(master, "ye", 2), 2);
    Shown(master);
    raise(SIGCONT);
    ASSERT_EQ(write(master, "s\r", 2), 2);
    e = terminal->ReadLine({.prompt = "Go on? "});
    EXPECT_EQ(e.text, "yes");
    EXPECT_NE(Shown(master).find("Go on? \r\nGo on? "), std::string::npos);

    // Esc ends the line at once; Ctrl+D on an empty line ends the input.
    ASSERT_EQ(write(master, "ab\x1b", 3), 3);
    e = terminal->ReadLine({.prompt = "Name? "});
    EXPECT_TRUE(e.escaped);
    EXPECT_EQ(e.text, "");
    ASSERT_EQ(write(master, "\x04", 1), 1);
    EXPECT_EQ(terminal->ReadLine({}).type, LineEvent::Type::Closed);
}

}  // namespace
}  // namespace tv
