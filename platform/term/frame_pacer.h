// The pace of frames on their way to the terminal: the one place that knows
// which frame is in flight, since when, how long the last one took to
// arrive, and when output that runs without waiting (a document shown
// non-stop, a command's output) may send the next frame. The program draws
// without waiting for the terminal; this decides how much of that drawing is
// sent, so a slow line carries a few whole frames instead of a queue of them.
//
// A frame of running output is followed by a request the terminal answers
// (primary device attributes): the answer comes once the terminal has read
// the frame, across SSH, tmux or a serial line alike, so it tells when the
// frame has arrived and how long it took. A terminal that has not answered
// yet, or does not, is judged by its output queue instead (empty, and
// accepting output without waiting), which is exact for a line with flow
// control and a serial line, and the best there is elsewhere.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/os/clock.h"

namespace tv {

// What the pacer asks of the terminal a frame crosses to.
class FrameLink {
public:
    // Taken: nothing written waits for the terminal (or the terminal has gone);
    // Queued: bytes wait in an output queue the kernel reports (a serial line);
    // Blocked: the terminal accepts no more output for now.
    enum class Output { Taken, Queued, Blocked };
    virtual ~FrameLink() = default;
    virtual Output OutputState() = 0;
    // Reads what the terminal has sent so far, without waiting; the answers
    // among it reach the pacer through Answered, the keys wait to be read.
    virtual void ReadArrived() = 0;
};

class FramePacer {
public:
    // Without a link every frame counts as taken at once (a display without a
    // line behind it).
    explicit FramePacer(Clock& clock, FrameLink* link = nullptr);
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // --- the program's side
    // Called as output runs without waits, once a line or a chunk: true when
    // a frame should go out now. A frame would be stale before it arrived
    // unless the output has run for longer than a frame takes to reach the
    // terminal: so one goes out only when, since the last one was shown or
    // output went on after a wait, ten times as long has passed as the last
    // frame took to arrive, and at least a frame's time (about a 60th of a
    // second) for a terminal that answers, or half a second for one whose
    // answers have not said how long a frame takes; and only once the
    // terminal has taken the last frame, and a terminal not yet known to
    // answer has answered its request (or let a second pass). It never waits.
    bool FrameDue();
    // The program has shown its grid (before a wait, or a frame that was due):
    // output that follows starts the frame clock afresh, so the time spent
    // waiting is no part of a frame and a page after a pause goes out whole.
    void Shown();

    // --- the terminal's side
    // Whether the frame about to be written should be followed by the
    // request: frames that show running output are (the next frame waits on
    // them), or the one after it shown at a wait when the transit is not
    // known afresh; others are not (a menu move costs no more than its cells).
    bool AsksAnswer();
    // A frame has been written to the terminal, followed by the request or not.
    void FrameWritten(bool asked);
    // An answer to a request has arrived.
    void Answered();
    // True while an answer the terminal will give is still on its way: the
    // terminal should be read until it has come before it is given back, so
    // that the answer does not reach whoever reads the terminal next.
    bool AwaitsAnswers();
    // What a wait should watch while the last frame is on its way: look again
    // after lookInMs (-1: no need), and wake as soon as the terminal accepts
    // output again (untilWritable), which is when a held line lets it go. A
    // frame whose answer is awaited needs neither: the answer wakes the wait.
    struct Watch {
        int lookInMs = -1;
        bool untilWritable = false;
    };
    Watch WhileWaiting();

private:
    // The tests read the frame in flight and the transit (tests/support/pacer_probe.h).
    friend struct PacerProbe;

    // Whether the terminal answers the request: not known until it has
    // answered, or until a request has gone unanswered for a while.
    enum class Answers { Unknown, Given, NotGiven };
    void NoteUnanswered(std::uint64_t now);
    // How long running output goes on between two frames at least.
    std::uint64_t FrameSpacingMs() const;
    // True while the first request of a terminal not yet known to answer
    // waits for its answer, which will say how long a frame takes.
    bool AwaitsFirstAnswer(std::uint64_t now);
    // Whether the frame in flight has been taken; readAnswers: read what the
    // terminal has sent first (a wait has read it already).
    bool Taken(std::uint64_t now, bool readAnswers);
    // The judgement by the output queue, for a frame no answer decides.
    bool OutputTaken(std::uint64_t now);

    Clock& clock_;
    FrameLink* link_;
    // The frame in flight: written and not yet seen taken.
    bool inFlight_ = false;
    bool asked_ = false;       // followed by the request
    bool seenQueued_ = false;  // seen waiting at least once: its transit counts
    std::uint64_t sentMs_ = 0;
    int transitMs_ = 0;
    Answers answers_ = Answers::Unknown;
    std::deque<std::uint64_t> requestsMs_;  // when each unanswered request was sent, the oldest first
    std::uint64_t answeredMs_ = 0;          // when the last answer came
    // Running output: when the last frame was shown or output went on after
    // it, whether it has gone on since, the calls since it did, and when the
    // terminal was last looked at for the frame.
    std::uint64_t shownMs_ = 0;
    bool resumed_ = false;
    unsigned dueChecks_ = 0;
    std::uint64_t lookedMs_ = 0;
    bool due_ = false;  // the frame being shown is one of running output
};

}  // namespace tv
