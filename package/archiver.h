// Which archiver packs the application file, and the command line that does it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "package/archive_contents.h"
#include "platform/os/environment.h"

namespace tv {

struct Archiver {
    ArchiveFormat format = ArchiveFormat::Zip;
    bool bundled = false;     // the PKZIP that comes with this program, not one of PATH
    std::string archiveName;  // the id's file with ".ZIP" or ".ARJ" (FileNameOf)
    std::string commandLine;  // "PKZIP -mex ABCD1234.ZIP ABCD1234.APP >NUL"
    std::string programPath;  // the program file found, the one that is run
};

struct ArchiverSearch {
    // Nothing: no archiver anywhere, or the search failed (problem says why).
    // With a problem, the archiver whose search failed, without a program.
    std::optional<Archiver> archiver;
    std::string printed;  // "Path not found." for each search of an unset PATH
    std::string problem;  // an error of the system kept the search from its end (host text)
};

// PKZIP on PATH, then ARJ on PATH, and only when neither is there the PKZIP
// installed with this program. The id is a usable packet id. A folder that
// cannot be looked through for an error of the system (EIO ...) ends the
// search there: what it holds is not known, so no other archiver is taken.
ArchiverSearch FindArchiver(const Environment& env, std::string_view id);

}  // namespace tv
