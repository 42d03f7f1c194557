// The configuration file TANVERON.CFG: a box of eleven header lines, one line
// per field of the record, a closing line of asterisks. Reading and writing
// report how it went; the screens decide what the operator sees.
#pragma once
#include "platform/environment.h"
#include "record/app_record.h"

namespace tv {

// The name the file is looked up by (without regard to case) and created with.
inline constexpr const char* kConfigName = "Tanveron.CFG";
// The answers of a run ended by a hang-up or a termination request, in the
// same format, until the next start offers them back.
inline constexpr const char* kInterruptedName = "Tanveron.SAV";

enum class ConfigRead {
    Missing,     // no such file: the record is left as it was
    Read,        // the fields were read (as much of them as the file holds)
    Unreadable,  // the file exists but could not be opened
};

// Lines 12 to 30 of the file into the record's fields. Only the first 16 MiB
// of the file are read, far more than any application holds. A
// symbolic link of that name is read through, as it is written.
ConfigRead ReadConfig(const Environment& env, AppRecord& record, const char* name = kConfigName);
// Writes the whole file; false when it could not be written, in which case the
// old file is left as it was. A symbolic link of that name stays, and the file
// it points to is replaced: where the file lies is the user's choice.
bool WriteConfig(const Environment& env, const AppRecord& record, const char* name = kConfigName);

// The answers an interrupted run kept, read as ReadConfig reads: true (the
// record holding them) only when TANVERON.SAV is a regular file in the folder
// itself, not a link, and begins with the header WriteConfig writes.
bool ReadKeptAnswers(const Environment& env, AppRecord& record);
// Writes TANVERON.SAV as a new regular file in the folder itself, put in place
// of the entry of that name: a link is replaced, its target never opened;
// false (nothing written) when the entry is neither a file nor a link.
bool WriteKeptAnswers(const Environment& env, const AppRecord& record);

// True when the answers differ from the ones TANVERON.CFG holds (or would
// hold as defaults when there is none).
bool DifferFromSaved(const Environment& env, const AppRecord& record);

}  // namespace tv
