// Keyboard and mouse services: one queue of at most 15 keys shared by every
// reader (as the BIOS buffer was), LastKey, queued keys, and the mouse for menus.
#pragma once
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/key_decoder.h"
#include "tui/screen.h"

namespace tv {

// The key codes come from the terminal's key decoder; these are the names the
// screens use besides them.
namespace keys {
constexpr std::uint16_t kEsc = kEscape, kPgUp = kPageUp, kPgDn = kPageDown, kIns = kInsert, kDel = kDelete;
}  // namespace keys

constexpr std::size_t kKeyQueueSize = 15;

// Texts for QueueKeys: Down or Up pressed n times (n from 0 to 6), each press
// the extended-key prefix 0xFF and the key's scan code.
namespace queued {
inline constexpr const char* kDown[] = {"",
                                        "\xFF\x50",
                                        "\xFF\x50\xFF\x50",
                                        "\xFF\x50\xFF\x50\xFF\x50",
                                        "\xFF\x50\xFF\x50\xFF\x50\xFF\x50",
                                        "\xFF\x50\xFF\x50\xFF\x50\xFF\x50\xFF\x50",
                                        "\xFF\x50\xFF\x50\xFF\x50\xFF\x50\xFF\x50\xFF\x50"};
inline constexpr const char* kUp[] = {"",
                                      "\xFF\x48",
                                      "\xFF\x48\xFF\x48",
                                      "\xFF\x48\xFF\x48\xFF\x48",
                                      "\xFF\x48\xFF\x48\xFF\x48\xFF\x48",
                                      "\xFF\x48\xFF\x48\xFF\x48\xFF\x48\xFF\x48",
                                      "\xFF\x48\xFF\x48\xFF\x48\xFF\x48\xFF\x48\xFF\x48"};
}  // namespace queued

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
    // A terminal draws its own pointer: there is nothing to show or hide.
    void ShowPointer() {}
    void HidePointer() {}
    // Resets the mouse after a menu run: the pointer goes back to the middle.
    void ResetMouse();

    // Reads the next key from the shared queue without touching LastKey or the
    // mouse, waiting as long as it takes (the DOS character input).
    std::uint16_t ReadKeyDirect();
    // Blocks until some input (a key or a mouse event) has arrived; returns at
    // once when a key or an unseen mouse event is already waiting.
    void WaitForInput();

    bool MousePresent() const { return mousePresent_; }
    bool MouseLooked() const { return mouseLooked_; }
    int MouseColumn() const { return mouseColumn_; }
    int MouseRow() const { return mouseRow_; }

    std::uint16_t LastKey = keys::kEsc;

private:
    // Takes one event from the input, waiting at most timeoutMs (negative: as
    // long as it takes). True when an event arrived.
    bool PumpOnce(int timeoutMs);
    // Takes what has already arrived, without waiting, until a key is queued or
    // a mouse event came (each mouse event is seen by one look at the button).
    void Drain();
    // Shows the screen, then waits for the next event.
    void BlockForEvent();
    void Take(const InputEvent& e);
    // Drops every waiting key, also those the terminal has sent but we have not taken.
    void DiscardWaitingKeys();
    std::uint16_t PopKey();

    InputSource& input_;
    Clock& clock_;
    Screen& screen_;
    std::deque<std::uint16_t> queue_;
    bool mouseLooked_ = false;
    bool mousePresent_ = false;
    bool buttonDown_ = false;
    bool mouseUnseen_ = false;  // a mouse event came and nobody has looked yet
    int pointerColumn_ = 41, pointerRow_ = 13;
    int mouseColumn_ = 0, mouseRow_ = 0;  // cell where the button was last seen down
};

}  // namespace tv
