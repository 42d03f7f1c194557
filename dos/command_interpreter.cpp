// The built-in command interpreter that stands in for the DOS one: COPY copies
// one file to another (the copy is written beside the target and then renamed
// over it, so a failed copy leaves the old target whole, and it gets the
// source's permissions; a read-only target is refused). The interpreter's other
// commands are not built in: they say so, as a command interpreter does of a
// command it does not know, and count as not run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "dos/command_detail.h"
#include "dos/replacement.h"
#include "platform/charset/cp437.h"
#include "platform/os/host_files.h"
#include "platform/os/unique_fd.h"

namespace tv::command {

namespace {

constexpr std::string_view kNoneCopied = "        0 file(s) copied\r\n";
constexpr std::string_view kOneCopied = "        1 file(s) copied\r\n";
constexpr std::string_view kBadCommand = "Bad command or file name\r\n";
constexpr std::string_view kAccessDenied = "Access denied\r\n";
constexpr int kCopied = 0;
constexpr int kNotCopied = 1;

// The words of an argument tail; switches ("/B", "/V" ...) are left out.
std::vector<std::string> Operands(std::string_view arguments) {
    std::vector<std::string> words;
    for (std::string_view word : ArgumentWords(arguments))
        if (word.front() != '/') words.emplace_back(word);
    return words;
}

bool IsCopy(std::string_view a) {
    std::string s(a);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s == "COPY";
}

bool IsDirectory(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A copy is readable and writable by whom the source is, whatever a file it
// replaces allowed: a private file never becomes readable to others by a copy.
bool TakeSourceMode(int from, int to) {
    struct stat st {};
    return ::fstat(from, &st) == 0 && ::fchmod(to, st.st_mode & 0777) == 0;
}

// Copies source over target through a temporary file in the target's folder.
bool CopyFileSafely(const std::string& source, const std::string& target) {
    const UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.Valid()) return false;
    std::string temp;
    UniqueFd out(CreateTempBeside(target, temp));
    if (!out.Valid()) return false;
    const bool written = TakeSourceMode(in.Get(), out.Get()) && CopyBytes(in.Get(), out.Get());
    return ReplaceWithTemp(out.Release(), temp, target, written);
}

int Copy(std::string_view arguments, Output& out) {
    const std::vector<std::string> operands = Operands(arguments);
    if (operands.empty()) {
        out.Write("Required parameter missing\r\n");
        return kNotCopied;
    }
    const std::string& sourceName = operands[0];
    const auto source = FindHostName(sourceName);
    if (!source || !IsRegularFile(*source)) {
        out.Write("File not found - " + sourceName + "\r\n");
        out.Write(kNoneCopied);
        return kNotCopied;
    }
    // Without a target, or with a folder as the target, the copy keeps the
    // source's own name.
    const std::string sourceBase = std::filesystem::path(*source).filename().string();
    std::string target = operands.size() > 1 ? HostNameForNew(operands[1]) : sourceBase;
    if (IsDirectory(target)) target = (std::filesystem::path(target) / sourceBase).string();
    if (SameFile(*source, target)) {
        out.Write("File cannot be copied onto itself\r\n");
        out.Write(kNoneCopied);
        return kNotCopied;
    }
    // A read-only target is not replaced, as DOS does not replace a file with
    // the read-only attribute.
    if (IsReadOnlyFile(target)) {
        out.Write(kAccessDenied);
        out.Write(kNoneCopied);
        return kNotCopied;
    }
    if (!CopyFileSafely(*source, target)) {
        out.Write("File creation error - " + Utf8ToCp437(target) + "\r\n");
        out.Write(kNoneCopied);
        return kNotCopied;
    }
    out.Write(kOneCopied);
    return kCopied;
}

}  // namespace

std::optional<int> RunInternalCommand(const ParsedCommand& command, Output& out) {
    if (IsCopy(command.program)) return Copy(command.arguments, out);
    out.Write(kBadCommand);
    return std::nullopt;
}

}  // namespace tv::command
