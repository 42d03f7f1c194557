// Keyboard and mouse input as the PC gave it: DOS key codes (character code, or
// scan code x 256 for an extended key) and the left mouse button with its cell.
#pragma once
#include <csignal>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/os/process.h"

namespace tv {

struct InputEvent {
    // Interrupt: Ctrl+C was pressed. End: the program is asked to end (a
    // hang-up or a termination request), signal tells which. Resize: the
    // display's size (Display::Size) has changed; row holds its rows.
    enum class Type { Key, Mouse, Wheel, Interrupt, End, Resize };
    Type type = Type::Key;
    std::uint16_t key = 0;  // Type::Key: the DOS key code
    bool leftDown = false;  // Type::Mouse: left button state after the event
    int column = 1;         // Type::Mouse, Type::Wheel: pointer cell, 1-based
    int row = 1;
    int wheel = 0;   // Type::Wheel: -1 one step up (away from the user), +1 one down
    int signal = 0;  // Type::End: the signal that asks the program to end

    static InputEvent Key(std::uint16_t code) { return {Type::Key, code, false, 1, 1, 0, 0}; }
    static InputEvent Mouse(bool down, int column, int row) { return {Type::Mouse, 0, down, column, row, 0, 0}; }
    static InputEvent Wheel(int steps, int column, int row) { return {Type::Wheel, 0, false, column, row, steps, 0}; }
    static InputEvent Interrupt() { return {Type::Interrupt, 0, false, 1, 1, 0, 0}; }
    static InputEvent End(int signal) { return {Type::End, 0, false, 1, 1, 0, signal}; }
    static InputEvent Resize(int rows) { return {Type::Resize, 0, false, 1, rows, 0, 0}; }
};

// What Ctrl+C does. The screens are interrupted: they unwind to the one that
// catches it (a form to its menu, a menu to the main menu). At the exit
// question and while a save runs, the program ends at once by SIGINT, the
// terminal given back and nothing kept. While another program runs, Ctrl+C is
// the key Ctrl+C (3), which cancels that program as Esc does.
enum class CtrlCMode { InterruptsScreens, EndsProgram, CancelsProgram };

// What ends a wait for input before it has its answer, thrown by every
// front end's readers and caught by the program's one loop
// (program/program_loop.h), which decides what follows.
// Ctrl+C in CtrlCMode::InterruptsScreens: the screens or questions unwind
// (a screen's snapshot restores what lies beneath) to the exit question.
struct Interrupted {};
// A hang-up or a termination request, or Ctrl+C in CtrlCMode::EndsProgram:
// what is to be kept is kept, then the program ends by that signal.
struct EndRequested {
    int signal;
};
// The terminal has gone (a hang-up no signal announced, a closed pty), the
// input has ended, or the output can no longer be written.
struct Disconnected : std::runtime_error {
    Disconnected() : std::runtime_error("the terminal or the input has gone") {}
};

// What a Ctrl+C that ends a wait is thrown as, in the mode given: the one
// rule of every front end's readers.
[[noreturn]] inline void ThrowInterrupt(CtrlCMode mode) {
    if (mode == CtrlCMode::InterruptsScreens) throw Interrupted{};
    throw EndRequested{SIGINT};
}

// For as long as it lives, Ctrl+C does what the mode says; then what it did
// before. The target is what Ctrl+C reaches the program through (the keyboard,
// or the line mode's console): it has SetCtrlCMode and CurrentCtrlCMode.
template <typename Target>
class CtrlCScope {
public:
    CtrlCScope(Target& target, CtrlCMode mode) : target_(target), previous_(target.CurrentCtrlCMode()) {
        target_.SetCtrlCMode(mode);
    }
    ~CtrlCScope() { target_.SetCtrlCMode(previous_); }
    CtrlCScope(const CtrlCScope&) = delete;
    CtrlCScope& operator=(const CtrlCScope&) = delete;

private:
    Target& target_;
    CtrlCMode previous_;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Waits at most timeoutMs (negative: without limit) for the next event.
    virtual std::optional<InputEvent> Poll(int timeoutMs) = 0;
    // Waits at most timeoutMs for what a signal brings: a change of the
    // display's size (Resize), a Ctrl+C (Interrupt) or a request to end.
    // Keys typed meanwhile are not read: they wait for the next Poll.
    virtual std::optional<InputEvent> PollSignalled(int timeoutMs) = 0;
    // Without waiting: a Ctrl+C (Interrupt) or a request to end that has come,
    // ahead of the keys typed meanwhile, which stay where they are.
    virtual std::optional<InputEvent> TakeUrgent() = 0;
    // Drops every key the terminal has already sent but nobody has read yet,
    // one still being decoded included.
    virtual void DiscardPendingKeys() = 0;
    // True when the terminal can report the mouse; turns reporting on.
    virtual bool EnableMouse() = 0;
    // While another program runs: takes every key the terminal has sent so
    // far; true when Esc or Ctrl+C was among them. The other keys are dropped,
    // as keys typed ahead are.
    virtual bool CancelRequested() = 0;
    // While another program runs: what to wait on so that CancelRequested is
    // asked when a key or a signal can have come (none: never again).
    virtual WakeSources CancelWakeSources() { return {}; }
    // Ctrl+C comes as an Interrupt event (InterruptsScreens, the mode at the
    // start), ends the program (EndsProgram) or comes as the key Ctrl+C
    // (CancelsProgram).
    virtual void SetCtrlCMode(CtrlCMode mode) = 0;
    virtual CtrlCMode CurrentCtrlCMode() const = 0;
};

}  // namespace tv
