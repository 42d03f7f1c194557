// The line mode's terminal: lines read from standard input and text written to
// standard output, either of them a terminal, a pipe or a file. Text comes in
// and goes out in the locale's character set and is CP437 inside; nothing
// written is ever a control the terminal would act on (no escape sequence, no
// cursor movement, no colour): only glyphs, line ends and, while a line is
// typed, the backspaces that erase its echo. What is read is keys, on a
// terminal and from a pipe alike: arrows, Backspace and Delete edit the line
// as the full screen's line input does, and never become text. Ctrl+C, a
// hang-up and a termination request come as events between lines, as does the
// end of the input.
#pragma once
#include <termios.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/charset/glyphs.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "platform/term/key_decoder.h"
#include "platform/term/line_edit.h"

namespace tv {

// The longest line taken; the rest of a longer one is read past and dropped,
// so a line without end costs no more memory than this.
constexpr std::size_t kLineKept = 4096;

// How one line is asked for: the question shown before it, the text it
// starts with, and what it takes (at most rule.limit characters, of the keys
// rule.takes says).
struct LineRequest {
    std::string_view prompt = {};
    std::string_view initial = {};
    LineRule rule{.limit = kLineKept};
};

// One line read, or what came instead of one.
struct LineEvent {
    // Interrupt: Ctrl+C. End: a hang-up or a termination request (signal says
    // which). Closed: the input has ended, or the output can no longer be
    // written (the reader of a pipe has gone, the terminal hung up).
    enum class Type { Line, Interrupt, End, Closed };
    Type type = Type::Line;
    std::string text;      // Line: the line in CP437 as edited, without its line end
    bool cut = false;      // Line: characters were refused because the line was full
    bool escaped = false;  // Line: Esc ended it (text is empty)
    int signal = 0;        // End

    static LineEvent Line(std::string line, bool wasCut = false, bool wasEscaped = false) {
        return {Type::Line, std::move(line), wasCut, wasEscaped, 0};
    }
    static LineEvent Interrupt() { return {Type::Interrupt, {}, false, false, 0}; }
    static LineEvent End(int endSignal) { return {Type::End, {}, false, false, endSignal}; }
    static LineEvent Closed() { return {Type::Closed, {}, false, false, 0}; }
};

// Splits bytes into lines: CR, LF and CR LF each end one, as Enter does. A
// line is kept up to kLineKept bytes.
class LineSplitter {
public:
    struct Piece {
        std::string bytes;
        bool cut = false;
    };
    void Feed(std::string_view bytes);
    // The next whole line, if one has come.
    std::optional<Piece> Take();
    // At the end of the input: the last line, when it had no line end.
    std::optional<Piece> TakeUnended();
    // Forgets the line begun and not yet ended.
    void DropUnended();

private:
    std::deque<Piece> lines_;
    Piece current_;
    bool afterCr_ = false;  // an LF right after a CR ends no second line
};

// A line that came whole (from a pipe or a file) as the keys it holds: its
// bytes decoded as a terminal's would be (escape sequences are keys, a
// character without a CP437 form is dropped) and edited by the request's
// rule, as if typed. A line cut by the splitter stays cut.
LineEvent EditedLine(std::string_view bytes, bool cutAlready, KeyDecoder::Charset charset, const LineRequest& request);

// What the line-mode front end reads from and writes to.
class LineDevice {
public:
    virtual ~LineDevice() = default;
    // Shows the request's prompt and waits as long as it takes for the line
    // (edited by the request's rule) or an event; output written so far is
    // sent first. After the program was stopped (Ctrl+Z) and continued, the
    // prompt and the text typed so far are shown again on a line of their own.
    virtual LineEvent ReadLine(const LineRequest& request) = 0;
    // CP437 text shown as it stands: every byte a glyph.
    virtual void Print(std::string_view cp437) = 0;
    virtual void EndLine() = 0;
    // The terminal's height in rows; 0 when the output is no terminal or it
    // does not say.
    virtual int Rows() = 0;
    // True when the input is a terminal, on which the lines show as they are typed.
    virtual bool EchoesInput() const = 0;
    // What Ctrl+C does (platform/input.h); in CtrlCMode::EndsProgram it ends
    // the program where it stands, as on the full screen.
    virtual void SetCtrlCMode(CtrlCMode mode) = 0;
    virtual CtrlCMode CurrentCtrlCMode() const = 0;
    // While another program runs: true when Ctrl+C has come since the last
    // look (it is taken, so that it ends that program only).
    virtual bool InterruptArrived() { return false; }
    // What the wait for that program watches, so that InterruptArrived is
    // asked when a Ctrl+C can have come.
    virtual WakeSources InterruptWakeSources() { return {}; }
};

class LineTerminal : public LineDevice {
public:
    // Takes the descriptors as they are (their modes are not changed) and
    // installs the signal handlers: Ctrl+C and the requests to end come as
    // events. Returns nullptr with a one-line reason when that cannot be done.
    static std::unique_ptr<LineTerminal> Open(int inFd, int outFd, const Environment& env, std::string& error);
    ~LineTerminal() override;
    LineTerminal(const LineTerminal&) = delete;
    LineTerminal& operator=(const LineTerminal&) = delete;

