// The coordinator's reader: applications received from the network's members
// (.APP and .CFG files, and the .ZIP and .ARJ archives holding them) printed
// as the answers under the labels the forms show, or as JSON for a member list.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/charset/glyphs.h"
#include "record/app_record.h"

namespace tv {

// One application read, with where it was read from.
struct NamedApplication {
    std::string file;                   // the file named, UTF-8: the application, or the archive holding it
    std::optional<std::string> member;  // the member of that archive, UTF-8; none for a file of its own
    AppRecord record;
};

// The answers as text: the name (FILE, or ARCHIVE:MEMBER), then one line per
// answer, the form's label and the value, a mask shown as "(not answered)"; a
// blank line between applications. Names and answers are shown in the
// profile's glyphs, never a byte the terminal would act on (printed_text.h).
std::string ApplicationsAsText(const std::vector<NamedApplication>& applications, const OutputProfile& profile = {});
// A JSON array with one object per application: "file" (the application's
// file, null for a member of an archive), "archive" and "member" (null for an
// application file of its own), then the answers under their JSON keys in the
// forms' order, a mask as null.
std::string ApplicationsAsJson(const std::vector<NamedApplication>& applications);

// Reads every file (an application, or a ZIP or ARJ archive of them; arj is
// looked for along searchPath), prints what could be read to out and one line
// per file or member that could not be read to err, both in the profile's
// glyphs. Writes no file. Returns 0 when everything was printed, 1 when
// anything could not be read (or printed), 2 when no file was named.
int PrintApplications(const std::vector<std::string>& files, bool json, std::FILE* out, std::FILE* err,
                      const std::optional<std::string>& searchPath, const OutputProfile& profile);
// The same with this process's PATH, in the glyphs the screens would use in
// its environment (the locale's character set).
int PrintApplications(const std::vector<std::string>& files, bool json, std::FILE* out, std::FILE* err);

}  // namespace tv
