// The terminal backend: what it makes of TERM, the locale, NO_COLOR and
// terminfo; and, on a pseudo-terminal, raw mode set and given back, keys read,
// the size notice, a closed terminal and an ending signal.
#include "platform/term/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include "tests/support/pacer_probe.h"

namespace tv {
namespace {

TerminfoEntry Entry(int colors, std::map<std::string, std::string> strings = {{"cup", "\x1b[%i%p1%d;%p2%dH"}}) {
    TerminfoEntry e;
    e.found = true;
    e.colors = colors;
    e.strings = std::move(strings);
    return e;
}

Environment Env(std::initializer_list<std::pair<const char*, const char*>> vars) {
    Environment env;
    for (const auto& [k, v] : vars) env.Set(k, v);
    return env;
}

TEST(TerminalDescription, OutputModeFollowsTermAndLocale) {
    using G = OutputProfile::Glyphs;
    struct Case {
        const char* term;
        const char* codeset;
        bool terminfo;
        G glyphs;
        KeyDecoder::Charset input;
    };
    const Case cases[] = {
        {"xterm-256color", "UTF-8", true, G::Utf8, KeyDecoder::Charset::Utf8},
        {"xterm-256color", "utf8", true, G::Utf8, KeyDecoder::Charset::Utf8},
        {"linux", "ISO-8859-1", true, G::Ascii, KeyDecoder::Charset::Latin1},
        {"xterm", "ANSI_X3.4-1968", true, G::Ascii, KeyDecoder::Charset::Latin1},
        {"xterm", "CP437", true, G::Cp437, KeyDecoder::Charset::Cp437},
        {"xterm", "IBM437", true, G::Cp437, KeyDecoder::Charset::Cp437},
        {"syncterm", "UTF-8", false, G::Cp437, KeyDecoder::Charset::Cp437},
        {"ansi-bbs", "UTF-8", false, G::Cp437, KeyDecoder::Charset::Cp437},
    };
    for (const Case& c : cases) {
        TerminalDescription d =
            DescribeTerminal(Env({{"TERM", c.term}}), c.codeset, c.terminfo ? Entry(8) : TerminfoEntry{});
        EXPECT_EQ(d.profile.glyphs, c.glyphs) << c.term << " " << c.codeset;
        EXPECT_EQ(d.inputCharset, c.input) << c.term << " " << c.codeset;
    }
    // Only CTerm is known to show bytes 0x80-0x9F as glyphs.
    const std::pair<const char*, bool> c1Cases[] = {
        {"linux", true}, {"xterm", true}, {"ansi-bbs", true}, {"syncterm", false}, {"cterm", false}};
    for (const auto& [term, actsOnC1] : c1Cases)
        EXPECT_EQ(DescribeTerminal(Env({{"TERM", term}}), "CP437", {}).profile.actsOnC1, actsOnC1) << term;
}

TEST(TerminalDescription, ColoursFollowTerminfoAndNoColor) {
    using C = OutputProfile::Colours;
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm-256color"}}), "UTF-8", Entry(256)).profile.colours, C::VgaIndexed);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm-16color"}}), "UTF-8", Entry(16)).profile.colours, C::Sixteen);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm"}}), "UTF-8", Entry(8)).profile.colours, C::Eight);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "vt100"}}), "UTF-8", Entry(-1)).profile.colours, C::Mono);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm"}, {"NO_COLOR", "1"}}), "UTF-8", Entry(256)).profile.colours,
              C::Mono);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm"}, {"NO_COLOR", ""}}), "UTF-8", Entry(256)).profile.colours,
              C::VgaIndexed);
    // Without an entry: SyncTERM shows bright colours through bold.
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "syncterm"}}), "UTF-8", {}).profile.colours, C::Eight);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "syncterm"}}), "UTF-8", Entry(256)).profile.colours, C::Eight);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm-256color"}}), "UTF-8", {}).profile.colours, C::VgaIndexed);
}

