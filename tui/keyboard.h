// Keyboard and mouse services: one queue of at most 15 keys shared by every
// reader (as the BIOS buffer was), LastKey, queued keys, and the mouse for menus.
#pragma once
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/clock.h"
#include "platform/input.h"
#include "tui/screen.h"

namespace tv {

namespace keys {
constexpr std::uint16_t kTab = 9, kEnter = 13, kEsc = 27, kBackspace = 8;
constexpr std::uint16_t kShiftTab = 0x0F00, kHome = 0x4700, kUp = 0x4800, kPgUp = 0x4900, kLeft = 0x4B00,
                        kRight = 0x4D00, kEnd = 0x4F00, kDown = 0x5000, kPgDn = 0x5100, kIns = 0x5200,
                        kDel = 0x5300, kF1 = 0x3B00;
}  // namespace keys

constexpr std::size_t kKeyQueueSize = 15;

class Keyboard {
public:
    Keyboard(InputSource& input, Clock& clock, Screen& screen);

    bool KeyAvailable();
    std::uint16_t ReadKey();
    void FlushKeys();
    void PauseForKey();
    void WaitForKey(int ticks);
    void QueueKeys(std::string_view text);
    void DetectMouse();
    bool MouseButtonDown();
    void ShowPointer() {}
    void HidePointer() {}
    // Resets the mouse after a menu run: the press being followed is forgotten.
    void ResetMouse();

    // Reads the next key from the shared queue without touching LastKey or the
    // mouse, waiting as long as it takes (the DOS character input).
    std::uint16_t ReadKeyDirect();
    // Blocks until some input (a key or a mouse change) has arrived.
    void WaitForInput();

    bool MousePresent() const { return mousePresent_; }
    bool MouseLooked() const { return mouseLooked_; }
    int MouseColumn() const { return mouseColumn_; }
    int MouseRow() const { return mouseRow_; }

    std::uint16_t LastKey = keys::kEsc;

private:
    // Takes events from the terminal into the queue; waits at most timeoutMs
    // (negative: as long as it takes) when nothing has arrived yet. True when
    // something arrived.
    bool Pump(int timeoutMs);
    void Take(const InputEvent& e);

    InputSource& input_;
    Clock& clock_;
    Screen& screen_;
    std::deque<std::uint16_t> queue_;
    std::deque<InputEvent> held_;  // keys that arrived while the queue was full
    bool mouseLooked_ = false;
    bool mousePresent_ = false;
    bool buttonDown_ = false;
    int pointerColumn_ = 1, pointerRow_ = 1;
    int mouseColumn_ = 0, mouseRow_ = 0;  // cell where the button was last seen down
};

}  // namespace tv
