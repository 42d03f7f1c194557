// DOS file names on this host: names are CP437 inside the program and UTF-8 on
// disk, matched in the current folder without regard to case; a new file gets
// its DOS (upper-case) name.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Host path (UTF-8) of an existing entry whose name matches the DOS name, an
// exact match first. Names with a folder part are looked up as given.
std::optional<std::string> FindHostName(std::string_view dosName);
// Host path for a file the program creates: the existing entry's name when one
// matches, otherwise the DOS name upper-cased (a-z only) in UTF-8.
std::string HostNameForNew(std::string_view dosName);
// True when the host path is an existing regular file.
bool IsRegularFile(const std::string& hostPath);
// True when the host path is an existing file that may not be written: one
// without write permission for anyone is read-only for every user, the
// superuser too (as a file with DOS's read-only attribute is), and one this
// user may not write to is read-only for this user.
bool IsReadOnlyFile(const std::string& hostPath);
// True when both host paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b);
// The entries of a host folder ("" is the current one) whose name is the UTF-8
// name without regard to ASCII case: an exact match first, the others in byte
// order, so the choice never depends on the order the folder lists them in.
// When error is given it receives 0, or the errno of a failure to read the
// folder that does not mean there is nothing there (EIO, EMFILE ...).
std::vector<std::string> EntriesNamed(const std::string& folder, std::string_view utf8Name, int* error = nullptr);
// True when the errno of a failed lookup means only that no such entry can be
// found there (none, not a folder, no permission to look): any other is an
// error of the system.
bool MeansAbsent(int error);
// A search path such as PATH split at this host's separator (':'); an empty
// element is the current folder.
std::vector<std::string> SearchPathFolders(std::string_view path);

}  // namespace tv
