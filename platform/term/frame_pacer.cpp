// The frame pacer: the frame in flight, the answers awaited, the time a frame
// took to arrive, and the rule for the next frame of output that runs
// without waits.
#include "platform/term/frame_pacer.h"

#include <algorithm>

namespace tv {

namespace {

// A frame's time, and how long after writing a frame a wait first looks
// whether the terminal has taken it (a terminal at local speed has by then).
constexpr std::uint64_t kFrameMs = 16;
// While output runs, frames take at most about a tenth of a slow line: each
// comes no sooner than ten times as long as the last one took to arrive, so
// the line is free again when the program next waits and that screen
// arrives without queueing behind a frame nobody had time to read.
constexpr std::uint64_t kTransitsPerFrame = 10;
// The longest transit counted: a terminal held up longer (stopped, or its
// window hidden) is not taken as the pace of the line for ever after. A
// terminal that answers and leaves a frame unanswered this long, or twice
// its last transit if that is longer, is taken to have stopped answering.
constexpr std::uint64_t kTransitMaxMs = 5000;
// How long a terminal not yet known to answer has for its first answer
// before it is taken for one that does not (and is asked no more); one that
// answers after all is asked again from then on.
constexpr std::uint64_t kFirstAnswerMs = 1000;
// The time a frame is taken to need to reach a terminal whose answers have
// not said how long it takes (not known to answer yet, or known not to): a
// pseudo-terminal's empty output queue says nothing of a link behind it. A
// document read to its end within this time sends only its last screen, and
// a longer read shows its progress at this pace.
constexpr std::uint64_t kUnansweredFrameMs = 500;
// Requests on their way at most; only frames shown at waits, faster than the
// line carries them, could pile up more.
constexpr std::size_t kRequestsMax = 16;
// How long a transit the terminal's answer gave stays the line's: a page
// shown at a prompt in that time asks nothing, so paging at a reader's pace
// costs no more than the pages.
constexpr std::uint64_t kTransitFreshMs = 10000;
// The clock is read on every 16th call of running output only: enough for a
// frame rate of about 60 a second while text scrolls, without a clock read
// per line.
constexpr unsigned kCallsPerClockRead = 16;

}  // namespace

FramePacer::FramePacer(Clock& clock, FrameLink* link) : clock_(clock), link_(link) {}

bool FramePacer::FrameDue() {
    // The first call after a frame was shown starts the frame clock afresh:
    // after a wait (a key at a prompt) a page that follows is sent whole when
    // the program next waits, not torn at its first line.
    if (!resumed_) {
        resumed_ = true;
        dueChecks_ = 0;
        shownMs_ = clock_.NowMs();
        return false;
    }
    if (++dueChecks_ % kCallsPerClockRead != 0) return false;
    const std::uint64_t now = clock_.NowMs();
    if (now - shownMs_ < FrameSpacingMs()) return false;
    // The terminal is looked at once a millisecond at most, however fast the
    // lines run.
    if (now == lookedMs_) return false;
    lookedMs_ = now;
    // An answer read just now may say that frames take longer.
    due_ = Taken(now, true) && !AwaitsFirstAnswer(now) && now - shownMs_ >= FrameSpacingMs();
    return due_;
}

std::uint64_t FramePacer::FrameSpacingMs() const {
    // A display without a line behind it shows a frame as it is written.
    const bool timeKnown = link_ == nullptr || answers_ == Answers::Given;
    const std::uint64_t least = timeKnown ? kFrameMs : kUnansweredFrameMs;
    return std::max(least, static_cast<std::uint64_t>(transitMs_) * kTransitsPerFrame);
}

bool FramePacer::AwaitsFirstAnswer(std::uint64_t now) {
    // The frame itself may have been seen taken by the output queue already.
    if (answers_ == Answers::Unknown && !requestsMs_.empty() && link_ != nullptr) link_->ReadArrived();
    NoteUnanswered(now);
    return answers_ == Answers::Unknown && !requestsMs_.empty();
}

void FramePacer::Shown() {
    shownMs_ = clock_.NowMs();
    resumed_ = false;
    due_ = false;
}

bool FramePacer::AsksAnswer() {
    if (link_ == nullptr || !resumed_) return false;
    const std::uint64_t now = clock_.NowMs();
    NoteUnanswered(now);
    if (answers_ == Answers::NotGiven || requestsMs_.size() >= kRequestsMax) return false;
    // A terminal not known to answer yet is asked once at a time.
    if (answers_ == Answers::Unknown) return requestsMs_.empty();
    // A frame of running output is asked for, so that the next one waits
    // for it; a frame after running output shown at a wait (a page at a
    // prompt) only to learn the line's transit afresh.
    return due_ || now - answeredMs_ >= kTransitFreshMs;
}

void FramePacer::FrameWritten(bool asked) {
    inFlight_ = true;
    asked_ = asked;
    seenQueued_ = false;
    sentMs_ = clock_.NowMs();
    if (asked) requestsMs_.push_back(sentMs_);
}

void FramePacer::Answered() {
    answers_ = Answers::Given;
    answeredMs_ = clock_.NowMs();
    if (requestsMs_.empty()) return;  // the answer to a request given up on
    // Answers come in the order of the requests.
    transitMs_ = static_cast<int>(std::min(clock_.NowMs() - requestsMs_.front(), kTransitMaxMs));
    requestsMs_.pop_front();
    if (requestsMs_.empty() && asked_) inFlight_ = false;
}

bool FramePacer::AwaitsAnswers() {
    if (requestsMs_.empty()) return false;
    NoteUnanswered(clock_.NowMs());
    return answers_ != Answers::NotGiven;
}

void FramePacer::NoteUnanswered(std::uint64_t now) {
    // The requests stay counted, so that an answer that comes after all is
    // matched with its own request.
    if (answers_ == Answers::Unknown && !requestsMs_.empty() && now - requestsMs_.front() >= kFirstAnswerMs)
        answers_ = Answers::NotGiven;
}

bool FramePacer::Taken(std::uint64_t now, bool readAnswers) {
    if (!inFlight_) return true;
    if (link_ == nullptr) {
        inFlight_ = false;
        return true;
    }
    if (asked_ && answers_ != Answers::NotGiven) {
        if (readAnswers) link_->ReadArrived();
        if (!inFlight_) return true;
        if (answers_ == Answers::Given) {
            const auto overdue = std::max(kTransitMaxMs, 2 * static_cast<std::uint64_t>(transitMs_));
            if (now - sentMs_ <= overdue) return false;
            // The terminal has stopped answering (another one has taken over
            // the session, say): the output queue decides from here.
            answers_ = Answers::Unknown;
            requestsMs_.clear();
        }
    }
    return OutputTaken(now);
}

bool FramePacer::OutputTaken(std::uint64_t now) {
    if (link_->OutputState() != FrameLink::Output::Taken) {
        seenQueued_ = true;
        return false;
    }
    inFlight_ = false;
    // Only a frame seen waiting has a transit worth counting; one found taken
    // at the first look went at the terminal's own speed. A terminal that
    // answers gives the transit itself: the output queue of a pseudo-terminal
    // empties long before a slow link behind it has carried the frame.
    if (answers_ != Answers::Given)
        transitMs_ = seenQueued_ ? static_cast<int>(std::min(now - sentMs_, kTransitMaxMs)) : 0;
    return true;
}

FramePacer::Watch FramePacer::WhileWaiting() {
    // A frame's time after the frame was written, the wait looks whether it
    // has arrived; when it has not, it waits until the terminal takes output
    // again, or a frame's time more for a serial line's queue, which poll
    // cannot wait for. So the time it took is known before the program next
    // runs output. The wait reads the terminal itself: answers are not
    // looked for here.
    Watch watch;
    if (!inFlight_ || link_ == nullptr || (asked_ && answers_ == Answers::Given)) return watch;
    const std::uint64_t now = clock_.NowMs();
    if (now < sentMs_ + kFrameMs) {
        watch.lookInMs = static_cast<int>(sentMs_ + kFrameMs - now);
    } else if (!Taken(now, false)) {
        if (link_->OutputState() == FrameLink::Output::Blocked) watch.untilWritable = true;
        else watch.lookInMs = static_cast<int>(kFrameMs);
    }
    return watch;
}

}  // namespace tv
