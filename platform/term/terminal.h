// The terminal backend: the program's display and keyboard on a real terminal.
// The alternate screen, only changed cells sent (through the ANSI writer), keys
// and mouse decoded by the key decoder, terminfo for what the terminal can do,
// signals that restore the terminal before the program ends or stops
// (platform/os/signals.h), job control (the terminal is touched only while the
// program is in the foreground), frames paced by the terminal's own answers
// (platform/term/frame_pacer.h). The descriptors, raw mode and writes that
// never block are the channel's (platform/term/tty_channel.h); where the
// 80 x 25 screen stands on a terminal of any size, and the notice on one too
// small, the placement's (platform/term/screen_placement.h).
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/environment.h"
#include "platform/os/input.h"
#include "platform/term/ansi_writer.h"
#include "platform/term/display.h"
#include "platform/term/frame_pacer.h"
#include "platform/term/key_decoder.h"
#include "platform/term/screen_placement.h"
#include "platform/term/tty_channel.h"

namespace tv {

// What the terminal's terminfo entry says, as far as this program asks.
struct TerminfoEntry {
    bool found = false;
    int colors = -1;                             // -1: not given
    bool directColour = false;                   // RGB or Tc: the terminal takes direct colour
    std::map<std::string, std::string> strings;  // capability name -> value
};

// Reads the entry for `term` with libtinfo; found is false when there is none.
TerminfoEntry LoadTerminfo(const std::string& term, int fd);

// Everything the backend decides about a terminal before it starts.
struct TerminalDescription {
    OutputProfile profile;
    KeyDecoder::Charset inputCharset = KeyDecoder::Charset::Utf8;
    std::string enterAlternateScreen;  // empty: the terminal has none
    std::string leaveAlternateScreen;
    bool canReportMouse = false;
    bool canPlaceCursor = true;
    int escapeDelayMs = 25;
    std::vector<std::pair<std::string, std::uint16_t>> keyStrings;  // for KeyDecoder::AddKeyString
};

// How long a lone ESC typed waits for the rest of a key's sequence, in
// milliseconds: ESCDELAY, or 25.
int EscapeDelay(const Environment& env);

// Decides the description from the environment (TERM, NO_COLOR, COLORTERM,
// TANVERON_PALETTE, ESCDELAY), the
// locale's character set name (as nl_langinfo(CODESET) gives it) and terminfo.
TerminalDescription DescribeTerminal(const Environment& env, std::string_view codeset, const TerminfoEntry& entry);

// The character set typed text comes in, for text shown in these glyphs.
KeyDecoder::Charset InputCharsetFor(OutputProfile::Glyphs glyphs);

// False when the terminal on the descriptor cannot place the cursor: TERM is
// "dumb", or its terminfo entry has no cursor addressing. Such a terminal
// gets the line mode.
bool CanPlaceCursor(const Environment& env, int fd);

class Terminal : public Display, public InputSource, private FrameLink {
public:
    // Takes over the terminal on standard input and output. Returns nullptr with
    // a one-line reason in `error` when they are not a usable terminal.
    static std::unique_ptr<Terminal> Open(const Environment& env, std::string& error);
    // The same on given descriptors (a pseudo-terminal in tests).
    static std::unique_ptr<Terminal> OpenOn(int inFd, int outFd, const Environment& env, std::string& error);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Display
    void Present(const CellGrid& grid) override;
    void Bell() override;
    bool Monochrome() const override;
    Geometry Size() const override { return placement_.Size(); }
    // The pace of the frames this terminal is sent.
    FramePacer& Pacer() { return pacer_; }

    // InputSource
    std::optional<InputEvent> Poll(int timeoutMs) override;
    std::optional<InputEvent> PollSignalled(int timeoutMs) override;
    std::optional<InputEvent> TakeUrgent() override;
    void DiscardPendingKeys() override;
    bool EnableMouse() override;
    bool CancelRequested() override;
    // The signal pipe and, while the program reads the terminal, its input;
    // a recheck when a lone Esc is waiting for the rest of a key, or (in the
    // background) now and then.
    WakeSources CancelWakeSources() override;
    void SetCtrlCMode(CtrlCMode mode) override;
    CtrlCMode CurrentCtrlCMode() const override { return ctrlCMode_; }

    // Gives the terminal back as it was found (colours reset, cursor shown,
    // mouse reporting off, alternate screen left, auto-wrap on, termios as
    // before), once the answers to the frames' requests have come. Safe to
    // call more than once; later Presents draw nothing.
    void Restore();
    // The terminal's input descriptor (for the console's Caps Lock ioctls).
    int Fd() const { return inFd_; }

private:
    Terminal(int inFd, int outFd, TerminalDescription description);

    void EnterIfForeground();
    void RebuildControlStrings();
    // Writes through the channel, unless the terminal has gone or output has
    // stalled.
    void WriteOut(std::string_view bytes);
    // FrameLink: the channel's output state while the program has the terminal.
    Output OutputState() override;
    void ReadArrived() override { ReadWhatHasArrived(); }
    // Reads until the answers still on their way have come (for a bounded
    // time), before the terminal is given back.
    void AwaitAnswers();
    void HandleSignalFlags();
    // Follows the terminal's size: the notice, a Resize event, the screen moved.
    void CheckSize();
    // Queues a Resize event for the program, at most one at a time.
    void TellOfResize();
    void Redraw();
    // Events that can still be taken in before reading stops.
    std::size_t Room() const;
    // One read, as far as there is room; true when bytes came.
    bool ReadInput();
    // Reads the rest of a key's sequence a read has cut, when it has come.
    void CompleteHeldSequence();
    bool ReadWhatHasArrived();
    // What the decoder made of the bytes: the events kept, the answers to the pacer.
    void TakeDecoded(const std::vector<InputEvent>& events);
    void DropKeys();
    std::optional<InputEvent> NextDeliverable();

    int inFd_;
    TtyChannel channel_;
    TerminalDescription description_;
    std::string enter_;
    AnsiWriter writer_;
    KeyDecoder decoder_;
    std::deque<InputEvent> pending_;
    CellGrid wanted_{};  // the grid the program last presented
    CellGrid shown_{};   // what the terminal shows, when fullRedraw_ is false
    bool haveWanted_ = false;
    bool fullRedraw_ = true;
    ScreenPlacement placement_;
    SteadyClock clock_;
    FramePacer pacer_{clock_, this};
    CtrlCMode ctrlCMode_ = CtrlCMode::InterruptsScreens;
    bool endDelivered_ = false;  // the request to end has gone to the program
    bool mouseOn_ = false;
    bool active_ = false;  // the program wants the terminal (until Restore)
    bool closed_ = false;
    bool stalled_ = false;  // output was given up on; redrawn when it is taken again
};

// Restores the terminal of the running program, if there is one, writing for a
// bounded time; usable from a new-handler or a signal handler
// (async-signal-safe).
void RestoreTerminalOnFatalExit();

}  // namespace tv
