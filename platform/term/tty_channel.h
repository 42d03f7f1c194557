// How the program reaches its terminal: the descriptors it reads and writes,
// the terminal's modes (raw while the program has it, given back by the
// signal handlers as they were found), writes that never block, and what the
// terminal tells of its output queue and its window's size.
#pragma once
#include <termios.h>

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/term/frame_pacer.h"

namespace tv {

// The size of the terminal's window, in cells.
struct WindowSize {
    int columns = 0;
    int rows = 0;
};

class TtyChannel {
public:
    // The terminal on the given descriptors (both the same terminal's, or one
    // each), opened once more, non-blocking, so that its file status flags are
    // the program's own and not those of the shell that shares the given
    // descriptor. When it cannot be (no permission after su, say), the given
    // ones are used, made non-blocking only while the program has the terminal.
    TtyChannel(int inFd, int outFd);
    ~TtyChannel();
    TtyChannel(const TtyChannel&) = delete;
    TtyChannel& operator=(const TtyChannel&) = delete;

    int ReadFd() const { return readFd_; }
    int WriteFd() const { return writeFd_; }

    // True when the program may use the terminal (signals::InForeground).
    bool InForeground() const;
    // Puts the terminal in raw mode, with the signals blocked: the modes the
    // handlers give back are those the terminal had the first time (a shell's
    // line editor may have had it in a mode of its own while the program
    // waited in the background). False when those modes cannot be read.
    bool EnterRawMode();

    enum class Written {
        All,      // every byte was taken
        Stopped,  // the program no longer has the terminal (a stop, the background, a hang-up)
        Stalled,  // the terminal has taken nothing for a while: the rest is given up on
        Gone,     // the terminal has gone (EIO, EPIPE, ENXIO ...)
    };
    // Writes without ever blocking: while the terminal takes no more, waits a
    // little at a time for it.
    Written Write(std::string_view bytes);
    // Reads what has come, at most `size` bytes: how many, 0 when nothing has
    // (an interrupted or empty read), nothing when the terminal has gone (end
    // of input or an error).
    std::optional<std::size_t> Read(char* buffer, std::size_t size);
    // True when input is waiting to be read.
    bool InputWaiting() const;
    // The input has hung up or failed, and holds nothing more to read.
    bool InputGone() const;
    // The output queue is empty (TIOCOUTQ, for a serial line) and the
    // terminal accepts output without waiting (POLLOUT, for a pseudo-terminal
    // whose reader has stopped it).
    FrameLink::Output OutputState() const;
    // The window's size, when the terminal tells it.
    std::optional<WindowSize> Size() const;

private:
    int readFd_ = -1;
    int writeFd_ = -1;
    int ownFd_ = -1;        // closed with the channel
    int sharedFlags_ = -1;  // the given output descriptor's flags, -1 with an own one
    termios saved_{};
    bool savedKnown_ = false;
};

}  // namespace tv
