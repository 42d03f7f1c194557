// The applications in the files the coordinator names, read one file at a
// time and handed over one application at a time, as soon as each is read,
// so that nothing is kept from one to the next.
#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/charset/glyphs.h"
#include "record/app_record.h"

namespace tv {

// One application read, with where it was read from.
struct NamedApplication {
    std::string file;                   // the file named, UTF-8: the application, or the archive holding it
    std::optional<std::string> member;  // the member of that archive, UTF-8; none for a file of its own
    AppRecord record;
};

// The name an application is printed under: FILE, or ARCHIVE:MEMBER.
std::string PrintedName(const NamedApplication& application);

class ApplicationSource {
public:
    // searchPath: the PATH arj is looked for along (none: PATH is not set).
    // err gets one line, in the profile's glyphs, for each file or member that
    // could not be read.
    ApplicationSource(std::FILE* err, std::optional<std::string> searchPath, const OutputProfile& profile);

    using Take = std::function<void(const NamedApplication&)>;
    // Reads the file (an application, or a ZIP or ARJ archive of them) and
    // hands each application in it to take as it is read; returns how many.
    std::size_t Read(const std::string& name, const Take& take);
    // True once anything could not be read.
    bool Failed() const { return failures_ != 0; }
    // How many files or members could not be read (a line on err each).
    std::size_t Failures() const { return failures_; }

private:
    void Fail(const std::string& name, const std::string& problem);
    // arj, looked for along the search path the first time an ARJ archive
    // comes, and then known for the rest of the run.
    const std::optional<std::string>& Arj();

    std::FILE* err_;
    std::optional<std::string> searchPath_;
    OutputProfile profile_;
    std::optional<std::optional<std::string>> arj_;
    std::size_t failures_ = 0;
};

}  // namespace tv