// The VGA palette on a terminal of 256 colours or more: in direct colour where
// the terminal says it takes it; the terminal's own 16 colours when asked for.
TEST(TerminalDescription, VgaPaletteWhereTheTerminalHasTheColours) {
    using C = OutputProfile::Colours;
    TerminfoEntry rgb = Entry(256);
    rgb.directColour = true;
    const struct Case {
        const char* name;
        Environment env;
        TerminfoEntry entry;
        C colours;
    } cases[] = {
        {"256 colours", Env({{"TERM", "xterm-256color"}}), Entry(256), C::VgaIndexed},
        {"COLORTERM=truecolor", Env({{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}), Entry(256),
         C::VgaDirect},
        {"COLORTERM=24bit", Env({{"TERM", "xterm-256color"}, {"COLORTERM", "24bit"}}), Entry(256), C::VgaDirect},
        {"terminfo RGB", Env({{"TERM", "xterm-256color"}}), rgb, C::VgaDirect},
        {"a direct-colour entry", Env({{"TERM", "xterm-direct"}}), Entry(1 << 24), C::VgaDirect},
        {"TANVERON_PALETTE=terminal",
         Env({{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"TANVERON_PALETTE", "terminal"}}), rgb,
         C::Sixteen},
        {"16 colours and COLORTERM", Env({{"TERM", "xterm-16color"}, {"COLORTERM", "truecolor"}}), Entry(16),
         C::Sixteen},
        {"8 colours", Env({{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}), Entry(8), C::Eight},
        {"NO_COLOR", Env({{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"NO_COLOR", "1"}}), rgb, C::Mono},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeTerminal(c.env, "UTF-8", c.entry).profile.colours, c.colours) << c.name;
}

TEST(TerminalDescription, ScreenMouseAndKeysOfKnownTerminals) {
    TerminalDescription sync = DescribeTerminal(Env({{"TERM", "syncterm"}}), "UTF-8", {});
    EXPECT_EQ(sync.enterAlternateScreen, "");
    EXPECT_TRUE(sync.canReportMouse);
    bool delIsDelete = false;
    for (const auto& [bytes, key] : sync.keyStrings)
        delIsDelete = delIsDelete || (bytes == "\x7f" && key == keys::kDelete);
    EXPECT_TRUE(delIsDelete);

    TerminalDescription xterm = DescribeTerminal(Env({{"TERM", "xterm"}}), "UTF-8", {});
    EXPECT_EQ(xterm.enterAlternateScreen, "\x1b[?1049h");
    EXPECT_TRUE(xterm.canReportMouse);

    TerminalDescription plain = DescribeTerminal(Env({{"TERM", "vt100"}}), "UTF-8", Entry(-1));
    EXPECT_FALSE(plain.canReportMouse);
    EXPECT_TRUE(plain.canPlaceCursor);
    EXPECT_FALSE(DescribeTerminal(Env({{"TERM", "dumb"}}), "UTF-8", Entry(-1, {})).canPlaceCursor);
}

TEST(TerminalDescription, EscapeDelayComesFromEscdelay) {
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm"}}), "UTF-8", Entry(8)).escapeDelayMs, 25);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm"}, {"ESCDELAY", "100"}}), "UTF-8", Entry(8)).escapeDelayMs, 100);
    EXPECT_EQ(DescribeTerminal(Env({{"TERM", "xterm"}, {"ESCDELAY", "soon"}}), "UTF-8", Entry(8)).escapeDelayMs, 25);
}

// A pseudo-terminal whose far end the test reads and types into.
class Pty {
public:
    Pty() {
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) master_ = slave_ = -1;
    }
    ~Pty() {
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    bool Ok() const { return master_ >= 0; }
    int Slave() const { return slave_; }
    void Type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void Resize(int columns, int rows) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(columns);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &ws);
    }
    // Everything the program has written so far.
    std::string Output() {
        char buffer[65536];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return output_;
    }
    // Waits (with a limit) until the output holds the text (from `from` on).
    bool WaitFor(const std::string& text, std::size_t from = 0, int timeoutMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Output().find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p{master_, POLLIN, 0};
            poll(&p, 1, 50);
        }
        return true;
    }
    // Waits (with a limit) until the test holds, looking again whenever the
    // program's side has input or 10 ms have passed.
    template <typename Test>
    bool Until(Test test, int timeoutMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!test()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p{slave_, POLLIN, 0};
            poll(&p, 1, 10);
        }
        return true;
    }
    void CloseMaster() {
        close(master_);
        master_ = -1;
    }

private:
    int master_ = -1, slave_ = -1;
    std::string output_;
};

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

Environment XtermEnv() { return Env({{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}}); }

