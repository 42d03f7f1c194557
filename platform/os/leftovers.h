// Files that must not outlive the program: the temporary files a save writes
// aside, and the private folder an archive is made in. When a signal ends the
// program where it stands, its handler removes every entry noted here; what a
// run killed outright (SIGKILL, a power cut) left behind has a name of one
// shape, so the next run that holds the folder's lock can find and remove it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Notes the host path (a file, or a folder of the program's own) for removal
// at such an end; false when it cannot be noted (longer than a path can be,
// or too many are noted already). An entry noted must be made and noted with
// the signals blocked (signals::Blocked), so that no end falls between the
// two.
bool NoteLeftover(const std::string& path);
bool NoteLeftoverFolder(const std::string& path);
// The entry is in its place for good (or removed): an end leaves it alone.
void ForgetLeftover(const std::string& path);
// Removes one entry noted now (a folder with what it holds) and forgets it.
// Call with the signals blocked.
void RemoveLeftover(const std::string& path);
// Removes every entry noted (a folder with what it holds). Async-signal-safe.
void RemoveLeftovers();

// Empties an open folder: its entries are unlinked (a link itself, never what
// it points to), folders in it down to the depth emptied and removed.
// Async-signal-safe.
void EmptyFolder(int folderFd, int depth);

// The one shape of the program's temporary entries: a hidden name made of
// the name of the file it stands beside (cut to 200 bytes) and six letters or
// digits, "folder/.NAME.XXXXXX" as mkstemp and mkdtemp take it.
std::string TemporaryTemplate(const std::string& folder, std::string_view leaf);
// The name the temporary entry stands beside, when the entry's name has the
// shape; nothing otherwise.
std::optional<std::string> TemporaryLeaf(std::string_view entryName);

// An entry of the working folder that a killed run may have left: a regular
// file or a folder (never a link) whose name has the temporary shape.
struct TemporaryEntry {
    std::string name;  // the entry's name in the folder
    std::string leaf;  // the name it stood beside
    bool folder = false;
};
// The entries of the current folder of that shape; errors while listing
// leave out what could not be listed.
std::vector<TemporaryEntry> TemporariesInFolder();
// Removes one such entry of the current folder, looked at again as it is
// removed: a regular file is unlinked, a folder emptied (one level of
// folders) and removed; anything else (a link put in its place) is left.
bool RemoveTemporary(const TemporaryEntry& entry);

}  // namespace tv
