// Keyboard and mouse services: one queue of keys shared by every reader, the
// last key read, and the mouse for menus. The PC's keyboard buffer held 15 keys
// and lost the rest; here keys typed ahead wait in the input source (the
// terminal keeps up to 512 decoded events, the kernel the bytes not read yet)
// and the queue takes them one at a time as they are asked for, so a paste,
// which arrives in one read, is kept whole.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/os/clock.h"
#include "platform/os/input.h"
#include "platform/term/cell_grid.h"
#include "platform/term/key_decoder.h"
#include "tui/presenter.h"

namespace tv {

// The most keys the queue itself holds, and the most wheel steps kept.
constexpr std::size_t kKeyQueueSize = 15;

class Keyboard {
public:
    Keyboard(InputSource& input, Clock& clock, Presenter& presenter);

    bool KeyAvailable();
    std::uint16_t ReadKey();
    // ReadKey, but returns nothing (LastKey untouched) as soon as the screen
    // changes size while it waits, so that the caller can lay out what it
    // shows again before it asks once more.
    std::optional<std::uint16_t> ReadKeyUnlessResized();
    void FlushKeys();
    void PauseForKey();
    void WaitForKey(int ticks);
    // Waits the ticks out with the screen shown, and follows a resize at once
    // (the screen is shown in its new size). Keys typed meanwhile are not
    // read; a Ctrl+C or a request to end cuts the wait short and is acted on
    // by the next reader.
    void Delay(int ticks);
    // Drops every key typed ahead (the terminal's too, a lone Esc still
    // waiting to be told from an escape sequence included) and forgets the
    // last key read, so that neither the keys typed meanwhile nor the key that
    // closed a screen act on the menu it returns to. A key typed after this
    // is kept.
    void ForgetTypedAhead();
    void DetectMouse();
    bool MouseButtonDown();
    // Resets the mouse after a menu run: the pointer goes back to the middle.
    void ResetMouse();

    // Reads the next key from the shared queue without touching LastKey or the
    // mouse, waiting as long as it takes (the DOS character input).
    std::uint16_t ReadKeyDirect();
    // Blocks until some input (a key or a mouse event) has arrived; returns at
    // once when a key or an unseen mouse event is already waiting.
    void WaitForInput();
    // For long work between two waits: acts on a Ctrl+C or a request to end
    // that has come meanwhile, as the key readers do (by throwing); keys typed
    // meanwhile stay waiting.
    void TakeInterrupts();

    // What Ctrl+C does from here on (a CtrlCScope sets it for a while).
    void SetCtrlCMode(CtrlCMode mode);
    CtrlCMode CurrentCtrlCMode() const { return input_.CurrentCtrlCMode(); }

    // The wheel's steps turned since the last call (negative: up), then forgets
    // them; only menus act on the wheel.
    int TakeWheelSteps();
    // While another program runs: true when Esc or Ctrl+C has been typed
    // since the last look; every other key typed meanwhile is dropped.
    // The screen follows a resize meanwhile, as it does while waiting for a key.
    bool CancelRequested();
    // What a wait for another program watches so that CancelRequested is
    // asked when a key can have come, and only then.
    WakeSources CancelWakeSources() { return input_.CancelWakeSources(); }

    bool MousePresent() const { return mousePresent_; }
    bool MouseLooked() const { return mouseLooked_; }
    int MouseColumn() const { return mouseColumn_; }
    int MouseRow() const { return mouseRow_; }

    // The last key ReadKey or PauseForKey delivered; Esc before any was read.
    std::uint16_t LastKey() const { return lastKey_; }

private:
    // Takes one event from the input, waiting at most timeoutMs (negative: as
    // long as it takes). True when an event arrived.
    bool PumpOnce(int timeoutMs);
    // Takes what has already arrived, without waiting, until a key is queued, a
    // mouse event came (each mouse event is seen by one look at the button) or
    // the screen changed size (each size is laid out on its own).
    void Drain();
    // Shows the screen, then waits for the next event.
    void BlockForEvent();
    void Take(const InputEvent& e);
    // Takes the display's new size when it has changed, and shows the screen in it.
    void FollowResize();
    // Drops every waiting key, also those the terminal has sent but we have not taken.
    void DiscardWaitingKeys();
    std::uint16_t PopKey();

    InputSource& input_;
    Clock& clock_;
    Presenter& presenter_;
    std::uint16_t lastKey_ = keys::kEscape;
    std::deque<std::uint16_t> queue_;
    std::optional<InputEvent> heldUrgent_;  // a Ctrl+C or a request to end that came during a Delay
    bool mouseLooked_ = false;
    bool mousePresent_ = false;
    bool buttonDown_ = false;
    bool mouseUnseen_ = false;  // a mouse event came and nobody has looked yet
    unsigned resizes_ = 0;      // changes of the screen's size taken so far
    int pointerColumn_ = 41, pointerRow_ = 13;
    int mouseColumn_ = 0, mouseRow_ = 0;  // cell where the button was last seen down
    int wheelSteps_ = 0;
};

}  // namespace tv
