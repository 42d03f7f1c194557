// Out of memory: remove the file being written, restore the terminal, end the
// programs it started, say so in one line, exit with status 8.
#include "shell/fatal.h"

#include <unistd.h>

#include <new>

#include "platform/os/leftovers.h"
#include "platform/os/process.h"
#include "platform/term/terminal.h"

namespace tv {

namespace {

[[noreturn]] void OutOfMemory() {
    RemoveLeftovers();
    RestoreTerminalOnFatalExit();
    EndStartedPrograms(0);
    static const char kMessage[] = "tanveron: not enough memory, the program has to end.\n";
    ssize_t ignored = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    _exit(8);
}

}  // namespace

void InstallOutOfMemoryHandler() { std::set_new_handler(OutOfMemory); }

}  // namespace tv
