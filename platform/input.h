// Keyboard and mouse input as the PC gave it: DOS key codes (character code, or
// scan code x 256 for an extended key) and the left mouse button with its cell.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/process.h"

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
    int wheel = 0;          // Type::Wheel: -1 one step up (away from the user), +1 one down
    int signal = 0;         // Type::End: the signal that asks the program to end

    static InputEvent Key(std::uint16_t code) { return {Type::Key, code, false, 1, 1, 0, 0}; }
    static InputEvent Mouse(bool down, int column, int row) { return {Type::Mouse, 0, down, column, row, 0, 0}; }
    static InputEvent Wheel(int steps, int column, int row) {
        return {Type::Wheel, 0, false, column, row, steps, 0};
    }
    static InputEvent Interrupt() { return {Type::Interrupt, 0, false, 1, 1, 0, 0}; }
    static InputEvent End(int signal) { return {Type::End, 0, false, 1, 1, 0, signal}; }
    static InputEvent Resize(int rows) { return {Type::Resize, 0, false, 1, rows, 0, 0}; }
};

// The keys that cancel another program while it runs: Esc and Ctrl+C.
constexpr std::uint16_t kCancelEsc = 27;
constexpr std::uint16_t kCancelCtrlC = 3;

class InputSource {
public:
    virtual ~InputSource() = default;
    // Waits at most timeoutMs (negative: without limit) for the next event.
    virtual std::optional<InputEvent> Poll(int timeoutMs) = 0;
    // Without waiting: a Ctrl+C (Interrupt) or a request to end that has come,
    // ahead of the keys typed meanwhile, which stay where they are.
    virtual std::optional<InputEvent> TakeUrgent() = 0;
    // Drops every key the terminal has already sent but nobody has read yet,
    // one still being decoded included.
    virtual void DiscardPendingKeys() = 0;
    // True when the terminal can report the mouse; turns reporting on.
    virtual bool EnableMouse() = 0;
    // Whether Ctrl+C comes as an Interrupt event (true, the default) or ends
    // the program at once, the terminal restored (false).
    virtual void DeliverInterrupts(bool deliver) { (void)deliver; }
    // While another program runs: takes every key the terminal has sent so
    // far; true when Esc or Ctrl+C was among them. The other keys are dropped,
    // as keys typed ahead are.
    virtual bool CancelRequested() = 0;
    // While another program runs: what to wait on so that CancelRequested is
    // asked when a key or a signal can have come (none: never again).
    virtual WakeSources CancelWakeSources() { return {}; }
    // While on, Ctrl+C does not end the program: it comes as the key Ctrl+C (3).
    virtual void CatchInterrupt(bool on) = 0;
};

// Thrown by ScriptedInput when the program waits for a key the script does not have:
// a test's way of ending a program loop without a real keyboard.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("scripted input exhausted") {}
};

// Input for tests: a list of events, with time passing on a fake clock while the
// program waits with a timeout.
class ScriptedInput : public InputSource {
public:
    explicit ScriptedInput(FakeClock& clock) : clock_(clock) {}

    std::optional<InputEvent> Poll(int timeoutMs) override {
        if (!events.empty()) {
            InputEvent e = events.front();
            events.pop_front();
            if (e.type == InputEvent::Type::Resize && resizeDisplay) resizeDisplay(e.row);
            return e;
        }
        if (timeoutMs < 0) throw ScriptExhausted();
        clock_.Advance(static_cast<std::uint64_t>(timeoutMs));
        return std::nullopt;
    }
    // The next scripted event, when it is an Interrupt or an End.
    std::optional<InputEvent> TakeUrgent() override {
        if (events.empty()) return std::nullopt;
        const InputEvent e = events.front();
        if (e.type != InputEvent::Type::Interrupt && e.type != InputEvent::Type::End) return std::nullopt;
        events.pop_front();
        return e;
    }
    void DiscardPendingKeys() override {
        for (std::size_t i = 0; i < pendingOnDiscard && !events.empty(); ++i) events.pop_front();
        pendingOnDiscard = 0;
    }
    bool EnableMouse() override { return mouseAvailable; }
    // The events counted as already sent are the keys typed while a program runs.
    bool CancelRequested() override {
        bool cancel = false;
        for (; pendingOnDiscard > 0 && !events.empty(); --pendingOnDiscard) {
            const InputEvent e = events.front();
            events.pop_front();
            cancel = cancel || (e.type == InputEvent::Type::Key && (e.key == kCancelEsc || e.key == kCancelCtrlC));
        }
        pendingOnDiscard = 0;
        ++cancelChecks;
        return cancel;
    }
    void CatchInterrupt(bool on) override { interruptCaught = on; }

    void Key(std::uint16_t code) { events.push_back(InputEvent::Key(code)); }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p) Key(static_cast<std::uint8_t>(*p));
    }
    void Mouse(bool down, int column, int row) { events.push_back(InputEvent::Mouse(down, column, row)); }
    void Wheel(int steps, int column, int row) { events.push_back(InputEvent::Wheel(steps, column, row)); }
    void Interrupt() { events.push_back(InputEvent::Interrupt()); }
    void End(int signal) { events.push_back(InputEvent::End(signal)); }
    // The terminal made `rows` high: resizeDisplay gives the display that size
    // as the event is delivered.
    void Resize(int rows) { events.push_back(InputEvent::Resize(rows)); }

    std::deque<InputEvent> events;
    // How many of the next events count as already sent by the terminal, so that
    // DiscardPendingKeys drops them (keys typed ahead).
    std::size_t pendingOnDiscard = 0;
    bool mouseAvailable = true;
    bool interruptCaught = false;
    int cancelChecks = 0;
    std::function<void(int rows)> resizeDisplay;

private:
    FakeClock& clock_;
};

}  // namespace tv
