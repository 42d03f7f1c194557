// Text file services: test for a file, open it for reading or writing, read and
// write one line at a time, test for the end of the text, close.
//
// Reading behaves as if the file were read one byte at a time from the record's
// Position, but the bytes come through a buffer filled by large positioned reads,
// so a long file costs one system call per chunk, never per byte, and is never
// held in memory as a whole.
//
// Writing never touches the file it replaces until the very end: lines go to a
// temporary file in the same folder, every write is checked, and closing flushes
// the temporary file to disk and renames it over the old one. Any failure removes
// the temporary file and leaves the old file exactly as it was. Only a file
// in a folder that takes no new file, which this user may write, is rewritten
// in place instead, behind a copy of its old contents (dos/rewrite_in_place.h).
#include "dos/text_file.h"

#include "dos/replacement.h"
#include "dos/rewrite_in_place.h"
#include "platform/charset/byte_scan.h"
#include "platform/charset/cp437.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/os/host_files.h"

namespace tv {

namespace {

constexpr std::size_t kReadChunk = 128 * 1024;
// How much reading goes by between two calls of a file's whileReading.
constexpr std::uint64_t kCheckEvery = 1024 * 1024;
constexpr char kCtrlZ = '\x1A';

// ---- opening and closing -------------------------------------------------

void ForgetRecord(TextFile& file) {
    file.isOpen = false;
    file.mode = TextFile::Mode::Read;
    file.name.clear();
    file.handle = -1;
    file.position = 0;
    file.size = 0;
    file.lineBuffer.clear();
    file.lineBuffer.shrink_to_fit();
    file.readBuffer.clear();
    file.readBuffer.shrink_to_fit();
    file.bufferStart = 0;
    file.inMemory = {};
    file.hostPath.clear();
    file.tempPath.clear();
    file.writeFailed = false;
    file.rewriteInPlace = false;
    file.inPlaceContents.clear();
    file.inPlaceContents.shrink_to_fit();
    file.readSinceCheck = 0;
}

void MarkOpen(TextFile& file, TextFile::Mode mode, std::string name, int handle, std::uint64_t size) {
    file.isOpen = true;
    file.mode = mode;
    file.name = std::move(name);
    file.handle = handle;
    file.position = 0;
    file.size = size;
    file.lineBuffer.reserve(kLineBufferSize);
}

bool OpenHostForReading(TextFile& file, const std::string& name, const std::string& hostPath,
                        TextFile::Links links = TextFile::Links::Follow) {
    // Non-blocking, so that a FIFO or a device of that name cannot hang us
    // before fstat shows that it is not a file.
    const int noFollow = links == TextFile::Links::Never ? O_NOFOLLOW : 0;
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    MarkOpen(file, TextFile::Mode::Read, name, fd, static_cast<std::uint64_t>(st.st_size));
    file.hostPath = hostPath;
    return true;
}

bool OpenForReading(TextFile& file, const std::string& name, TextFile::Links links) {
    const auto hostPath = FindHostName(name);
    if (!hostPath) return false;
    return OpenHostForReading(file, name, *hostPath, links);
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The file a save replaces: the entry of that name, or the file a symbolic
// link of that name points to (so the link survives the save).
std::string ResolveTarget(const std::string& hostPath) {
    struct stat st {};
    if (::lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return hostPath;
    char resolved[PATH_MAX];
    if (::realpath(hostPath.c_str(), resolved)) return resolved;
    return hostPath;
}

// Gives the new file the old file's permissions and owner (or the permissions
// of any newly created file), before a single byte is written to it. A link
// that is not followed is replaced as if nothing were there.
bool TakeOverAttributes(int fd, const std::string& target, TextFile::Links links) {
    struct stat old {};
    const int found = links == TextFile::Links::Follow ? ::stat(target.c_str(), &old) : ::lstat(target.c_str(), &old);
    if (found == 0 && !S_ISLNK(old.st_mode)) {
        if (!S_ISREG(old.st_mode) || IsReadOnlyFile(target)) return false;
        // Only a privileged user may hand the file to another owner; otherwise
        // the file is ours anyway, so a refusal changes nothing.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not permitted: the new file stays ours.
        }
        return ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    if (found != 0 && errno != ENOENT) return false;
    return ::fchmod(fd, 0666 & ~CurrentUmask()) == 0;
}

// The folder takes no new file, or keeps the file from being replaced (a
// sticky folder), but the file may be written: it is rewritten in place when
// it is closed.
bool OpenForRewriteInPlace(TextFile& file, const std::string& name, const std::string& target) {
    if (!IsRegularFile(target) || IsReadOnlyFile(target)) return false;
    MarkOpen(file, TextFile::Mode::Write, name, -1, 0);
    file.hostPath = target;
    file.rewriteInPlace = true;
    return true;
}

bool OpenForWriting(TextFile& file, const std::string& name, TextFile::Links links) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const std::string entry = HostNameForNew(name);
    const std::string target = links == TextFile::Links::Follow ? ResolveTarget(entry) : entry;
    if (links == TextFile::Links::Follow && StickyFolderKeepsFile(target))
        return OpenForRewriteInPlace(file, name, target);
    std::string temp;
    const int fd = CreateTempBeside(target, temp);
    if (fd < 0) {
        const bool folderRefuses = errno == EACCES || errno == EPERM;
        return folderRefuses && links == TextFile::Links::Follow && OpenForRewriteInPlace(file, name, target);
    }
    if (!TakeOverAttributes(fd, target, links)) {
        DiscardTemp(fd, temp);
        return false;
    }
    MarkOpen(file, TextFile::Mode::Write, name, fd, 0);
    file.hostPath = target;
    file.tempPath = std::move(temp);
    return true;
}

bool FinishWriting(TextFile& file) {
    if (file.rewriteInPlace) return !file.writeFailed && RewriteInPlace(file.hostPath, file.inPlaceContents);
    return ReplaceWithTemp(file.handle, file.tempPath, file.hostPath, !file.writeFailed);
}

// ---- reading -------------------------------------------------------------

enum class Fill { Ok, End, Error };

bool InMemory(const TextFile& file) { return file.handle < 0; }

// The bytes read from bufferStart on: the buffer, or the whole text in memory.
std::string_view Buffered(const TextFile& file) {
    return InMemory(file) ? file.inMemory : std::string_view(file.readBuffer);
}

// Makes the byte at pos available in the read buffer.
Fill BufferAt(TextFile& file, std::uint64_t pos) {
    if (pos >= file.bufferStart && pos - file.bufferStart < Buffered(file).size()) return Fill::Ok;
    if (InMemory(file)) return Fill::End;
    file.readBuffer.resize(kReadChunk);
    ssize_t got;
    do {
        got = ::pread(file.handle, file.readBuffer.data(), kReadChunk, static_cast<off_t>(pos));
    } while (got < 0 && errno == EINTR);
    file.readBuffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    file.bufferStart = pos;
    if (got < 0) return Fill::Error;
    return got == 0 ? Fill::End : Fill::Ok;
}

// The buffered bytes from pos on, no further than the end of the file.
std::string_view BufferedFrom(const TextFile& file, std::uint64_t pos) {
    const std::string_view buffered = Buffered(file);
    const std::size_t offset = static_cast<std::size_t>(pos - file.bufferStart);
    const std::size_t inBuffer = buffered.size() - offset;
    const std::size_t toEnd = static_cast<std::size_t>(std::min<std::uint64_t>(file.size - pos, inBuffer));
    return buffered.substr(offset, toEnd);
}

void KeepInLineBuffer(TextFile& file, std::string_view bytes) {
    const std::size_t room = kLineBufferSize - std::min(kLineBufferSize, file.lineBuffer.size());
    file.lineBuffer.append(bytes.substr(0, room));
}

// What the destination receives of a line: up to a NUL, at most 121 characters.
void DeliverLine(const std::string& line, std::string& destination) {
    const std::size_t nul = line.find('\0');
    destination.assign(line, 0, std::min({nul, line.size(), kLineMax}));
}

// ---- writing -------------------------------------------------------------

// Writes all bytes at Position (WriteAt).
bool WriteAtPosition(TextFile& file, std::string_view bytes) {
    if (file.rewriteInPlace) {
        if (file.position != file.inPlaceContents.size() ||
            file.inPlaceContents.size() + bytes.size() > kRewriteInPlaceMax)
            return false;
        file.inPlaceContents += bytes;
        file.position = file.size = file.inPlaceContents.size();
        return true;
    }
    const std::size_t put = WriteAt(file.handle, bytes, file.position);
    file.position += put;
    file.size = std::max(file.size, file.position);
    return put == bytes.size();
}

bool WriteLineBytes(TextFile& file, std::string_view text, std::size_t maximum) {
    if (!file.isOpen || file.mode != TextFile::Mode::Write) return false;
    // After a failed write the file is incomplete and will not replace the old
    // one, so nothing more is written.
    if (file.writeFailed) return false;
    std::string line(text.substr(0, maximum));
    line += "\r\n";
    if (!WriteAtPosition(file, line)) file.writeFailed = true;
    return !file.writeFailed;
}

// Where the first CR or LF stands, found with two memchr passes (most lines
// end in CR LF, so the LF search stops at the CR).
std::size_t FirstCrOrLf(std::string_view text) {
    const char* data = text.data();
    const auto* cr = static_cast<const char*>(std::memchr(data, '\r', text.size()));
    const std::size_t limit = cr ? static_cast<std::size_t>(cr - data) : text.size();
    const auto* lf = static_cast<const char*>(std::memchr(data, '\n', limit));
    if (lf) return static_cast<std::size_t>(lf - data);
    return cr ? limit : std::string_view::npos;
}

// Where a line's end (its first CR or LF) stands in the text, and its first
// NUL when one comes before that. Most lines hold no control character but
// their end: one scan for bytes below 14, 16 bytes at a time, finds it. After
// any other control the end and the NUL are searched for with memchr, which
// keeps a text of nothing but controls (a sparse file of NULs) fast too.
struct LineEnd {
    std::size_t end = std::string_view::npos;
    std::size_t nul = std::string_view::npos;
};

LineEnd FindLineEnd(std::string_view text) {
    LineEnd found;
    const std::size_t plain = LengthWithout<14>(text);
    if (plain == text.size()) return found;
    if (text[plain] == '\r' || text[plain] == '\n') {
        found.end = plain;
        return found;
    }
    const std::string_view rest = text.substr(plain);
    const std::size_t end = FirstCrOrLf(rest);
    const std::size_t searched = end == std::string_view::npos ? rest.size() : end;
    if (const auto* nul = static_cast<const char*>(std::memchr(rest.data(), '\0', searched)))
        found.nul = plain + static_cast<std::size_t>(nul - rest.data());
    if (end != std::string_view::npos) found.end = plain + end;
    return found;
}

}  // namespace

TextFile::~TextFile() {
    if (!isOpen || handle < 0) return;
    if (mode == Mode::Write) DiscardTemp(handle, tempPath);
    else ::close(handle);
}

bool FileExists(std::string_view name) {
    const auto hostPath = FindHostName(name);
    if (!hostPath) return false;
    struct stat st {};
    return ::stat(hostPath->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RemoveFile(std::string_view name) {
    const auto hostPath = FindHostName(name);
    return hostPath && ::unlink(hostPath->c_str()) == 0;
}

bool OpenHostTextFile(TextFile& file, const std::string& hostPath) {
    if (file.isOpen) return false;
    return OpenHostForReading(file, Utf8ToCp437(hostPath), hostPath);
}

bool OpenMemoryTextFile(TextFile& file, std::string_view bytes) {
    if (file.isOpen) return false;
    MarkOpen(file, TextFile::Mode::Read, {}, -1, bytes.size());
    file.inMemory = bytes;
    return true;
}

bool OpenTextFile(TextFile& file, std::string_view name, TextFile::Mode mode, TextFile::Links links) {
    if (file.isOpen) return false;
    if (mode == TextFile::Mode::Read) return FileExists(name) && OpenForReading(file, std::string(name), links);
    return OpenForWriting(file, std::string(name), links);
}

void ReadNoFurtherThan(TextFile& file, std::uint64_t bytes) {
    if (file.isOpen && file.mode == TextFile::Mode::Read) file.size = std::min(file.size, bytes);
}

// A line ends at a CR (with the byte after it) or at a lone LF. A line longer
// than the line buffer is delivered as its first 121 characters like any other
// long line; the rest of it, up to its line end, is skipped, so the next call
// starts at the following line whatever the line's length.
bool ReadLine(TextFile& file, std::string& destination) {
    destination.clear();
    file.lineBuffer.clear();
    if (!file.isOpen || file.mode != TextFile::Mode::Read || file.position >= file.size) return false;
    std::uint64_t pos = file.position;
    bool endedByLineEnd = false;
    while (pos < file.size) {
        if (file.readSinceCheck >= kCheckEvery && file.whileReading) {
            file.readSinceCheck = 0;
            file.whileReading();
        }
        const Fill fill = BufferAt(file, pos);
        if (fill == Fill::Error) return false;
        if (fill == Fill::End) {
            file.size = pos;  // the file has become shorter since it was opened
            break;
        }
        const std::string_view chunk = BufferedFrom(file, pos);
        const LineEnd found = FindLineEnd(chunk);
        const std::size_t end = found.end;
        if (end != std::string_view::npos && pos == file.position) {
            // The whole line is in the buffer (the common case): it is
            // delivered from there.
            destination.assign(chunk.data(), std::min({end, found.nul, kLineMax}));
            const std::uint64_t ending = chunk[end] == '\r' ? 2 : 1;
            file.position = std::min<std::uint64_t>(pos + end + ending, file.size);
            file.readSinceCheck += end;
            return true;
        }
        KeepInLineBuffer(file, chunk.substr(0, end));
        if (end != std::string_view::npos) {
            // The byte after a CR (normally LF) is passed over unexamined; a
            // lone LF, as Unix editors end lines, is a line end of its own.
            const std::uint64_t ending = chunk[end] == '\r' ? 2 : 1;
            pos = std::min<std::uint64_t>(pos + end + ending, file.size);
            endedByLineEnd = true;
            file.readSinceCheck += end;
            break;
        }
        pos += chunk.size();
        file.readSinceCheck += chunk.size();
    }
    if (!endedByLineEnd && pos == file.position) return false;
    file.position = pos;
    DeliverLine(file.lineBuffer, destination);
    return true;
}

bool ReadsBackAsWritten(std::string_view text) {
    const LineEnd found = FindLineEnd(text);
    return found.end == std::string_view::npos && found.nul == std::string_view::npos && text.size() <= kLineMax;
}

bool AtEndOfFile(TextFile& file) {
    if (!file.isOpen || file.position >= file.size) return true;
    if (file.mode != TextFile::Mode::Read) return true;
    if (BufferAt(file, file.position) != Fill::Ok) return true;
    return Buffered(file)[static_cast<std::size_t>(file.position - file.bufferStart)] == kCtrlZ;
}

bool WriteLine(TextFile& file, std::string_view text, std::size_t maximum) {
    return WriteLineBytes(file, text, maximum);
}

bool CloseTextFile(TextFile& file) {
    if (!file.isOpen) return false;
    bool ok = true;
    if (file.mode == TextFile::Mode::Write) ok = FinishWriting(file);
    else if (!InMemory(file)) ::close(file.handle);
    ForgetRecord(file);
    return ok;
}

}  // namespace tv
