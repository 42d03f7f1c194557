// An ARJ the SysOp put on PATH is preferred to the PKZIP stand-in that comes
// with the program: the stand-in is only the way to an archive where there is
// no archiver at all, never the way round one that is there and fails.
#include "package/archiver.h"

#include <cstring>

#include "dos/command.h"
#include "package/packet_id.h"

namespace tv {

namespace {

constexpr std::string_view kPathNotFound = "Path not found.\r\n";

Archiver Pkzip(std::string_view id, bool bundled) {
    const std::string archive = FileNameOf(id, ".ZIP");
    return {ArchiveFormat::Zip, bundled, archive, "PKZIP -mex " + archive + " " + AppFileNameOf(id) + " >NUL", {}};
}

Archiver Arj(std::string_view id) {
    const std::string archive = FileNameOf(id, ".ARJ");
    return {ArchiveFormat::Arj, false, archive, "ARJ m " + archive + " " + AppFileNameOf(id) + " >NUL", {}};
}

std::string SearchProblem(std::string_view program, const PathSearch& found) {
    return "the search for " + std::string(program) + " failed: " + found.errorFolder + ": " +
           std::strerror(found.error);
}

}  // namespace

ArchiverSearch FindArchiver(const Environment& env, std::string_view id) {
    ArchiverSearch search;
    // True when the search is over: the program was found, or could not be looked for.
    const auto settles = [&](std::string_view program, const PathSearch& found, Archiver archiver) {
        if (found.pathUnset) search.printed += kPathNotFound;
        if (found.error != 0) {
            search.problem = SearchProblem(program, found);
            search.archiver = std::move(archiver);
            return true;
        }
        if (!found.found) return false;
        // A file of that name that cannot be started is still the archiver
        // found: its failure is said, and no other one is run.
        archiver.programPath = found.program.empty() ? found.firstFile : found.program;
        search.archiver = std::move(archiver);
        return true;
    };
    if (settles("PKZIP.EXE", FindOnPath(env, "PKZIP.EXE"), Pkzip(id, false))) return search;
    if (settles("ARJ.EXE", FindOnPath(env, "ARJ.EXE"), Arj(id))) return search;
    settles("PKZIP.EXE", FindAmongHelpers(env, "PKZIP.EXE"), Pkzip(id, true));
    return search;
}

}  // namespace tv
