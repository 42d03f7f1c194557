// A C stream that collects what is written to it, for code that prints to a
// FILE* (the command line's messages, the save's lines).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tv::test {

class Captured {
public:
    Captured() : file_(open_memstream(&data_, &size_)) {}
    ~Captured() {
        std::fclose(file_);
        std::free(data_);
    }
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;
    std::FILE* File() { return file_; }
    std::string Text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

}  // namespace tv::test
