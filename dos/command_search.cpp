// Finding program files: DOS names matched in a host folder without regard to
// case, the executable without extension that stands for NAME.COM or NAME.EXE on
// this host, the folders a program is looked for in (PATH, then the installed
// helper folder, found from the program's own place), FindOnPath (PATH alone)
// and the look among the helpers.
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

std::vector<std::string> ProgramFiles(const std::string& folder, std::string_view dosFileName) {
    std::vector<std::string> files;
    for (const auto& e : EntriesNamed(folder, Cp437NameToUtf8(dosFileName))) {
        std::string host = JoinFolder(folder, e);
        if (IsRegularFile(host)) files.push_back(std::move(host));
    }
    if (EndsWithIgnoringCase(dosFileName, ".COM") || EndsWithIgnoringCase(dosFileName, ".EXE")) {
        const std::string_view bare = dosFileName.substr(0, dosFileName.size() - 4);
        if (!bare.empty())
            for (const auto& e : EntriesNamed(folder, Cp437NameToUtf8(bare))) {
                std::string host = JoinFolder(folder, e);
                if (IsExecutableFile(host)) files.push_back(std::move(host));
            }
    }
    return files;
}

std::string HostArgument(std::string_view cp437) {
    const std::string host = Cp437NameToUtf8(cp437);
    // Only words that look like file names (with an extension) are matched, so a
    // command word such as ARJ's "m" is never swapped for a file called "M".
    if (host.find('.') == std::string::npos || host.find('/') != std::string::npos || host.front() == '-') return host;
    const auto matches = EntriesNamed("", host);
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

bool FoundAmongHelpers(const Environment& env, std::string_view name) {
    const std::string helpers = HelperFolder(env.programFolder);
    return !helpers.empty() && !command::ProgramFiles(helpers, name).empty();
}

PathSearch FindOnPath(const Environment& env, std::string_view name) {
    const command::ProgramFolders search = command::PathFolders(env);
    PathSearch result;
    result.pathUnset = !search.pathSet;
    for (const auto& folder : search.folders) {
        const std::vector<std::string> files = command::ProgramFiles(folder, name);
        result.found = result.found || !files.empty();
        for (const std::string& file : files)
            if (IsExecutableFile(file)) {
                result.program = file;
                return result;
            }
    }
    return result;
}

}  // namespace tv
