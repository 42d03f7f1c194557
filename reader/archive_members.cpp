// ZIP members are decompressed by libzip from the archive file, which it reads
// by itself (its central directory and one member at a time), at most
// kMemberMax + 1 bytes each, so that a member that inflates to gigabytes costs
// nothing. ARJ archives go through the arj program, started directly with an
// argument vector: the only file it is given to read is the named archive, and
// it writes only into a private folder that is removed afterwards.
#include "reader/archive_members.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "dos/command.h"
#include "platform/charset/ascii_case.h"
#include "platform/charset/cp437.h"
#include "platform/os/input_file.h"
#include "platform/os/process.h"
#include "platform/os/unique_fd.h"
#include "reader/private_folder.h"

namespace tv {

namespace {

namespace fs = std::filesystem;

// The names arj is asked for: the application extensions in any case.
constexpr const char* kArjApplicationPatterns[] = {"*.[Aa][Pp][Pp]", "*.[Cc][Ff][Gg]"};
// arj's exit status when nothing matched the names asked for.
constexpr int kArjNothingMatched = 1;
// How long a process arj left behind has to end when asked, before it is killed.
constexpr int kLeftBehindGraceMs = 200;

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string TooManyApplications() {
    return "more than " + std::to_string(kArchiveApplicationsMax) + " applications in it: the rest were not read";
}

ArchiveMember ReadZipMember(zip_t* archive, zip_uint64_t index, std::string name) {
    ArchiveMember member{std::move(name), {}, {}};
    const std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        member.problem = zip_strerror(archive);
        return member;
    }
    char buffer[8192];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            member.problem = zip_file_strerror(file.get());
            break;
        }
        if (n == 0) break;
        member.bytes.append(buffer, static_cast<std::size_t>(n));
        if (member.bytes.size() > kMemberMax) {
            member.problem = "too large for an application";
            break;
        }
    }
    if (!member.problem.empty()) member.bytes.clear();
    return member;
}

// A name as arj wrote it on this host: UTF-8 when it is, else the DOS name in CP437.
std::string UnpackedName(const std::string& onDisk) { return IsValidUtf8(onDisk) ? onDisk : Cp437NameToUtf8(onDisk); }

// The files arj unpacked, in name order (links and anything else left out).
std::vector<std::string> UnpackedFiles(const fs::path& folder, std::error_code& error) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && !entry.is_symlink(error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Milliseconds as seconds: "5", "0.3".
std::string SecondsText(int ms) {
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) text += "." + std::to_string(ms % 1000 / 100);
    return text;
}

// Why arj did not get to the end of the archive; empty when it did.
std::string ArjProblem(const ArjBounds& bounds, SpawnOutcome outcome, int exitCode, int endSignal, bool unpackedAny) {
    if (outcome == SpawnOutcome::TimedOut)
        return "arj was still at it after " + SecondsText(bounds.timeLimitMs) +
               " s and was stopped (a damaged or hostile archive): nothing of it was read";
    if (endSignal == SIGXCPU || endSignal == SIGKILL)
        return "arj used up its " + std::to_string(bounds.cpuSeconds) +
               " s of processor time and was stopped (a damaged or hostile archive): nothing of it was read";
    if (endSignal == SIGXFSZ)
        return "arj was stopped at a member larger than " + std::to_string(kMemberMax) +
               " bytes: the members after it were not unpacked";
    if (endSignal != 0)
        return "arj was ended by signal " + std::to_string(endSignal) + " before the end of it: nothing of it was read";
    if (exitCode == 0 || exitCode == kArjNothingMatched) return {};
    if (!unpackedAny) return "arj unpacked nothing from it (not an ARJ archive arj can read)";
    return "arj could not read all of it (exit status " + std::to_string(exitCode) + ")";
}

}  // namespace

FileKind KindOfFile(std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 2) == "PK" &&
        (bytes.substr(2, 2) == "\x03\x04" || bytes.substr(2, 2) == "\x05\x06" || bytes.substr(2, 2) == "\x07\x08"))
        return FileKind::Zip;
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\x60\xEA") return FileKind::Arj;
    return FileKind::Other;
}

