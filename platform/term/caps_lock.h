// The keyboard's Caps Lock state, where the program can reach it.
#pragma once

namespace tv {

class CapsLock {
public:
    virtual ~CapsLock() = default;
    // Switches Caps Lock off if it is on; does nothing where it cannot be reached.
    virtual void Off() = 0;
};

// Caps Lock of the Linux console through the keyboard ioctls on the given
// terminal; does nothing on any other terminal.
class ConsoleCapsLock : public CapsLock {
public:
    explicit ConsoleCapsLock(int fd) : fd_(fd) {}
    void Off() override;

private:
    int fd_;
};

// A Caps Lock for tests.
class FakeCapsLock : public CapsLock {
public:
    void Off() override {
        ++offCalls;
        on = false;
    }
    bool on = true;
    int offCalls = 0;
};

}  // namespace tv
