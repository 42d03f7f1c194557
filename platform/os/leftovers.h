// Files that must not outlive the program: the temporary file a save is being
// written to. When a signal ends the program where it stands, its handler
// removes every file noted here, so that an end cut short leaves nothing
// behind in the folder.
#pragma once
#include <string>

namespace tv {

// Notes the host path for removal at such an end; false when it cannot be
// noted (longer than a path can be, or too many are noted already). A file
// noted must be made and noted with the signals blocked (signals::Blocked),
// so that no end falls between the two.
bool NoteLeftover(const std::string& path);
// The file is in its place for good (or removed): an end leaves it alone.
void ForgetLeftover(const std::string& path);
// Removes every file noted. Async-signal-safe.
void RemoveLeftovers();

}  // namespace tv
