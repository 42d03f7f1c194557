// The frame pacer on a fake clock, with a terminal link whose state the test
// sets: which frames ask for an answer, when running output gets a frame,
// when a frame counts as taken (by its answer, or by the output queue of a
// terminal that does not answer), how long it took, what a wait watches
// meanwhile, and whether answers are still on their way at the end.
#include "platform/term/frame_pacer.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>
#include "tests/support/pacer_probe.h"

namespace tv {
namespace {

// The terminal as the pacer sees it: its output queue as the test sets it,
// and answers that have arrived, handed over when the pacer reads.
struct ScriptedLink : FrameLink {
    Output output = Output::Taken;
    int answersArrived = 0;
    int reads = 0;
    FramePacer* pacer = nullptr;
    Output OutputState() override { return output; }
    void ReadArrived() override {
        ++reads;
        for (; answersArrived > 0; --answersArrived) pacer->Answered();
    }
};

class FramePacerTest : public ::testing::Test {
protected:
    FramePacerTest() { link.pacer = &pacer; }
    // A frame shown, as the terminal writes it and the screen then notes it;
    // true when it asked for an answer.
    bool Present() {
        const bool asked = pacer.AsksAnswer();
        pacer.FrameWritten(asked);
        pacer.Shown();
        return asked;
    }
    // Running output of `calls` lines; each frame that is due is presented.
    // Returns the frames sent.
    int Run(int calls) {
        int frames = 0;
        for (int i = 0; i < calls; ++i) {
            if (!pacer.FrameDue()) continue;
            ++frames;
            Present();
        }
        return frames;
    }
    // Running output until a frame is due (at most a clock read's worth of
    // calls), without sending it.
    bool Due() {
        for (int i = 0; i < 16; ++i)
            if (pacer.FrameDue()) return true;
        return false;
    }
    // Running output for `ms` more milliseconds: no frame however many lines
    // go by until the last millisecond, then exactly one.
    ::testing::AssertionResult FrameExactlyAfter(std::uint64_t ms) {
        clock.Advance(ms - 1);
        if (const int early = Run(640); early != 0)
            return ::testing::AssertionFailure() << early << " frame(s) before " << ms << " ms";
        clock.Advance(1);
        if (const int due = Run(16); due != 1)
            return ::testing::AssertionFailure() << due << " frames when " << ms << " ms were up";
        return ::testing::AssertionSuccess();
    }
    // A page of running output shown at a prompt, answered `transitMs` later
    // by a terminal that answers.
    void AnsweredPage(std::uint64_t transitMs) {
        Run(16);
        ASSERT_TRUE(Present());
        clock.Advance(transitMs);
        pacer.Answered();
    }

