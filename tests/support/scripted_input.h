// Input for tests: a script of events, with time passing on a fake clock
// while the program waits with a timeout.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/charset/key_codes.h"
#include "platform/os/input.h"
#include "tests/support/fake_clock.h"

namespace tv {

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
    // The next scripted event, when it is a Resize, an Interrupt or an End;
    // otherwise the time passes.
    std::optional<InputEvent> PollSignalled(int timeoutMs) override {
        if (!events.empty()) {
            const InputEvent::Type type = events.front().type;
            if (type == InputEvent::Type::Resize || type == InputEvent::Type::Interrupt ||
                type == InputEvent::Type::End)
                return Poll(0);
        }
        clock_.Advance(static_cast<std::uint64_t>(std::max(timeoutMs, 0)));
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
            cancel = cancel || (e.type == InputEvent::Type::Key && (e.key == keys::kEscape || e.key == keys::kCtrlC));
        }
        pendingOnDiscard = 0;
        ++cancelChecks;
        return cancel;
    }
    void SetCtrlCMode(CtrlCMode mode) override { ctrlCMode = mode; }
    CtrlCMode CurrentCtrlCMode() const override { return ctrlCMode; }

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
    CtrlCMode ctrlCMode = CtrlCMode::InterruptsScreens;
    int cancelChecks = 0;
    std::function<void(int rows)> resizeDisplay;

private:
    FakeClock& clock_;
};

}  // namespace tv
