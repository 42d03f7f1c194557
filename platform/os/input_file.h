// Reading a named file: regular files only (a pipe or a device never makes it
// wait), and never more than asked for.
#pragma once
#include <cstddef>
#include <string>

#include "platform/os/unique_fd.h"

namespace tv {

// A named file open for reading, checked to be a regular file of at most
// maximumSize bytes when it was opened.
class InputFile {
public:
    InputFile(const std::string& hostPath, std::size_t maximumSize);

    // Why it cannot be read; empty when it can.
    const std::string& Problem() const { return problem_; }
    // For a library that reads it by itself (it stays this object's).
    int Descriptor() const { return fd_.Get(); }
    // Its first bytes, count at most.
    std::string Start(std::size_t count) const;

    struct Contents {
        std::string bytes;    // the whole file, when problem is empty
        std::string problem;  // why it could not be read
    };
    // The whole file, read from its start; a problem when it has grown past
    // maximumSize since it was opened.
    Contents ReadAll() const;

private:
    UniqueFd fd_;
    std::size_t maximumSize_;
    std::string problem_;
};

// The whole file, or a problem when it cannot be opened, is not a regular file
// or holds more than maximum bytes.
InputFile::Contents ReadInputFile(const std::string& hostPath, std::size_t maximum);

// The whole of a file already open (for reading, or for reading and writing),
// read from its start: a problem when it holds more than maximum bytes or a
// read fails. Memory goes by the file's size, not by the maximum.
InputFile::Contents ReadOpenFile(int fd, std::size_t maximum);

}  // namespace tv