    FakeClock clock;
    ScriptedLink link;
    FramePacer pacer{clock, &link};
};

TEST_F(FramePacerTest, RunningOutputGetsAFrameAFramesTimeAfterItWentOn) {
    AnsweredPage(1);  // a terminal at local speed
    Present();
    // However long the wait, the page that follows is sent whole when the
    // program next waits: the clock starts when output goes on.
    clock.Advance(10000);
    EXPECT_EQ(Run(40), 0);
    clock.Advance(15);
    EXPECT_EQ(Run(40), 0);
    clock.Advance(2);
    EXPECT_EQ(Run(40), 1);
    EXPECT_EQ(Run(40), 0) << "a frame's time from the last one";
}

TEST_F(FramePacerTest, OnlyFramesOfRunningOutputAskForAnAnswer) {
    EXPECT_FALSE(Present()) << "a menu move, a typed character: no request";
    EXPECT_FALSE(Present());
    Run(1);
    EXPECT_TRUE(Present()) << "the screen after running output";
    EXPECT_FALSE(Present());
    FakeClock otherClock;
    FramePacer headless(otherClock);
    headless.FrameDue();
    EXPECT_FALSE(headless.AsksAnswer()) << "no terminal, no request";
}

TEST_F(FramePacerTest, AnAnsweringTerminalPacesRunningOutputByItsAnswers) {
    // The output queue empties at once (a pseudo-terminal whose reader queues
    // the rest itself, as sshd does): only the answer says when a frame has
    // crossed the line.
    AnsweredPage(800);
    EXPECT_EQ(test::TransitMs(pacer), 800);
    // Nonstop: no frame sooner than ten times that after output goes on.
    EXPECT_EQ(Run(1), 0);
    EXPECT_TRUE(FrameExactlyAfter(8000));
}

TEST_F(FramePacerTest, RunningOutputWaitsForTheAnswerToTheLastFrame) {
    AnsweredPage(100);
    EXPECT_EQ(Run(1), 0);
    clock.Advance(1000);
    EXPECT_EQ(Run(16), 1);
    // That frame asked; until its answer comes the next one waits, though
    // the output queue is empty.
    EXPECT_EQ(Run(1), 0);
    clock.Advance(1000);
    EXPECT_EQ(Run(160), 0);
    EXPECT_GT(link.reads, 0) << "running output looks for the answer";
    link.answersArrived = 1;
    clock.Advance(1);
    EXPECT_EQ(Run(16), 0) << "the answer says the line has slowed";
    EXPECT_EQ(test::TransitMs(pacer), 1001);
    EXPECT_TRUE(FrameExactlyAfter(10010 - 1001)) << "ten of the new transits after output went on";
}

TEST_F(FramePacerTest, AnAnswerLongOverdueIsGivenUpOn) {
    // Overdue by five seconds, or twice the transit it had if that is longer:
    // the terminal has stopped answering (another one took over the session,
    // say), and the output queue decides.
    AnsweredPage(200);
    Run(1);
    clock.Advance(2000);
    EXPECT_EQ(Run(16), 1);
    Run(1);
    clock.Advance(5000);
    EXPECT_EQ(Run(160), 0);
    EXPECT_TRUE(pacer.AwaitsAnswers());
    clock.Advance(1);
    EXPECT_EQ(Run(16), 1);
    // That frame asks again, as of a terminal not known to answer.
    clock.Advance(1000);
    EXPECT_FALSE(pacer.AwaitsAnswers());
}

TEST_F(FramePacerTest, AnswersToOlderFramesSetTheTransitAndLeaveTheNewestInFlight) {
    AnsweredPage(5);
    clock.Advance(10000);  // the transit is no longer fresh: pages ask again
    Run(16);
    ASSERT_TRUE(Present());
    clock.Advance(100);
    Run(16);
    ASSERT_TRUE(Present()) << "a second page before the first was answered";
    clock.Advance(100);
    pacer.Answered();
    EXPECT_EQ(test::TransitMs(pacer), 200) << "the first page's answer";
    EXPECT_FALSE(test::FrameTaken(pacer)) << "the second page is still on its way";
    EXPECT_TRUE(pacer.AwaitsAnswers());
    clock.Advance(50);
    pacer.Answered();
    EXPECT_EQ(test::TransitMs(pacer), 150);
    EXPECT_TRUE(test::FrameTaken(pacer));
    EXPECT_FALSE(pacer.AwaitsAnswers());
}

TEST_F(FramePacerTest, ATerminalThatHasNotAnsweredIsPacedByItsOutputQueue) {
    Run(16);
    ASSERT_TRUE(Present());
    // Not known to answer yet: a frame held on the line is not taken; its
    // transit comes from the queue.
    link.output = FrameLink::Output::Blocked;
    EXPECT_FALSE(test::FrameTaken(pacer));
    clock.Advance(300);
    link.output = FrameLink::Output::Taken;
    EXPECT_TRUE(test::FrameTaken(pacer));
    EXPECT_EQ(test::TransitMs(pacer), 300);
    EXPECT_TRUE(pacer.AwaitsAnswers()) << "its answer may still come";
    // A second without an answer: the terminal is taken not to answer, and
    // is asked no more.
    clock.Advance(700);
    EXPECT_FALSE(pacer.AwaitsAnswers());
    Run(16);
    EXPECT_FALSE(Present());
    // One that answers after all is asked again, and the answer gives the
    // transit of its own request.
    pacer.Answered();
    EXPECT_EQ(test::TransitMs(pacer), 1000);
    Run(1);
    clock.Advance(10000);
    ASSERT_TRUE(Due());
    EXPECT_TRUE(Present()) << "a frame of running output";
}

TEST_F(FramePacerTest, ATerminalNotKnownToAnswerIsAskedOnceAtATime) {
    Run(16);
    EXPECT_TRUE(Present());
    Run(16);
    EXPECT_FALSE(Present()) << "the first request is still on its way";
    pacer.Answered();
    EXPECT_TRUE(test::FrameTaken(pacer));
}

TEST_F(FramePacerTest, PagesAtAReadersPaceAskOnlyWhenTheTransitIsNotFresh) {
    AnsweredPage(300);
    for (int page = 0; page < 20; ++page) {
        clock.Advance(400);
        Run(16);
        EXPECT_FALSE(Present()) << "page " << page << ": the transit is known";
    }
    clock.Advance(2000);
    Run(16);
    EXPECT_TRUE(Present()) << "ten seconds after the last answer";
}

TEST_F(FramePacerTest, AFrameNotTakenHoldsTheNextAndItsTransitSetsThePace) {
    // A terminal that does not answer, on a line with flow control.
    Run(16);
    Present();
    clock.Advance(1000);
    EXPECT_FALSE(pacer.AwaitsAnswers());
    Present();
    clock.Advance(20);
    EXPECT_EQ(Run(16), 0);  // output goes on
    link.output = FrameLink::Output::Blocked;
    clock.Advance(500);
    EXPECT_EQ(Run(64), 0) << "the terminal has not taken the last frame";
    clock.Advance(80);
    link.output = FrameLink::Output::Taken;
    EXPECT_EQ(Run(16), 0);
    EXPECT_EQ(test::TransitMs(pacer), 600) << "written 600 ms before it was seen taken";
    // Frames no closer together than ten times that transit.
    EXPECT_TRUE(FrameExactlyAfter(6000 - 580));
    EXPECT_EQ(Run(1), 0);
    clock.Advance(6000);
    EXPECT_EQ(Run(16), 1);
    EXPECT_EQ(test::TransitMs(pacer), 0) << "taken at the first look: the terminal's own speed";
}

TEST_F(FramePacerTest, ATerminalThatNeverAnswersGetsFramesHalfASecondApart) {
    // Its output queue empties at once (a pseudo-terminal behind a link that
    // queues the rest itself): nothing says how long a frame takes, so
    // output that reaches its end within half a second sends only the last
    // screen, and longer output shows its progress at that pace.
    Run(16);
    Present();
    clock.Advance(1000);
    EXPECT_FALSE(pacer.AwaitsAnswers());
    Present();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Run(1), 0);
        EXPECT_TRUE(FrameExactlyAfter(500)) << "frame " << frame;
    }
}

