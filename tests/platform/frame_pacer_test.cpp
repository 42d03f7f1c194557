// The frame pacer on a fake clock, with a terminal link whose state the test
// sets: when running output gets a frame, when a frame counts as taken, how
// long it took, and what a wait watches meanwhile.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

struct ScriptedLink : FrameLink {
    Output output = Output::Taken;
    int looks = 0;
    Output OutputState() override {
        ++looks;
        return output;
    }
};

class FramePacerTest : public ::testing::Test {
protected:
    // Running output of `calls` lines; each frame that is due is shown and
    // written, as the screen and the terminal do. Returns the frames sent.
    int Run(int calls) {
        int frames = 0;
        for (int i = 0; i < calls; ++i) {
            if (!pacer.FrameDue()) continue;
            ++frames;
            pacer.FrameWritten();
            pacer.Shown();
        }
        return frames;
    }
    // A frame shown before a wait (a prompt), and the wait's end.
    void ShowAtAWait() {
        pacer.FrameWritten();
        pacer.Shown();
    }

    FakeClock clock;
    ScriptedLink link;
    FramePacer pacer{clock, &link};
};

TEST_F(FramePacerTest, RunningOutputGetsAFrameAFramesTimeAfterItWentOn) {
    ShowAtAWait();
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

TEST_F(FramePacerTest, AFrameNotTakenHoldsTheNextAndItsTransitSetsThePace) {
    ShowAtAWait();
    clock.Advance(20);
    EXPECT_EQ(Run(16), 0);  // output goes on
    link.output = FrameLink::Output::Blocked;
    clock.Advance(20);
    EXPECT_EQ(Run(64), 0) << "the terminal has not taken the last frame";
    clock.Advance(80);
    link.output = FrameLink::Output::Taken;
    EXPECT_EQ(Run(16), 1);
    EXPECT_EQ(pacer.TransitMs(), 120) << "written 120 ms before it was seen taken";
    // Frames no closer together than ten times that transit.
    clock.Advance(1199);
    EXPECT_EQ(Run(64), 0);
    clock.Advance(1);
    EXPECT_EQ(Run(16), 1);
    EXPECT_EQ(pacer.TransitMs(), 0) << "taken at the first look: the terminal's own speed";
}

TEST_F(FramePacerTest, ATerminalHeldUpLongIsNotTakenAsThePaceOfTheLine) {
    pacer.FrameWritten();
    link.output = FrameLink::Output::Queued;
    EXPECT_FALSE(pacer.FrameTaken());
    clock.Advance(60000);
    link.output = FrameLink::Output::Taken;
    EXPECT_TRUE(pacer.FrameTaken());
    EXPECT_EQ(pacer.TransitMs(), 5000);
}

TEST_F(FramePacerTest, AWaitWatchesTheFrameArrive) {
    EXPECT_EQ(pacer.WhileWaiting().lookInMs, -1) << "no frame in flight";
    pacer.FrameWritten();
    clock.Advance(10);
    EXPECT_EQ(pacer.WhileWaiting().lookInMs, 6) << "a frame's time after it was written";
    EXPECT_EQ(link.looks, 0);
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
}

TEST(FramePacer, WithoutALinkEveryFrameIsTakenAtOnce) {
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.FrameWritten();
    EXPECT_TRUE(pacer.FrameTaken());
    EXPECT_EQ(pacer.TransitMs(), 0);
    EXPECT_EQ(pacer.WhileWaiting().lookInMs, -1);
}

}  // namespace
}  // namespace tv
