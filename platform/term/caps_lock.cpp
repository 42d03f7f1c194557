// Caps Lock off on the Linux console: clear the lock flag and its LED.
#include "platform/term/caps_lock.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

namespace tv {

void ConsoleCapsLock::Off() {
    char flags = 0;
    if (ioctl(fd_, KDGKBLED, &flags) != 0) return;  // not a Linux console
    if (flags & LED_CAP) {
        flags = static_cast<char>(flags & ~LED_CAP);
        ioctl(fd_, KDSKBLED, flags);
    }
}

}  // namespace tv
