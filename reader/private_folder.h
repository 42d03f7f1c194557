// A folder of this process's own for unpacking an archive: made in the
// system's temporary folder (never in or below the working folder), readable
// by this user alone, removed with everything in it when the object goes, or
// when a signal ends the program while it lives.
#pragma once
#include <filesystem>
#include <string>

namespace tv {

class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Empty when no folder could be made; Problem() then says why.
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Problem() const { return problem_; }

private:
    std::filesystem::path path_;
    std::string problem_;
};

// Removes the private folder that lives now, if there is one, with everything
// in it. Async-signal-safe: the cleanup of a program that a signal ends
// (signals::SetEndingCleanup). The reader makes one private folder at a time.
void RemoveLivingPrivateFolder();

}  // namespace tv