// The terminal opened on a pseudo-terminal's far end, as the program opens its own.
class TerminalOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        terminal = Terminal::OpenOn(pty.Slave(), pty.Slave(), XtermEnv(), error);
        ASSERT_NE(terminal, nullptr) << error;
    }
    Pty pty;
    std::string error;
    std::unique_ptr<Terminal> terminal;
};

TEST(Terminal, RefusesWhatIsNotATerminal) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string error;
    EXPECT_EQ(Terminal::OpenOn(fds[0], fds[1], XtermEnv(), error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    close(fds[0]);
    close(fds[1]);
}

TEST(Terminal, SetsRawModeAndGivesTheTerminalBack) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    termios before{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
    {
        std::string error;
        auto terminal = Terminal::OpenOn(pty.Slave(), pty.Slave(), XtermEnv(), error);
        ASSERT_NE(terminal, nullptr) << error;
        termios raw{};
        tcgetattr(pty.Slave(), &raw);
        EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_NE(raw.c_lflag & ISIG, 0u);            // Ctrl+C and Ctrl+Z stay signals
        EXPECT_EQ(raw.c_cc[VQUIT], _POSIX_VDISABLE);  // Ctrl+\ does not quit
        EXPECT_EQ(raw.c_iflag & ICRNL, 0u);
        EXPECT_TRUE(pty.WaitFor("\x1b[?7l"));
        EXPECT_TRUE(terminal->EnableMouse());
        EXPECT_TRUE(pty.WaitFor("\x1b[?1006h"));

        CellGrid grid;
        grid.At(1, 1) = {'H', 0x1F};
        grid.At(2, 1) = {0xB1, 0x1F};
        terminal->Present(grid);
        EXPECT_TRUE(pty.WaitFor("H\xe2\x96\x92"));
    }
    termios after{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
    EXPECT_TRUE(SameModes(before, after));
    std::string out = pty.Output();
    std::string tail = out.substr(out.rfind("\x1b[?1006l"));
    EXPECT_NE(tail.find("\x1b[?25h"), std::string::npos);
    EXPECT_NE(tail.find("\x1b[?7h"), std::string::npos);
    EXPECT_NE(tail.find("\x1b[?1049l"), std::string::npos);
}

TEST_F(TerminalOnPty, ReadsKeysAndTheEscapeKey) {
    EXPECT_EQ(terminal->Poll(0), std::nullopt);
    pty.Type("\x1b[Aq\x1b");
    std::optional<InputEvent> e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, keys::kUp);
    e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 'q');
    e = terminal->Poll(5000);  // the lone ESC, once its delay is over
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, keys::kEscape);

    // Ctrl+\ is a key: the character 28, not the quit signal.
    pty.Type("\x1c");
    e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 28);

    pty.Type("abc");
    ASSERT_TRUE(terminal->Poll(5000));  // 'a' arrives, b and c are then waiting
    terminal->DiscardPendingKeys();
    EXPECT_EQ(terminal->Poll(0), std::nullopt);
}

TEST(Terminal, APasteIsReadWholeAFewHundredKeysAtATimeWithNoSequenceCut) {
    // With no escape delay at all, a sequence cut between two reads would
    // be taken for Esc and characters: every read completes the sequence it
    // ends in. Nothing is dropped, however many keys wait.
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    std::string error;
    std::unique_ptr<Terminal> terminal =
        Terminal::OpenOn(pty.Slave(), pty.Slave(), Env({{"TERM", "xterm-256color"}, {"ESCDELAY", "0"}}), error);
    ASSERT_NE(terminal, nullptr) << error;
    constexpr int kDowns = 3000;
    std::string paste;
    for (int i = 0; i < kDowns; ++i) paste += "\x1b[B";
    pty.Type(paste + "q");
    for (int i = 0; i < kDowns; ++i) {
        const std::optional<InputEvent> e = terminal->Poll(5000);
        ASSERT_TRUE(e) << "key " << i;
        ASSERT_EQ(e->key, keys::kDown) << "key " << i;
    }
    const std::optional<InputEvent> e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 'q');
}

