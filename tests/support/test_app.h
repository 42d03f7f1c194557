// A whole program on a headless display with a scripted keyboard and a fake
// clock, for screen tests; and a scratch folder that tests run in.
#pragma once
#include <filesystem>
#include <string>

#include "platform/caps_lock.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/environment.h"
#include "platform/input.h"
#include "record/app.h"

namespace tv::test {

struct TestDevices {
    FakeClock clock;
    ScriptedInput input{clock};
    HeadlessDisplay display;
    FakeCapsLock capsLock;
    Environment env;
};

struct TestApp : TestDevices {
    TestApp() : app(Platform{display, input, clock, capsLock, env}) { env.parameters = {"/usr/bin/tanveron"}; }

    // Row of the program's grid as CP437 text (80 characters).
    std::string Row(int row) const;
    // Columns first..last of a row as CP437 text.
    std::string Text(int column, int row, int width) const;
    std::uint8_t Char(int column, int row) const { return app.screen.Grid().At(column, row).ch; }
    std::uint8_t Attr(int column, int row) const { return app.screen.Grid().At(column, row).attr; }
    // Every row joined with newlines, for failure messages.
    std::string Dump() const;

    App app;
};

// Creates a fresh folder, makes it the current one, and removes it afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

constexpr std::uint8_t Attr(int fg, int bg) { return static_cast<std::uint8_t>(bg * 16 + fg); }

}  // namespace tv::test
