// The entries an ending signal removes: a few fixed slots filled in advance,
// so that the handler needs nothing but system calls. A slot's path is
// complete before the slot is marked in use and the mark goes before the path
// changes, so a handler never sees half a path.
#include "platform/os/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/os/unique_fd.h"

namespace tv {

namespace {

constexpr int kSlots = 8;
constexpr std::size_t kLeafKept = 200;  // of the name beside, so the whole name fits a file system's limit
constexpr std::size_t kRandomPart = 6;
constexpr int kFolderDepth = 1;       // folders inside a private folder that are emptied too
constexpr int kRemovalAttempts = 50;  // a program still writing into a folder as it is ended
constexpr int kRemovalRetryMs = 10;

struct Slot {
    volatile sig_atomic_t used = 0;
    volatile sig_atomic_t folder = 0;
    char path[PATH_MAX]{};
};

Slot slots[kSlots];

bool Note(const std::string& path, bool folder) {
    if (path.empty() || path.size() >= PATH_MAX) return false;
    for (Slot& slot : slots) {
        if (slot.used) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.folder = folder ? 1 : 0;
        std::atomic_signal_fence(std::memory_order_release);
        slot.used = 1;
        return true;
    }
    return false;
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Removes a folder and what it holds, opened without following a link; tries
// again for a moment while something still writes into it.
void RemoveFolderAt(int dirFd, const char* path) {
    for (int attempt = 0; attempt < kRemovalAttempts; ++attempt) {
        {
            const UniqueFd folder(::openat(dirFd, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!folder.Valid()) return;
            EmptyFolder(folder.Get(), kFolderDepth);
        }
        if (::unlinkat(dirFd, path, AT_REMOVEDIR) == 0 || errno == ENOENT) return;
        ::poll(nullptr, 0, kRemovalRetryMs);
    }
}

bool IsRandomCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

bool NoteLeftover(const std::string& path) { return Note(path, false); }

bool NoteLeftoverFolder(const std::string& path) { return Note(path, true); }

void ForgetLeftover(const std::string& path) {
    for (Slot& slot : slots)
        if (slot.used && path == slot.path) {
            slot.used = 0;
            std::atomic_signal_fence(std::memory_order_release);
        }
}

void RemoveLeftover(const std::string& path) {
    for (Slot& slot : slots) {
        if (!slot.used || path != slot.path) continue;
        if (slot.folder) RemoveFolderAt(AT_FDCWD, slot.path);
        else ::unlink(slot.path);
        slot.used = 0;
    }
}

void RemoveLeftovers() {
    const int savedErrno = errno;
    for (Slot& slot : slots) {
        if (!slot.used) continue;
        if (slot.folder) RemoveFolderAt(AT_FDCWD, slot.path);
        else ::unlink(slot.path);
        slot.used = 0;
    }
    errno = savedErrno;
}

// Lists the folder again while a pass removed something, since entries made
// during a pass may not be listed by it.
void EmptyFolder(int folderFd, int depth) {
    alignas(dirent64) char buffer[4096];
    for (bool removed = true; removed;) {
        removed = false;
        if (::lseek(folderFd, 0, SEEK_SET) != 0) return;
        for (ssize_t n; (n = ::getdents64(folderFd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t offset = 0; offset < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
                offset += entry->d_reclen;
                if (IsDotOrDotDot(entry->d_name)) continue;
                if (::unlinkat(folderFd, entry->d_name, 0) == 0) {
                    removed = true;
                    continue;
                }
                if (depth == 0 || (errno != EISDIR && errno != EPERM)) continue;
                {
                    const UniqueFd inner(
                        ::openat(folderFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                    if (!inner.Valid()) continue;
                    EmptyFolder(inner.Get(), depth - 1);
                }
                if (::unlinkat(folderFd, entry->d_name, AT_REMOVEDIR) == 0) removed = true;
            }
        }
    }
}

std::string TemporaryTemplate(const std::string& folder, std::string_view leaf) {
    return folder + "." + std::string(leaf.substr(0, kLeafKept)) + "." + std::string(kRandomPart, 'X');
}

std::optional<std::string> TemporaryLeaf(std::string_view entryName) {
    // "." + at least one byte of the leaf + "." + the random part.
    if (entryName.size() < 3 + kRandomPart || entryName.front() != '.') return std::nullopt;
    const std::size_t dot = entryName.size() - kRandomPart - 1;
    if (entryName[dot] != '.') return std::nullopt;
    for (char c : entryName.substr(dot + 1))
        if (!IsRandomCharacter(c)) return std::nullopt;
    const std::string_view leaf = entryName.substr(1, dot - 1);
    if (leaf.empty() || leaf.size() > kLeafKept) return std::nullopt;
    return std::string(leaf);
}

std::vector<TemporaryEntry> TemporariesInFolder() {
    std::vector<TemporaryEntry> found;
    DIR* dir = ::opendir(".");
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const auto leaf = TemporaryLeaf(entry->d_name);
        if (!leaf) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) found.push_back({entry->d_name, *leaf, S_ISDIR(st.st_mode)});
    }
    ::closedir(dir);
    return found;
}

bool RemoveTemporary(const TemporaryEntry& entry) {
    if (!TemporaryLeaf(entry.name)) return false;
    if (entry.folder) {
        RemoveFolderAt(AT_FDCWD, entry.name.c_str());
        return ::faccessat(AT_FDCWD, entry.name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0;
    }
    // Opened without following a link, and unlinked only while the entry is
    // still the regular file that was opened.
    const UniqueFd file(::open(entry.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {
    }, now{};
    if (!file.Valid() || ::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
    if (::lstat(entry.name.c_str(), &now) != 0 || now.st_ino != opened.st_ino || now.st_dev != opened.st_dev)
        return false;
    return ::unlink(entry.name.c_str()) == 0;
}

}  // namespace tv
