// Finding program files: DOS names matched in a host folder without regard to
// case, the executable without extension that stands for NAME.COM or NAME.EXE on
// this host, the folders a program is looked for in (PATH, then the installed
// helper folder, found from the program's own place), FindOnPath (PATH alone)
// and the look among the helpers.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/command_detail.h"
#include "platform/charset/cp437.h"
#include "platform/os/host_files.h"
#include "platform/os/install_layout.h"
#include "platform/os/process.h"

namespace tv {

namespace command {

namespace {

std::string JoinFolder(const std::string& folder, const std::string& entry) {
    if (folder.empty()) return "./" + entry;
    return folder.back() == '/' ? folder + entry : folder + "/" + entry;
}

}  // namespace

namespace {

// What a candidate entry is: a regular file (executable or not), something
// else, or unknown for an error of the system (kept in *error).
enum class Candidate { File, ExecutableFile, Other };

Candidate LookAt(const std::string& host, int* error) {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) {
        if (error && !MeansAbsent(errno) && *error == 0) *error = errno;
        return Candidate::Other;
    }
    if (!S_ISREG(st.st_mode)) return Candidate::Other;
    return ::access(host.c_str(), X_OK) == 0 ? Candidate::ExecutableFile : Candidate::File;
}

// The entries named so in the folder; an error of the system is kept in *error.
std::vector<std::string> Named(const std::string& folder, std::string_view dosName, int* error) {
    int listError = 0;
    std::vector<std::string> entries = EntriesNamed(folder, Cp437NameToUtf8(dosName), &listError);
    if (error && listError != 0 && *error == 0) *error = listError;
    return entries;
}

}  // namespace

std::vector<std::string> ProgramFiles(const std::string& folder, std::string_view dosFileName, int* error) {
    if (error) *error = 0;
    std::vector<std::string> files;
    for (const auto& e : Named(folder, dosFileName, error)) {
        std::string host = JoinFolder(folder, e);
        if (LookAt(host, error) != Candidate::Other) files.push_back(std::move(host));
    }
    if (EndsWithIgnoringCase(dosFileName, ".COM") || EndsWithIgnoringCase(dosFileName, ".EXE")) {
        const std::string_view bare = dosFileName.substr(0, dosFileName.size() - 4);
        if (!bare.empty())
            for (const auto& e : Named(folder, bare, error)) {
                std::string host = JoinFolder(folder, e);
                if (LookAt(host, error) == Candidate::ExecutableFile) files.push_back(std::move(host));
            }
    }
    return files;
}

std::string HostArgument(std::string_view cp437, const std::string& folder) {
    const std::string host = Cp437NameToUtf8(cp437);
    // Only words that look like file names (with an extension) are matched, so a
    // command word such as ARJ's "m" is never swapped for a file called "M".
    if (host.find('.') == std::string::npos || host.find('/') != std::string::npos || host.front() == '-') return host;
    const auto matches = EntriesNamed(folder, host);
    return matches.empty() ? host : matches.front();
}

namespace {

ProgramFolders PathFolders(const Environment& env) {
    ProgramFolders search;
    if (const auto path = env.Get("PATH")) {
        search.pathSet = true;
        search.folders = SearchPathFolders(*path);
    }
    return search;
}

}  // namespace

ProgramFolders ProgramSearchFolders(const Environment& env) {
    ProgramFolders search = PathFolders(env);
    // The program's own helpers (the pkzip stand-in) come last.
    if (std::string helpers = HelperFolder(env.programFolder); !helpers.empty())
        search.folders.push_back(std::move(helpers));
    return search;
}

}  // namespace command

namespace {

// The folders in turn, up to the first file of that name this host can
// start; a folder that cannot be looked through for an error of the system
// ends the search with it, as nothing is known of what it holds.
PathSearch SearchFolders(const std::vector<std::string>& folders, std::string_view name) {
    PathSearch result;
    for (const auto& folder : folders) {
        int error = 0;
        const std::vector<std::string> files = command::ProgramFiles(folder, name, &error);
        if (error != 0) {
            result.error = error;
            result.errorFolder = folder.empty() ? "." : folder;
            return result;
        }
        if (!result.found && !files.empty()) result.firstFile = files.front();
        result.found = result.found || !files.empty();
        for (const std::string& file : files)
            if (IsExecutableFile(file)) {
                result.program = file;
                return result;
            }
    }
    return result;
}

}  // namespace

PathSearch FindAmongHelpers(const Environment& env, std::string_view name) {
    const std::string helpers = HelperFolder(env.programFolder);
    if (helpers.empty()) return {};
    return SearchFolders({helpers}, name);
}

PathSearch FindOnPath(const Environment& env, std::string_view name) {
    const command::ProgramFolders search = command::PathFolders(env);
    PathSearch result = SearchFolders(search.folders, name);
    result.pathUnset = !search.pathSet;
    return result;
}

}  // namespace tv