    LineEvent ReadLine(const LineRequest& request) override;
    void Print(std::string_view cp437) override;
    void EndLine() override;
    int Rows() override;
    bool EchoesInput() const override { return inputIsTerminal_; }
    void SetCtrlCMode(CtrlCMode mode) override;
    CtrlCMode CurrentCtrlCMode() const override { return ctrlCMode_; }
    bool InterruptArrived() override;
    WakeSources InterruptWakeSources() override;

    // Sends what has been written and not yet sent.
    void Flush();

private:
    LineTerminal(int inFd, int outFd, OutputProfile profile, int escapeDelayMs);
    std::optional<LineEvent> TakeSignalEvent();
    std::optional<LineEvent> TakeLine(const LineRequest& request);
    // Waits for input (at most timeoutMs, negative: without limit) and reads
    // what came: into the splitter from a pipe, into typed_ on a terminal.
    void ReadMore(int timeoutMs);
    LineEvent ReadFromPipe(const LineRequest& request);
    LineEvent ReadTyped(const LineRequest& request);
    // The terminal's modes for the whole run: no echo and no line editing of
    // its own (the program echoes and edits), signals as they were; given
    // back at the end, and by the signal handlers before a stop or an end.
    void StartTyping();
    void StopTyping();
    // Shows the result of one key on the terminal.
    void Echo(LineEdit::Step step, std::uint16_t key);
    void WriteEcho(std::string_view bytes);
    // Back from a stop: the question is shown again, and the output looked at afresh.
    void NoteContinued();

    int inFd_;
    int outFd_;
    OutputProfile profile_;
    const GlyphTable& glyphs_;
    KeyDecoder::Charset inputCharset_;
    bool inputIsTerminal_;
    // Asked once, and again after a stop and continue (the output may have
    // been sent elsewhere meanwhile).
    bool outputIsTerminal_;
    int echoFd_;  // where typing shows: the output when it is a terminal, else the input's terminal
    LineSplitter splitter_;
    KeyDecoder decoder_;
    std::string typed_;             // bytes typed on the terminal, not yet decoded
    std::deque<InputEvent> ahead_;  // keys decoded, not yet taken by a line
    termios saved_{};
    bool typing_ = false;
    bool resumed_ = false;  // continued after a stop, not yet shown
    CtrlCMode ctrlCMode_ = CtrlCMode::InterruptsScreens;
    std::string pending_;  // written, not yet sent
    bool inputEnded_ = false;
    bool outputGone_ = false;
    bool endDelivered_ = false;
};

}  // namespace tv
