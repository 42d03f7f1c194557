// Text file services: line-oriented reading and writing of DOS text files
// (CP437, CR LF line ends, Ctrl-Z at the start of a line ends the text). Lines
// read may also end with a lone LF; lines written always end with CR LF. The
// same reading serves a text held in memory. Names and lines are used as they
// stand: every name the program opens and every line it writes is a fixed text
// or an answer, and neither is expanded.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "text/text_limits.h"

namespace tv {

constexpr std::size_t kLineBufferSize = 125;
constexpr std::size_t kWriteLineMax = 128;

struct TextFile {
    enum class Mode { Read, Write };
    // What a symbolic link of the file's name stands for. Follow: the file it
    // points to is read, and written in its place (the link stays), as an
    // editor does. Never: the program's own files, kept only in the folder
    // itself: read only when the entry itself is a regular file, written as a
    // new regular file put in place of the entry (a link is replaced, its
    // target never opened).
    enum class Links { Follow, Never };
    bool isOpen = false;
    Mode mode = Mode::Read;
    std::string name;
    int handle = -1;
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    std::string lineBuffer;

    // Reading is buffered: this many bytes from bufferStart are in the buffer.
    std::string readBuffer;
    std::uint64_t bufferStart = 0;
    // A text read from memory (handle -1): all of it, read in place of the buffer.
    std::string_view inMemory;
    // Written files go to a temporary file that replaces the target on close.
    std::string hostPath;
    std::string tempPath;
    bool writeFailed = false;
    // Where the folder takes no new file but the file itself may be written,
    // its lines are kept here and written over it in place on close
    // (dos/rewrite_in_place.h).
    bool rewriteInPlace = false;
    std::string inPlaceContents;

    // Called after every megabyte or so that reading goes through (skipping
    // one long line may go through gigabytes), so that the caller can act on
    // what happened meanwhile; it may throw to end the reading.
    std::function<void()> whileReading;
    std::uint64_t readSinceCheck = 0;

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();
};

bool FileExists(std::string_view name);
// Removes the file of that name (matched without regard to case); false when
// there is none or it cannot be removed.
bool RemoveFile(std::string_view name);
bool OpenTextFile(TextFile& file, std::string_view name, TextFile::Mode mode,
                  TextFile::Links links = TextFile::Links::Follow);
// For a file open for reading: reads no further than its first `bytes` bytes,
// as if it ended there.
void ReadNoFurtherThan(TextFile& file, std::uint64_t bytes);
// Opens a file for reading by its host path (UTF-8, taken as it is: no lookup
// without regard to case).
bool OpenHostTextFile(TextFile& file, const std::string& hostPath);
// Opens bytes held in memory for reading, line by line exactly as a file of
// those bytes reads. The bytes must stay in place until the file is closed.
bool OpenMemoryTextFile(TextFile& file, std::string_view bytes);
// Delivers the next line, at most its first 121 characters (up to a NUL). The
// rest of a longer line is skipped up to its line end (CR and the byte after
// it, or a lone LF), so the next call always starts at the following line.
bool ReadLine(TextFile& file, std::string& destination);
// True when a line written with this text reads back as the same text: it
// holds no line end (CR or LF) and no NUL, and no more than a read delivers.
bool ReadsBackAsWritten(std::string_view text);
bool AtEndOfFile(TextFile& file);
// Writes the text as it stands, cut to the maximum, then CR LF, so that an
// answer reads back exactly as it was typed.
bool WriteLine(TextFile& file, std::string_view text, std::size_t maximum);
// For a file open for writing: true when every write and the close succeeded and
// the file now stands under its name; otherwise the old file is left as it was.
bool CloseTextFile(TextFile& file);

}  // namespace tv
