// Keyboard and mouse services. Keys are taken from the input source one at a
// time, only when the queue is empty and someone asks for a key, so keys typed
// ahead (a paste) wait in the terminal and nothing is lost. Mouse events change
// the left button's state and the pointer cell; each mouse event is kept until
// somebody looks at the button, so a quick click is seen as a press and then a
// release, and a drag passes every cell it reported.
#include "tui/keyboard.h"

#include <algorithm>

namespace tv {

namespace {

constexpr std::uint16_t kPauseBase = 3072;
constexpr int kMiddleColumn = 41, kMiddleRow = 13;
constexpr int kKeyQueueSizeSteps = static_cast<int>(kKeyQueueSize);

}  // namespace

Keyboard::Keyboard(InputSource& input, Clock& clock, Presenter& presenter)
    : input_(input), clock_(clock), presenter_(presenter) {}

bool Keyboard::PumpOnce(int timeoutMs) {
    if (heldUrgent_) {
        const InputEvent held = *heldUrgent_;
        heldUrgent_.reset();
        Take(held);
        return true;
    }
    const std::optional<InputEvent> e = input_.Poll(timeoutMs);
    if (!e) return false;
    Take(*e);
    return true;
}

void Keyboard::Drain() {
    const unsigned resizes = resizes_;
    while (queue_.empty() && !mouseUnseen_ && resizes_ == resizes && PumpOnce(0)) {
    }
}

void Keyboard::BlockForEvent() {
    presenter_.Present();
    PumpOnce(-1);
}

void Keyboard::Take(const InputEvent& e) {
    if (e.type == InputEvent::Type::End) throw EndRequested{e.signal};
    if (e.type == InputEvent::Type::Interrupt) {
        // One that came before the mode changed to end the program ends it.
        ThrowInterrupt(input_.CurrentCtrlCMode());
    }
    if (e.type == InputEvent::Type::Key) {
        if (queue_.size() < kKeyQueueSize) queue_.push_back(e.key);
        return;
    }
    if (e.type == InputEvent::Type::Resize) {
        if (presenter_.FollowDisplaySize()) ++resizes_;
        return;
    }
    if (!mousePresent_) return;  // the mouse counts only once a menu has looked for it
    if (e.type == InputEvent::Type::Wheel) {
        // Bounded, so that a long spin of the wheel outside the menus costs nothing.
        wheelSteps_ = std::clamp(wheelSteps_ + e.wheel, -kKeyQueueSizeSteps, kKeyQueueSizeSteps);
        mouseUnseen_ = true;
        return;
    }
    pointerColumn_ = std::clamp(e.column, 1, kColumns);
    pointerRow_ = std::clamp(e.row, 1, kRows);
    buttonDown_ = e.leftDown;
    mouseUnseen_ = true;
}

std::uint16_t Keyboard::PopKey() {
    const std::uint16_t key = queue_.front();
    queue_.pop_front();
    return key;
}

void Keyboard::DiscardWaitingKeys() {
    while (!queue_.empty()) lastKey_ = PopKey();
    input_.DiscardPendingKeys();
}

bool Keyboard::KeyAvailable() {
    Drain();
    return !queue_.empty();
}

std::uint16_t Keyboard::ReadKey() {
    for (;;) {
        if (const std::optional<std::uint16_t> key = ReadKeyUnlessResized()) return *key;
    }
}

std::optional<std::uint16_t> Keyboard::ReadKeyUnlessResized() {
    const unsigned resizes = resizes_;
    for (;;) {
        Drain();
        if (resizes_ != resizes) return std::nullopt;
        if (!queue_.empty()) {
            lastKey_ = PopKey();
            return lastKey_;
        }
        mouseUnseen_ = false;
        if (mousePresent_ && buttonDown_) {
            lastKey_ = keys::kEnter;  // a held button reads as Enter, call after call
            return lastKey_;
        }
        BlockForEvent();
    }
}

std::uint16_t Keyboard::ReadKeyDirect() {
    for (;;) {
        Drain();
        mouseUnseen_ = false;
        if (!queue_.empty()) return PopKey();
        BlockForEvent();
    }
}

void Keyboard::FlushKeys() { DiscardWaitingKeys(); }

void Keyboard::PauseForKey() {
    DiscardWaitingKeys();
    for (;;) {
        Drain();
        mouseUnseen_ = false;
        if (!queue_.empty()) break;
        BlockForEvent();
    }
    const std::uint16_t key = queue_.front();
    if (keys::IsExtended(key)) {
        // The character half of an extended key is 0; its scan code stays
        // waiting and is read next as if it were a character.
        lastKey_ = kPauseBase;
        queue_.front() = static_cast<std::uint16_t>(key >> 8);
        return;
    }
    queue_.pop_front();
    lastKey_ = static_cast<std::uint16_t>(kPauseBase + (key & 0xFF));
}

void Keyboard::WaitForKey(int ticks) {
    const std::uint64_t deadlineMs = (clock_.Ticks() + static_cast<std::uint64_t>(std::max(ticks, 0))) * 55;
    for (;;) {
        Drain();
        mouseUnseen_ = false;
        if (!queue_.empty()) {
            FlushKeys();
            return;
        }
        const std::uint64_t now = clock_.NowMs();
        if (now >= deadlineMs) return;
        presenter_.Present();
        PumpOnce(static_cast<int>(deadlineMs - now));
    }
}

void Keyboard::Delay(int ticks) {
    const std::uint64_t deadlineMs = clock_.NowMs() + TicksToMs(ticks);
    while (!heldUrgent_) {
        presenter_.Present();
        const std::uint64_t now = clock_.NowMs();
        if (now >= deadlineMs) return;
        const std::optional<InputEvent> e = input_.PollSignalled(static_cast<int>(deadlineMs - now));
        if (!e) continue;
        if (e->type == InputEvent::Type::Resize) Take(*e);
        else heldUrgent_ = e;
    }
}

void Keyboard::FollowResize() {
    if (!presenter_.FollowDisplaySize()) return;
    ++resizes_;
    presenter_.Present();
}

bool Keyboard::CancelRequested() {
    const bool cancel = input_.CancelRequested();
    FollowResize();
    return cancel;
}

void Keyboard::ForgetTypedAhead() {
    queue_.clear();
    input_.DiscardPendingKeys();
    lastKey_ = 0;
}

void Keyboard::DetectMouse() {
    mouseLooked_ = true;
    mousePresent_ = input_.EnableMouse();
}

bool Keyboard::MouseButtonDown() {
    if (!mousePresent_) return false;
    Drain();
    mouseUnseen_ = false;
    if (buttonDown_) {
        mouseColumn_ = pointerColumn_;
        mouseRow_ = pointerRow_;
    }
    return buttonDown_;
}

void Keyboard::SetCtrlCMode(CtrlCMode mode) { input_.SetCtrlCMode(mode); }

int Keyboard::TakeWheelSteps() {
    const int steps = wheelSteps_;
    wheelSteps_ = 0;
    return steps;
}

void Keyboard::ResetMouse() {
    pointerColumn_ = kMiddleColumn;
    pointerRow_ = kMiddleRow;
}

void Keyboard::TakeInterrupts() {
    if (heldUrgent_) PumpOnce(0);
    if (const std::optional<InputEvent> e = input_.TakeUrgent()) Take(*e);
}

void Keyboard::WaitForInput() {
    if (!queue_.empty() || mouseUnseen_) return;
    BlockForEvent();
}

}  // namespace tv
