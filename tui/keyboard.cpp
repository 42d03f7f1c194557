// Keyboard and mouse services. Keys are taken from the input source one at a
// time, only when the queue is empty and someone asks for a key, so keys typed
// ahead (a paste) wait in the terminal and nothing is lost. Mouse events change
// the left button's state and the pointer cell; each mouse event is kept until
// somebody looks at the button, so a quick click is seen as a press and then a
// release, and a drag passes every cell it reported.
#include "tui/keyboard.h"

#include <algorithm>
#include <string>

namespace tv {

namespace {

constexpr std::uint8_t kExtendedPrefix = 0xFF;
constexpr std::uint16_t kPauseBase = 3072;
constexpr int kMiddleColumn = 41, kMiddleRow = 13;

bool IsExtended(std::uint16_t code) { return (code & 0xFF) == 0 && code != 0; }

}  // namespace

Keyboard::Keyboard(InputSource& input, Clock& clock, Screen& screen)
    : input_(input), clock_(clock), screen_(screen) {}

bool Keyboard::PumpOnce(int timeoutMs) {
    const std::optional<InputEvent> e = input_.Poll(timeoutMs);
    if (!e) return false;
    Take(*e);
    return true;
}

void Keyboard::Drain() {
    while (queue_.empty() && !mouseUnseen_ && PumpOnce(0)) {
    }
}

void Keyboard::BlockForEvent() {
    screen_.Present();
    PumpOnce(-1);
}

void Keyboard::Take(const InputEvent& e) {
    if (e.type == InputEvent::Type::Key) {
        if (queue_.size() < kKeyQueueSize) queue_.push_back(e.key);
        return;
    }
    if (!mousePresent_) return;  // the mouse counts only once a menu has looked for it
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
    while (!queue_.empty()) LastKey = PopKey();
    input_.DiscardPendingKeys();
}

bool Keyboard::KeyAvailable() {
    Drain();
    return !queue_.empty();
}

std::uint16_t Keyboard::ReadKey() {
    for (;;) {
        Drain();
        if (!queue_.empty()) {
            LastKey = PopKey();
            return LastKey;
        }
        mouseUnseen_ = false;
        if (mousePresent_ && buttonDown_) {
            LastKey = keys::kEnter;  // a held button reads as Enter, call after call
            return LastKey;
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
    if (IsExtended(key)) {
        // The character half of an extended key is 0; its scan code stays
        // waiting and is read next as if it were a character.
        LastKey = kPauseBase;
        queue_.front() = static_cast<std::uint16_t>(key >> 8);
        return;
    }
    queue_.pop_front();
    LastKey = static_cast<std::uint16_t>(kPauseBase + (key & 0xFF));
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
        screen_.Present();
        PumpOnce(static_cast<int>(deadlineMs - now));
    }
}

void Keyboard::QueueKeys(std::string_view text) {
    std::string bytes = screen_.Expand(text);
    if (bytes.empty()) return;
    if (bytes.size() > kKeyQueueSize) bytes.resize(kKeyQueueSize);
    std::deque<std::uint16_t> keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(bytes[i]);
        if (c != kExtendedPrefix) {
            keys.push_back(c);
        } else if (i + 1 < bytes.size()) {
            keys.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[++i]) << 8));
        }  // a prefix cut off from its scan code queues nothing
    }
    queue_ = std::move(keys);
    input_.DiscardPendingKeys();  // keys typed ahead are lost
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

void Keyboard::ResetMouse() {
    pointerColumn_ = kMiddleColumn;
    pointerRow_ = kMiddleRow;
}

void Keyboard::WaitForInput() {
    if (!queue_.empty() || mouseUnseen_) return;
    BlockForEvent();
}

}  // namespace tv
