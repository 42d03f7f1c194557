// DOS file names on this host: names are CP437 inside the program and UTF-8 on
// disk, matched in the current folder without regard to case; a new file gets
// its DOS (upper-case) name.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Host path (UTF-8) of an existing entry whose name matches the DOS name, an
// exact match first. Names with a folder part are looked up as given.
std::optional<std::string> FindHostName(std::string_view dosName);
// Host path for a file the program creates: the existing entry's name when one
// matches, otherwise the DOS name upper-cased (a-z only) in UTF-8.
std::string HostNameForNew(std::string_view dosName);
// True when the host path is an existing regular file.
bool IsRegularFile(const std::string& hostPath);

}  // namespace tv
