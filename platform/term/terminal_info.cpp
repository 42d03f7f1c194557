// Reading a terminal's terminfo entry with libtinfo. Kept in its own file: the
// terminfo header defines a great many macros that must not leak elsewhere.
#include "platform/term/terminal.h"

#include <curses.h>
#include <term.h>

namespace tv {

namespace {

constexpr const char* kStringCapabilities[] = {
    "smcup", "rmcup", "cup",   "kmous", "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend",
    "kpp",   "knp",   "kich1", "kdch1", "kbs",   "kcbt",  "kf1",   "kf2",   "kf3",   "kf4",
    "kf5",   "kf6",   "kf7",   "kf8",   "kf9",   "kf10",  "kf11",  "kf12",
};

}  // namespace

TerminfoEntry LoadTerminfo(const std::string& term, int fd) {
    TerminfoEntry entry;
    if (term.empty()) return entry;
    int status = 0;
    if (setupterm(term.c_str(), fd, &status) != OK || status != 1) return entry;
    entry.found = true;
    int colors = tigetnum("colors");
    entry.colors = colors >= 0 ? colors : -1;
    entry.directColour = tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
    for (const char* name : kStringCapabilities) {
        const char* value = tigetstr(name);
        if (value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0')
            entry.strings[name] = value;
    }
    del_curterm(set_curterm(nullptr));
    return entry;
}

}  // namespace tv
