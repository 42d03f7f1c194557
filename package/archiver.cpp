// An ARJ the SysOp put on PATH is preferred to the PKZIP stand-in that comes
// with the program: the stand-in is only the way to an archive where there is
// no archiver at all.
#include "package/archiver.h"

#include "dos/command.h"
#include "package/packet_id.h"

namespace tv {

namespace {

constexpr std::string_view kPathNotFound = "Path not found.\r\n";

Archiver Pkzip(std::string_view id, bool bundled) {
    const std::string archive = FileNameOf(id, ".ZIP");
    return {ArchiveFormat::Zip, bundled, archive, "PKZIP -mex " + archive + " " + AppFileNameOf(id) + " >NUL"};
}

Archiver Arj(std::string_view id) {
    const std::string archive = FileNameOf(id, ".ARJ");
    return {ArchiveFormat::Arj, false, archive, "ARJ m " + archive + " " + AppFileNameOf(id) + " >NUL"};
}

}  // namespace

ArchiverSearch FindArchiver(const Environment& env, std::string_view id) {
    ArchiverSearch search;
    const auto onPath = [&](std::string_view program) {
        const PathSearch found = FindOnPath(env, program);
        if (found.pathUnset) search.printed += kPathNotFound;
        return found.found;
    };
    if (onPath("PKZIP.EXE")) {
        search.archiver = Pkzip(id, false);
    } else if (onPath("ARJ.EXE")) {
        search.archiver = Arj(id);
    } else if (FoundAmongHelpers(env, "PKZIP.EXE")) {
        search.archiver = Pkzip(id, true);
    }
    return search;
}

}  // namespace tv