TEST_F(FramePacerTest, RunningOutputWaitsForTheFirstAnswerOfATerminalNotKnownToAnswer) {
    // Nonstop typed ahead of the first page: the first frame asks, and the
    // next waits for its answer, which says how long a frame takes.
    EXPECT_EQ(Run(1), 0);
    EXPECT_TRUE(FrameExactlyAfter(500)) << "no answer yet says how long a frame takes";
    EXPECT_EQ(Run(1), 0);
    clock.Advance(900);
    EXPECT_EQ(Run(640), 0) << "the output queue is empty, but the answer is awaited";
    link.answersArrived = 1;
    clock.Advance(10);
    EXPECT_EQ(Run(16), 0) << "the answer says a frame takes 910 ms";
    EXPECT_EQ(test::TransitMs(pacer), 910);
    EXPECT_TRUE(FrameExactlyAfter(9100 - 910)) << "ten transits after output went on";
}

TEST_F(FramePacerTest, RunningOutputWaitsASecondAtMostForAFirstAnswer) {
    EXPECT_EQ(Run(1), 0);
    clock.Advance(500);
    EXPECT_EQ(Run(16), 1);
    EXPECT_EQ(Run(1), 0);
    EXPECT_TRUE(FrameExactlyAfter(1000)) << "taken not to answer: its output queue decides";
    EXPECT_FALSE(pacer.AwaitsAnswers());
}

TEST_F(FramePacerTest, ATerminalHeldUpLongIsNotTakenAsThePaceOfTheLine) {
    pacer.FrameWritten(false);
    link.output = FrameLink::Output::Queued;
    EXPECT_FALSE(test::FrameTaken(pacer));
    clock.Advance(60000);
    link.output = FrameLink::Output::Taken;
    EXPECT_TRUE(test::FrameTaken(pacer));
    EXPECT_EQ(test::TransitMs(pacer), 5000);
}

TEST_F(FramePacerTest, AWaitWatchesTheFrameArriveUnlessAnAnswerWillSay) {
    EXPECT_EQ(pacer.WhileWaiting().lookInMs, -1) << "no frame in flight";
    pacer.FrameWritten(false);
    clock.Advance(10);
    EXPECT_EQ(pacer.WhileWaiting().lookInMs, 6) << "a frame's time after it was written";
    clock.Advance(6);
    link.output = FrameLink::Output::Blocked;
    FramePacer::Watch watch = pacer.WhileWaiting();
    EXPECT_TRUE(watch.untilWritable) << "a held line: wake when it lets output go";
    EXPECT_EQ(watch.lookInMs, -1);
    link.output = FrameLink::Output::Queued;
    watch = pacer.WhileWaiting();
    EXPECT_FALSE(watch.untilWritable);
    EXPECT_EQ(watch.lookInMs, 16) << "a serial line's queue: look again a frame's time later";
    link.output = FrameLink::Output::Taken;
    EXPECT_EQ(pacer.WhileWaiting().lookInMs, -1);
    EXPECT_FALSE(pacer.WhileWaiting().untilWritable);
    EXPECT_EQ(link.reads, 0) << "the wait reads the terminal itself";

    // The frame of a terminal that answers: its answer wakes the wait.
    AnsweredPage(5);
    Run(1);
    clock.Advance(50);
    ASSERT_TRUE(Due());
    ASSERT_TRUE(Present());
    link.output = FrameLink::Output::Blocked;
    watch = pacer.WhileWaiting();
    EXPECT_EQ(watch.lookInMs, -1);
    EXPECT_FALSE(watch.untilWritable);
}

TEST(FramePacer, WithoutALinkEveryFrameIsTakenAtOnce) {
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.FrameWritten(false);
    EXPECT_TRUE(test::FrameTaken(pacer));
    EXPECT_EQ(test::TransitMs(pacer), 0);
    EXPECT_EQ(pacer.WhileWaiting().lookInMs, -1);
    EXPECT_FALSE(pacer.AwaitsAnswers());
}

}  // namespace
}  // namespace tv
