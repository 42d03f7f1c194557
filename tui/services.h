// The services every screen routine works with: the screen, the keyboard and
// the menu engine built over the platform's devices, the environment and the
// Caps Lock. They travel together by reference; screens keep no state in them.
#pragma once
#include "platform/os/clock.h"
#include "platform/os/environment.h"
#include "platform/os/input.h"
#include "platform/term/caps_lock.h"
#include "platform/term/display.h"
#include "platform/term/frame_pacer.h"
#include "tui/keyboard.h"
#include "tui/menu.h"
#include "tui/screen.h"

namespace tv {

// The platform's devices the services are built on.
struct Devices {
    Display& display;
    FramePacer& pacer;  // the pace of the display's frames
    InputSource& input;
    Clock& clock;
    CapsLock& capsLock;
    Environment& env;
};

class Services {
public:
    explicit Services(const Devices& devices)
        : env(devices.env),
          capsLock(devices.capsLock),
          screen(devices.display, devices.pacer, devices.env),
          keyboard(devices.input, devices.clock, screen),
          menu(screen, keyboard) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Environment& env;
    CapsLock& capsLock;
    Screen screen;
    Keyboard keyboard;
    MenuEngine menu;
};

}  // namespace tv