TEST_F(TerminalOnPty, AFrameIsTakenWhenTheReaderTakesOutputAgain) {
    CellGrid grid;
    grid.At(1, 1) = {'A', 0x07};
    FramePacer& pacer = terminal->Pacer();
    terminal->Present(grid);
    ASSERT_TRUE(pty.WaitFor("A"));
    EXPECT_TRUE(test::FrameTaken(pacer));
    EXPECT_EQ(test::TransitMs(pacer), 0) << "taken at the first look";

    // The reader holds the line (as flow control on a slow line does) while
    // the program waits for a key: the frame is not taken; once the line goes
    // again it is, and the time it was held is its transit.
    grid.At(1, 1) = {'B', 0x07};
    terminal->Present(grid);
    ASSERT_EQ(tcflow(pty.Slave(), TCOOFF), 0);
    EXPECT_FALSE(test::FrameTaken(pacer));
    EXPECT_EQ(terminal->Poll(60), std::nullopt);
    EXPECT_FALSE(test::FrameTaken(pacer));
    ASSERT_EQ(tcflow(pty.Slave(), TCOON), 0);
    EXPECT_TRUE(test::FrameTaken(pacer));
    EXPECT_GE(test::TransitMs(pacer), 60);
    EXPECT_TRUE(pty.WaitFor("B"));
}

TEST_F(TerminalOnPty, DroppingTypedAheadKeysDropsALoneEscInItsWait) {
    pty.Type("\r\x1b");  // Enter and Esc in one burst
    std::optional<InputEvent> e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, keys::kEnter);
    terminal->DiscardPendingKeys();  // the Esc waits to be told from a sequence
    pty.Type("q");
    e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 'q') << "the Esc went with the keys typed ahead; the key after them stays";
    EXPECT_EQ(terminal->Poll(100), std::nullopt);
}

TEST_F(TerminalOnPty, FramesOfRunningOutputAskForAnAnswerThatIsNoKey) {
    FramePacer& pacer = terminal->Pacer();
    CellGrid grid;
    grid.At(1, 1) = {'A', 0x07};
    terminal->Present(grid);
    ASSERT_TRUE(pty.WaitFor("A"));
    EXPECT_EQ(pty.Output().find("\x1b[c"), std::string::npos) << "a frame at a wait asks nothing";

    // A frame after running output is followed by the request, in the same write.
    pacer.FrameDue();
    grid.At(1, 1) = {'B', 0x07};
    terminal->Present(grid);
    ASSERT_TRUE(pty.WaitFor("\x1b[c"));
    const std::string out = pty.Output();
    EXPECT_EQ(out.rfind("\x1b[c"), out.size() - 3) << "after the frame";
    EXPECT_LT(out.rfind('B'), out.rfind("\x1b[c"));
    pty.Type("\x1b[?62;22ck");
    std::optional<InputEvent> e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 'k') << "the answer is no key";
    EXPECT_TRUE(test::FrameTaken(pacer));
    EXPECT_FALSE(pacer.AwaitsAnswers()) << "the answer reached the pacer";
    EXPECT_EQ(terminal->Poll(0), std::nullopt);
}

TEST_F(TerminalOnPty, TheTerminalIsGivenBackOnlyAfterTheAnswersOnTheirWay) {
    FramePacer& pacer = terminal->Pacer();
    CellGrid grid;
    pacer.FrameDue();
    grid.At(1, 1) = {'D', 0x07};
    terminal->Present(grid);
    ASSERT_TRUE(pty.WaitFor("\x1b[c"));
    // The answer has come but nobody has read it: the end reads it, so that
    // the shell does not.
    pty.Type("\x1b[?62;22c");
    ASSERT_TRUE(pty.Until([&] {
        int waiting = 0;
        return ioctl(pty.Slave(), FIONREAD, &waiting) == 0 && waiting > 0;
    }));
    terminal.reset();
    int left = -1;
    ASSERT_EQ(ioctl(pty.Slave(), FIONREAD, &left), 0);
    EXPECT_EQ(left, 0) << "the answer was left for whoever reads the terminal next";
    EXPECT_NE(pty.Output().find("\x1b[?1049l"), std::string::npos) << "and the terminal was given back";
}

