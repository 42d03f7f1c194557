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
};

struct ArchiverSearch {
    std::optional<Archiver> archiver;  // nothing: no archiver anywhere
    std::string printed;               // "Path not found." for each search of an unset PATH
};

// PKZIP on PATH, then ARJ on PATH, and only when neither is there the PKZIP
// installed with this program. The id is a usable packet id.
ArchiverSearch FindArchiver(const Environment& env, std::string_view id);

}  // namespace tv
