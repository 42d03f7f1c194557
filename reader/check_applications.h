// The coordinator's check of what arrived: what in each application, and
// across all the files named, would make the coordinator send it back.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/charset/glyphs.h"

namespace tv {

// The checks, by the names the JSON report gives them.
// For each application:
//   "unanswered"  questions left at their mask, by their labels;
//   "packetId"    a packet id the save would refuse, with the save's reason.
// Across the files:
//   "duplicateId" a packet id of more than one application, saying whether
//                 the copies are identical or in which answers they differ;
//   "archiveName" an archive of one application named other than its packet
//                 id (ignoring case and the extension);
//   "severalApplications" an archive holding more than one application.
// An id that was never given takes part in neither of the id checks across
// files; an unanswered id is reported as an unanswered question alone.
//
// Reads the files as --print does (one line on err for each that cannot be
// read), a file named more than once only the first time, and prints the
// findings to out: as text, a line each ("NAME: ..."), those of one
// application as it is read and those across files at the end, then a line of
// totals; or, with json, one JSON object (documented in the manual). Returns 0
// when every application passes and every file was read, 1 when any would be
// sent back or could not be read (or the report could not be printed), 2 when
// no file was named.
int CheckApplications(const std::vector<std::string>& files, bool json, std::FILE* out, std::FILE* err,
                      const std::optional<std::string>& searchPath, const OutputProfile& profile);

}  // namespace tv
