// The applications inside an archive the network receives: the .APP and .CFG
// members of a ZIP archive, taken out in memory through libzip, and of an ARJ
// archive, unpacked by the arj program into a private folder. Members are
// handed over one at a time, so an archive costs the memory of one member
// (and of a ZIP's directory, which the file limit bounds) whatever it holds.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// An application is a few kilobytes; a member larger than this is not one.
constexpr std::size_t kMemberMax = 64 * 1024;
// The application members read from one archive, at most; an archive the
// network receives holds one.
constexpr std::size_t kArchiveApplicationsMax = 256;
// What arj may spend on one archive: processor time, and time on the clock
// (an archive of applications takes it a few milliseconds).
struct ArjBounds {
    unsigned cpuSeconds = 3;
    int timeLimitMs = 5000;
};

enum class FileKind { Zip, Arj, Other };

// What the first bytes of a file say it is.
FileKind KindOfFile(std::string_view bytes);
// True for a name ending in ".APP" or ".CFG", in any case.
bool IsApplicationName(std::string_view name);

struct ArchiveMember {
    std::string name;     // as the archive names it, in UTF-8
    std::string bytes;    // the contents, when problem is empty
    std::string problem;  // why it could not be taken out
};

// Takes one application member; its bytes are gone once it returns.
using MemberSink = std::function<void(const ArchiveMember&)>;

// Each returns why the archive could not be read to its end (empty when it
// was), after handing over the application members it could read, in the
// archive's order (ZIP) or in name order (ARJ).
// The ZIP archive is read from the descriptor, which stays the caller's.
std::string ReadZipMembers(int archiveFd, const MemberSink& take);

// The arj program along the search path (a PATH value) as the save looks for
// ARJ.EXE, as an absolute path: an empty element or "." is the working
// folder, and a relative element is taken from it.
std::optional<std::string> FindArj(std::string_view searchPath);
// Runs `arj e` on the archive (through a link in the private folder, so that
// arj sees neither wildcards nor a name it would add ".arj" to), with an empty
// environment, asking for the application members only and for no more than
// one past the most read. arj runs under bounds: no file it writes grows past
// kMemberMax + 1 bytes, and it is stopped once it has used up either time.
std::string ReadArjMembers(const std::string& archivePath, const std::string& arjProgram, const MemberSink& take,
                           const ArjBounds& bounds = {});

}  // namespace tv
