// The files an ending signal removes: a few fixed slots filled in advance, so
// that the handler needs nothing but unlink. A slot's path is complete before
// the slot is marked in use and the mark goes before the path changes, so a
// handler never sees half a path.
#include "platform/os/leftovers.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tv {

namespace {

constexpr int kSlots = 8;

struct Slot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX]{};
};

Slot slots[kSlots];

}  // namespace

bool NoteLeftover(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX) return false;
    for (Slot& slot : slots) {
        if (slot.used) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_release);
        slot.used = 1;
        return true;
    }
    return false;
}

void ForgetLeftover(const std::string& path) {
    for (Slot& slot : slots)
        if (slot.used && path == slot.path) {
            slot.used = 0;
            std::atomic_signal_fence(std::memory_order_release);
        }
}

void RemoveLeftovers() {
    for (Slot& slot : slots) {
        if (!slot.used) continue;
        ::unlink(slot.path);
        slot.used = 0;
    }
}

}  // namespace tv
