// The reader's output, written a piece at a time as each application is read,
// so that a pager or `head` shows the first one at once. A piece is written
// whole even when a signal ends the reader in the middle of it, and then a
// closing text (the end of a JSON array) follows, so that what was printed is
// whole, unless what reads the output takes none of it for that moment (a
// pager holding a full pipe): then the reader ends with the piece or the
// closing unwritten rather than wait on it.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace tv {

class StreamedOutput {
public:
    // Writes to the stream's descriptor when it has one (a file, a pipe, a
    // terminal), else through the stream (a stream in memory).
    explicit StreamedOutput(std::FILE* out);
    ~StreamedOutput();
    StreamedOutput(const StreamedOutput&) = delete;
    StreamedOutput& operator=(const StreamedOutput&) = delete;

    // Writes the piece; false once anything could not be written (nothing
    // more is written then).
    bool Write(std::string_view piece);
    // What is written after the piece in flight when a signal ends the reader
    // (at most 16 bytes; empty: nothing).
    void SetClosing(std::string_view closing);
    bool Failed() const { return failed_; }

private:
    std::FILE* stream_;
    int fd_;
    bool failed_ = false;
};

// Finishes the piece that the living output is writing and writes its
// closing, for at most a moment. Async-signal-safe: part of the cleanup of a
// signal that ends the reader.
void FinishLivingOutput();

}  // namespace tv
