// Rewriting a file in place behind a copy of its old contents. The copy (the
// "journal") is named after the file's device and inode, so every name of the
// file finds it; it is made aside and renamed into place, so it exists only
// whole. It holds a header line, the two lengths, the old contents and the
// new. While the file is being written, ending signals wait.
#include "dos/rewrite_in_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "dos/replacement.h"
#include "platform/os/input_file.h"
#include "platform/os/signals.h"
#include "platform/os/unique_fd.h"

namespace tv {

namespace {

constexpr std::string_view kJournalMagic = "tanveron rewrite in place 1\n";
// A journal's name: this, then the file's device and inode in decimal, joined by "-".
constexpr std::string_view kJournalPrefix = "rewrite-";

// The folders down to the user's state folder for the program, the last one
// that folder; none when there is no absolute home to put it in.
std::vector<std::string> StateFolders() {
    const char* state = ::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return {state, std::string(state) + "/tanveron"};
    const char* home = ::getenv("HOME");
    if (!home || home[0] != '/') return {};
    const std::string local = std::string(home) + "/.local";
    return {local, local + "/state", local + "/state/tanveron"};
}

// A folder of this user's own, not a link.
bool IsOwnFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The state folder, made (for its owner only) where missing; empty when it
// cannot be had.
std::string MadeStateFolder() {
    const std::vector<std::string> folders = StateFolders();
    for (const std::string& folder : folders)
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return !folders.empty() && IsOwnFolder(folders.back()) ? folders.back() : std::string();
}

// The state folder when it is there; empty otherwise.
std::string ExistingStateFolder() {
    const std::vector<std::string> folders = StateFolders();
    return !folders.empty() && IsOwnFolder(folders.back()) ? folders.back() : std::string();
}

std::string JournalPath(const std::string& stateFolder, const struct stat& file) {
    return stateFolder + "/" + std::string(kJournalPrefix) + std::to_string(file.st_dev) + "-" +
           std::to_string(file.st_ino);
}

// The file's contents, when it holds no more than may be rewritten in place.
std::optional<std::string> ContentsOf(int fd) {
    InputFile::Contents read = ReadOpenFile(fd, kRewriteInPlaceMax);
    if (!read.problem.empty()) return std::nullopt;
    return std::move(read.bytes);
}

// The file made to hold exactly these bytes, on disk.
bool Put(int fd, std::string_view bytes) {
    return WriteAt(fd, bytes, 0) == bytes.size() && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd) == 0;
}

struct Journal {
    std::string oldContents;
    std::string newContents;
};

std::string JournalBytes(std::string_view oldContents, std::string_view newContents) {
    std::string bytes(kJournalMagic);
    bytes += std::to_string(oldContents.size()) + " " + std::to_string(newContents.size()) + "\n";
    bytes += oldContents;
    bytes += newContents;
    return bytes;
}

std::optional<std::uintmax_t> Number(std::string_view text) {
    std::uintmax_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<Journal> ParseJournal(std::string_view bytes) {
    if (bytes.substr(0, kJournalMagic.size()) != kJournalMagic) return std::nullopt;
    bytes.remove_prefix(kJournalMagic.size());
    const std::size_t lineEnd = bytes.find('\n');
    const std::size_t blank = bytes.find(' ');
    if (lineEnd == std::string_view::npos || blank > lineEnd) return std::nullopt;
    const auto oldSize = Number(bytes.substr(0, blank));
    const auto newSize = Number(bytes.substr(blank + 1, lineEnd - blank - 1));
    bytes.remove_prefix(lineEnd + 1);
    if (!oldSize || !newSize || *oldSize > kRewriteInPlaceMax || *newSize > kRewriteInPlaceMax ||
        bytes.size() != *oldSize + *newSize)
        return std::nullopt;
    const auto oldLength = static_cast<std::size_t>(*oldSize);
    return Journal{std::string(bytes.substr(0, oldLength)), std::string(bytes.substr(oldLength))};
}

// Makes the journal whole and on disk, or nothing.
bool WriteJournal(const std::string& path, std::string_view bytes) {
    std::string temp;
    const int fd = CreateTempBeside(path, temp);
    if (fd < 0) return false;
    return ReplaceWithTemp(fd, temp, path, WriteAt(fd, bytes, 0) == bytes.size());
}

// A file that a rewrite between the two contents may have left: each byte is
// the new contents' or the old's at its place, and its length lies between
// theirs.
bool LiesBetween(std::string_view file, const Journal& journal) {
    const std::string_view from = journal.oldContents, to = journal.newContents;
    if (file.size() < std::min(from.size(), to.size()) || file.size() > std::max(from.size(), to.size())) return false;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const bool isOld = i < from.size() && file[i] == from[i];
        const bool isNew = i < to.size() && file[i] == to[i];
        if (!isOld && !isNew) return false;
    }
    return true;
}

UniqueFd OpenRegularForWriting(const std::string& hostPath, struct stat& st) {
    UniqueFd fd(::open(hostPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return UniqueFd();
    return fd;
}

// Puts right the file a rewrite was cut off in, by its journal: the old
// contents back unless the rewrite had finished or the file has been changed
// since; then the journal goes.
void FinishRewriteOf(const std::string& hostPath, const std::string& journalPath) {
    struct stat js {};
    if (::lstat(journalPath.c_str(), &js) != 0) return;
    const InputFile::Contents read = ReadInputFile(journalPath, kJournalMagic.size() + 64 + 2 * kRewriteInPlaceMax);
    const std::optional<Journal> journal = S_ISREG(js.st_mode) && js.st_uid == ::geteuid() && read.problem.empty()
                                               ? ParseJournal(read.bytes)
                                               : std::nullopt;
    if (journal) {
        struct stat now {};
        const UniqueFd fd = OpenRegularForWriting(hostPath, now);
        if (fd.Get() < 0) return;  // kept for a reading that may write the file
        const std::optional<std::string> file = ContentsOf(fd.Get());
        if (file && *file != journal->newContents && LiesBetween(*file, *journal)) {
            const signals::Blocked noEndMeanwhile;
            if (!Put(fd.Get(), journal->oldContents)) return;
        }
    }
    ::unlink(journalPath.c_str());
}

using FileId = std::pair<dev_t, ino_t>;

// The files the journals in the state folder are for, by their names.
std::set<FileId> JournalsIn(const std::string& stateFolder) {
    std::set<FileId> files;
    const std::unique_ptr<DIR, int (*)(DIR*)> journals(::opendir(stateFolder.c_str()), ::closedir);
    if (!journals) return files;
    while (const dirent* entry = ::readdir(journals.get())) {
        std::string_view name = entry->d_name;
        if (!name.starts_with(kJournalPrefix)) continue;
        name.remove_prefix(kJournalPrefix.size());
        const std::size_t dash = name.find('-');
        if (dash == std::string_view::npos) continue;
        const auto device = Number(name.substr(0, dash));
        const auto inode = Number(name.substr(dash + 1));
        if (device && inode) files.emplace(static_cast<dev_t>(*device), static_cast<ino_t>(*inode));
    }
    return files;
}

}  // namespace

bool RewriteInPlace(const std::string& hostPath, std::string_view contents) {
    if (contents.size() > kRewriteInPlaceMax) return false;
    struct stat st {};
    const UniqueFd fd = OpenRegularForWriting(hostPath, st);
    if (fd.Get() < 0) return false;
    const std::optional<std::string> old = ContentsOf(fd.Get());
    const std::string folder = MadeStateFolder();
    if (!old || folder.empty()) return false;
    const std::string journal = JournalPath(folder, st);
    if (!WriteJournal(journal, JournalBytes(*old, contents))) return false;
    bool written = false;
    bool restored = false;
    {
        const signals::Blocked noEndMeanwhile;
        written = Put(fd.Get(), contents);
        restored = !written && Put(fd.Get(), *old);
    }
    // Kept only when the file may hold neither: the next reading puts it right.
    if (written || restored) ::unlink(journal.c_str());
    return written;
}

void FinishInterruptedRewrites() {
    const std::string folder = ExistingStateFolder();
    if (folder.empty()) return;
    std::set<FileId> cutOff = JournalsIn(folder);
    if (cutOff.empty()) return;
    const std::unique_ptr<DIR, int (*)(DIR*)> here(::opendir("."), ::closedir);
    if (!here) return;
    while (const dirent* entry = ::readdir(here.get())) {
        const std::string name = entry->d_name;
        struct stat st {};
        if (name == "." || name == ".." || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A file of several names here is put right once.
        if (cutOff.erase({st.st_dev, st.st_ino}) != 0) FinishRewriteOf(name, JournalPath(folder, st));
    }
}

}  // namespace tv
