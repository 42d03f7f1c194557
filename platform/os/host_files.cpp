// DOS file names on this host. Inside the program a name is CP437 and DOS-like
// (any case, backslash or slash between folders); on disk it is UTF-8. A name
// is looked up in its folder without regard to case (ASCII letters, as DOS
// compares them), an exact match first; a file the program creates gets the
// upper-case form of its name unless an entry of that name already exists.
#include "platform/os/host_files.h"
#include "platform/charset/ascii_case.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/charset/cp437.h"

namespace tv {

namespace {

struct SplitName {
    std::string folder;  // host folder with its trailing '/', empty for the current one
    std::string leaf;    // UTF-8 name inside that folder
};

// The DOS name as a host path in UTF-8, split at its last folder separator.
SplitName SplitHostName(std::string_view dosName) {
    std::string path = Cp437NameToUtf8(dosName);
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A name DOS could not hold (empty, a NUL inside, or only a folder).
bool UsableLeaf(std::string_view dosName, const SplitName& name) {
    return !name.leaf.empty() && dosName.find('\0') == std::string_view::npos && name.leaf != "." && name.leaf != "..";
}

// The entry of the folder matching the leaf without regard to case (there is
// no exact match); when several do, the first in byte order.
std::optional<std::string> FindIgnoringCase(const SplitName& name) {
    const std::vector<std::string> entries = EntriesNamed(name.folder, name.leaf);
    if (entries.empty()) return std::nullopt;
    return name.folder + entries.front();
}

std::string DosUpperCase(std::string_view utf8) { return AsciiUpper(utf8); }

}  // namespace

std::optional<std::string> FindHostName(std::string_view dosName) {
    const SplitName name = SplitHostName(dosName);
    if (!UsableLeaf(dosName, name)) return std::nullopt;
    const std::string exact = name.folder + name.leaf;
    if (EntryExists(exact)) return exact;
    return FindIgnoringCase(name);
}

std::string HostNameForNew(std::string_view dosName) {
    if (auto existing = FindHostName(dosName)) return *existing;
    const SplitName name = SplitHostName(dosName);
    return name.folder + DosUpperCase(name.leaf);
}

bool IsRegularFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsReadOnlyFile(const std::string& hostPath) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) return false;
    return (st.st_mode & 0222) == 0 || ::access(hostPath.c_str(), W_OK) != 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool MeansAbsent(int error) {
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == ELOOP || error == ENAMETOOLONG;
}

std::vector<std::string> EntriesNamed(const std::string& folder, std::string_view utf8Name, int* error) {
    std::vector<std::string> found;
    if (error) *error = 0;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        if (error && !MeansAbsent(errno)) *error = errno;
        return found;
    }
    bool exact = false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (error && errno != 0) *error = errno;
            break;
        }
        const std::string_view candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        if (candidate == utf8Name) exact = true;
        else if (EqualsIgnoringCase(candidate, utf8Name)) found.emplace_back(candidate);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    if (exact) found.insert(found.begin(), std::string(utf8Name));
    return found;
}

std::vector<std::string> SearchPathFolders(std::string_view path) {
    std::vector<std::string> folders;
    for (std::size_t start = 0;;) {
        const std::size_t separator = path.find(':', start);
        folders.emplace_back(path.substr(start, separator == std::string_view::npos ? separator : separator - start));
        if (separator == std::string_view::npos) return folders;
        start = separator + 1;
    }
}

}  // namespace tv
