// The coordinator's reader: applications received from the network's members
// (.APP and .CFG files, and the .ZIP and .ARJ archives holding them) printed
// as the answers under the labels the forms show, as JSON for a member list,
// or as CSV for a spreadsheet; each one as soon as it is read.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/charset/glyphs.h"
#include "reader/application_source.h"
#include "record/app_record.h"

namespace tv {

enum class PrintFormat { Text, Json, Csv };

// The answers as text: the name (FILE, or ARCHIVE:MEMBER), then one line per
// answer, the form's label and the value, a mask shown as "(not answered)"; a
// blank line between applications. Names and answers are shown in the
// profile's glyphs, never a byte the terminal would act on (platform/charset/printed_text.h).
std::string ApplicationAsText(const NamedApplication& application, const OutputProfile& profile = {});
std::string ApplicationsAsText(const std::vector<NamedApplication>& applications, const OutputProfile& profile = {});
// A JSON array with one object per application: "file" (the application's
// file, null for a member of an archive), "archive" and "member" (null for an
// application file of its own), then the answers under their JSON keys in the
// forms' order, a mask as null.
std::string ApplicationsAsJson(const std::vector<NamedApplication>& applications);

// CSV (RFC 4180: CRLF line ends, a field quoted when it holds a comma, a
// quote or a line end), in UTF-8: the header row names
// the JSON keys in their order, then "unanswered"; each application's row has
// its names and answers as the JSON has them, an empty field where the JSON
// has null, and in the last field the keys of the answers never answered,
// separated by blanks, which tells them from answers left empty.
std::string CsvHeader();
std::string ApplicationAsCsv(const NamedApplication& application);
// The keys of the answers the application leaves unanswered, in the forms' order.
std::vector<std::string> UnansweredKeys(const AppRecord& record);

// Reads every file (an application, or a ZIP or ARJ archive of them; arj is
// looked for along searchPath, once), prints each application to out as soon
// as it is read and one line per file or member that could not be read to err,
// both in the profile's glyphs (JSON and CSV in UTF-8). Writes no file. The
// JSON array is closed also when a signal ends the reader. Returns 0 when
// everything was printed, 1 when anything could not be read (or printed), 2
// when no file was named.
int PrintApplications(const std::vector<std::string>& files, PrintFormat format, std::FILE* out, std::FILE* err,
                      const std::optional<std::string>& searchPath, const OutputProfile& profile);
// The same with this process's PATH, in the glyphs the screens would use in
// its environment (the locale's character set).
int PrintApplications(const std::vector<std::string>& files, PrintFormat format, std::FILE* out, std::FILE* err);

// The reader's own environment: its PATH and the glyphs of its locale.
struct ReaderEnvironment {
    std::optional<std::string> searchPath;
    OutputProfile profile;
};
ReaderEnvironment ProcessReaderEnvironment();

}  // namespace tv