TEST_F(TerminalOnPty, TooSmallShowsNoticeAndKeepsKeysUntilLargeEnough) {
    CellGrid grid;
    grid.At(3, 2) = {'Z', 0x07};
    terminal->Present(grid);

    pty.Resize(60, 20);
    raise(SIGWINCH);  // the test is not the pty's foreground process group
    pty.Type("k");
    EXPECT_EQ(terminal->Poll(300), std::nullopt);
    EXPECT_TRUE(pty.WaitFor("Tanveron needs a terminal of at least 80 x 24;\r\nthis one is 60 x 20."));

    std::size_t before = pty.Output().size();
    pty.Resize(100, 30);
    raise(SIGWINCH);
    std::optional<InputEvent> e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 'k');
    std::string redraw = pty.Output().substr(before);
    EXPECT_NE(redraw.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(redraw.find('Z'), std::string::npos);
}

// For long work between two waits: a Ctrl+C is taken ahead of the keys typed
// meanwhile, which stay for the next wait; with none, nothing is taken.
TEST_F(TerminalOnPty, CtrlCIsTakenAheadOfTheKeysWaiting) {
    EXPECT_EQ(terminal->TakeUrgent(), std::nullopt);
    pty.Type("ab");
    std::optional<InputEvent> e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 'a');
    raise(SIGINT);  // as the terminal sends it for Ctrl+C
    e = terminal->TakeUrgent();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, InputEvent::Type::Interrupt);
    EXPECT_EQ(terminal->TakeUrgent(), std::nullopt);
    e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 'b');
}

// Rows 24 and 25 of a grid, each a row of its own letter, and the cursor on row 25.
CellGrid LetteredRows() {
    CellGrid grid;
    for (int column = 1; column <= kColumns; ++column) {
        grid.At(column, 24) = {'X', 0x07};
        grid.At(column, kRows) = {'Y', 0x70};
    }
    grid.cursorRow = kRows;
    return grid;
}

TEST_F(TerminalOnPty, ATerminalOf24RowsGetsAScreenOf24AndTellsOfEveryChange) {
    EXPECT_EQ(terminal->Size(), (Geometry{80, 25}));
    pty.Resize(80, 24);
    raise(SIGWINCH);
    std::optional<InputEvent> e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, InputEvent::Type::Resize);
    EXPECT_EQ(e->row, 24);
    EXPECT_EQ(terminal->Size(), (Geometry{80, 24}));

    // A grid of 25 rows drawn before the program took the change shows its
    // first 24: nothing is written on a row the terminal does not have.
    std::size_t before = pty.Output().size();
    terminal->Present(LetteredRows());
    ASSERT_TRUE(pty.WaitFor(std::string(80, 'X')));
    std::string shown = pty.Output().substr(before);
    EXPECT_EQ(shown.find('Y'), std::string::npos) << "row 25 drawn on a terminal of 24";
    EXPECT_EQ(shown.find("\x1b[25;"), std::string::npos) << "the cursor put on row 25";

    // A screen of 24 whose grid keeps a 25th row shows it once the terminal
    // has 25 rows and the program draws for them.
    pty.Resize(80, 25);
    raise(SIGWINCH);
    e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, InputEvent::Type::Resize);
    EXPECT_EQ(e->row, 25);
    before = pty.Output().size();
    terminal->Present(LetteredRows());
    ASSERT_TRUE(pty.WaitFor(std::string(80, 'Y')));

    // Made too small and back to the same height: nothing to lay out again.
    pty.Resize(60, 20);
    raise(SIGWINCH);
    pty.Type("k");
    EXPECT_EQ(terminal->Poll(300), std::nullopt);
    pty.Resize(100, 30);
    raise(SIGWINCH);
    e = terminal->Poll(5000);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->key, 'k') << "no Resize event for a screen of the same height";
}

TEST_F(TerminalOnPty, PollReportsAClosedTerminal) {
    pty.Output();
    pty.CloseMaster();
    EXPECT_THROW(terminal->Poll(5000), Disconnected);
}

TEST(Terminal, EndingSignalRestoresTheTerminalAndEndsByThatSignal) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    termios before{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &before), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto terminal = Terminal::OpenOn(pty.Slave(), pty.Slave(), XtermEnv(), error);
        if (!terminal) _exit(3);
        terminal->Present(CellGrid{});
        for (;;) terminal->Poll(-1);
    }
    ASSERT_TRUE(pty.WaitFor("\x1b[?7l"));
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    termios after{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &after), 0);
    EXPECT_TRUE(SameModes(before, after));
    EXPECT_TRUE(pty.WaitFor("\x1b[?25h\x1b[?7h\x1b[?1049l"));
}

}  // namespace
}  // namespace tv
