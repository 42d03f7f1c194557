// The line mode's terminal: lines read from standard input and text written to
// standard output, either of them a terminal, a pipe or a file. Text comes in
// and goes out in the locale's character set and is CP437 inside; nothing
// written is ever a control the terminal would act on (no escape sequence, no
// cursor movement, no colour): only glyphs and line ends. Ctrl+C, a hang-up
// and a termination request come as events between lines, as does the end of
// the input.
#pragma once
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

namespace tv {

// The longest line taken; the rest of a longer one is read past and dropped,
// so a line without end costs no more memory than this.
constexpr std::size_t kLineKept = 4096;

// One line read, or what came instead of one.
struct LineEvent {
    // Interrupt: Ctrl+C. End: a hang-up or a termination request (signal says
    // which). Closed: the input has ended, or the output can no longer be
    // written (the reader of a pipe has gone, the terminal hung up). Resumed:
    // the program was stopped (Ctrl+Z) and has been continued, so the
    // question may have scrolled away behind the shell's lines.
    enum class Type { Line, Interrupt, End, Closed, Resumed };
    Type type = Type::Line;
    std::string text;  // Line: the line in CP437, without its line end
    bool cut = false;  // Line: it was longer than kLineKept
    int signal = 0;    // End

    static LineEvent Line(std::string line, bool wasCut = false) { return {Type::Line, std::move(line), wasCut, 0}; }
    static LineEvent Interrupt() { return {Type::Interrupt, {}, false, 0}; }
    static LineEvent End(int endSignal) { return {Type::End, {}, false, endSignal}; }
    static LineEvent Closed() { return {Type::Closed, {}, false, 0}; }
    static LineEvent Resumed() { return {Type::Resumed, {}, false, 0}; }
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

// Typed text in the character set it comes in, as CP437: a character without
// a CP437 form is dropped, as is a NUL.
std::string TypedToCp437(std::string_view bytes, KeyDecoder::Charset charset);

// What the line-mode front end reads from and writes to.
class LineDevice {
public:
    virtual ~LineDevice() = default;
    // Waits as long as it takes for the next line or event; output written so
    // far is sent first.
    virtual LineEvent ReadLine() = 0;
    // CP437 text shown as it stands: every byte a glyph.
    virtual void Print(std::string_view cp437) = 0;
    virtual void EndLine() = 0;
    // The terminal's height in rows; 0 when the output is no terminal or it
    // does not say.
    virtual int Rows() = 0;
    // True when the input is a terminal, which shows the lines as they are typed.
    virtual bool EchoesInput() const = 0;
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

    LineEvent ReadLine() override;
    void Print(std::string_view cp437) override;
    void EndLine() override;
    int Rows() override;
    bool EchoesInput() const override { return inputIsTerminal_; }
    bool InterruptArrived() override;
    WakeSources InterruptWakeSources() override;

    // Sends what has been written and not yet sent.
    void Flush();

private:
    LineTerminal(int inFd, int outFd, OutputProfile profile);
    std::optional<LineEvent> TakeSignalEvent();
    std::optional<LineEvent> TakeLine();
    void ReadMore();

    int inFd_;
    int outFd_;
    const GlyphTable& glyphs_;
    KeyDecoder::Charset inputCharset_;
    bool inputIsTerminal_;
    // Asked once, and again after a stop and continue (the output may have
    // been sent elsewhere meanwhile).
    bool outputIsTerminal_;
    LineSplitter splitter_;
    std::string pending_;  // written, not yet sent
    bool inputEnded_ = false;
    bool outputGone_ = false;
    bool endDelivered_ = false;
};

}  // namespace tv