bool IsApplicationName(std::string_view name) {
    return EndsWithIgnoringCase(name, ".APP") || EndsWithIgnoringCase(name, ".CFG");
}

std::string ReadZipMembers(int archiveFd, const MemberSink& take) {
    // libzip closes the descriptor it is given: a copy of the caller's.
    UniqueFd fd(::fcntl(archiveFd, F_DUPFD_CLOEXEC, 0));
    if (!fd.Valid()) return std::string("cannot read it: ") + std::strerror(errno);
    int code = ZIP_ER_OK;
    const std::unique_ptr<zip_t, ZipCloser> zip(zip_fdopen(fd.Get(), ZIP_RDONLY, &code));
    if (zip) fd.Release();  // libzip's now
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string problem = std::string("not a ZIP archive libzip can read: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return problem;
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    std::size_t taken = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(zip.get(), index, ZIP_FL_ENC_GUESS);
        if (name == nullptr || !IsApplicationName(name)) continue;
        if (taken == kArchiveApplicationsMax) return TooManyApplications();
        take(ReadZipMember(zip.get(), index, name));
        ++taken;
    }
    return {};
}

std::optional<std::string> FindArj(std::string_view searchPath) {
    Environment env;
    env.Set("PATH", std::string(searchPath));
    const PathSearch found = FindOnPath(env, "ARJ.EXE");
    if (found.program.empty()) return std::nullopt;
    std::error_code error;
    fs::path program = fs::absolute(found.program, error);
    if (error) return std::nullopt;
    return program.lexically_normal().string();
}

std::string ReadArjMembers(const std::string& archivePath, const std::string& arjProgram, const MemberSink& take,
                           const ArjBounds& bounds) {
    const PrivateFolder folder;
    if (folder.Path().empty()) return "no private folder to unpack it in: " + folder.Problem();
    std::error_code error;
    const fs::path link = folder.Path() / "archive.arj";
    const fs::path unpacked = folder.Path() / "members";
    fs::create_symlink(fs::absolute(archivePath, error), link, error);
    if (!error) fs::create_directory(unpacked, error);
    if (error) return "cannot prepare the private folder: " + error.message();

    SpawnRequest request;
    request.path = arjProgram;
    // With no PATH to search, arj finds itself by the path it was started as.
    // -jc: arj stops after that many files, one more than are read.
    request.argv = {arjProgram,    "e",
                    "-y",          "-jc" + std::to_string(kArchiveApplicationsMax + 1),
                    link.string(), unpacked.string() + "/"};
    request.argv.insert(request.argv.end(), std::begin(kArjApplicationPatterns), std::end(kArjApplicationPatterns));
    request.fileSizeLimit = kMemberMax + 1;
    request.cpuSeconds = bounds.cpuSeconds;
    request.timeLimitMs = bounds.timeLimitMs;
    int exitCode = -1, endSignal = 0;
    const SpawnOutcome outcome = SpawnAndWait(request, &exitCode, &endSignal);
    // Whatever arj left running in its process group ends before its folder is read.
    EndStartedPrograms(kLeftBehindGraceMs);
    if (outcome == SpawnOutcome::NotStarted) return "arj could not be started";

    std::vector<std::string> names = UnpackedFiles(unpacked, error);
    if (error) return "cannot look at what arj unpacked: " + error.message();
    std::string problem = ArjProblem(bounds, outcome, exitCode, endSignal, !names.empty());
    // Stopped anywhere but at a write past the size limit, arj may have left
    // any member half written.
    if (outcome != SpawnOutcome::Finished || (endSignal != 0 && endSignal != SIGXFSZ)) return problem;
    if (names.size() > kArchiveApplicationsMax) {
        names.resize(kArchiveApplicationsMax);
        if (problem.empty()) problem = TooManyApplications();
    }
    for (const std::string& name : names) {
        if (!IsApplicationName(name)) continue;
        InputFile::Contents file = ReadInputFile((unpacked / name).string(), kMemberMax);
        take({UnpackedName(name), std::move(file.bytes), std::move(file.problem)});
    }
    return problem;
}

}  // namespace tv
