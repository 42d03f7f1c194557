// The configuration file TANVERON.CFG: a box of eleven header lines, one line
// per field of the record, a closing line of asterisks. Reading and writing
// report how it went; the screens decide what the operator sees. The same
// reader reads an application received as bytes in memory.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "record/app_record.h"
#include "record/field_table.h"

namespace tv {

// The name the file is looked up by (without regard to case) and created with.
inline constexpr const char* kConfigName = "Tanveron.CFG";
// The answers of a run ended by a hang-up or a termination request, in the
// same format, until the next start offers them back.
inline constexpr const char* kInterruptedName = "Tanveron.SAV";

// The file's layout: the header box, the field lines (their lines are in the
// field table), the closing line; the box and the closing line are this wide.
// A file of an earlier version holds fewer field lines (kOlderFileFields in
// record/field_table.h), its closing line right after them.
inline constexpr int kConfigHeaderLines = 11;
inline constexpr int kConfigLines = kConfigHeaderLines + static_cast<int>(kRecordFields) + 1;
inline constexpr std::size_t kConfigBoxWidth = 78;

// The header box and the closing line as the program writes them.
const std::array<std::string, kConfigHeaderLines>& ConfigHeader();
const std::string& ConfigClosingLine();

enum class ConfigRead {
    Missing,     // no such file: the record is left as it was
    Read,        // the fields were read (as much of them as the file holds)
    Unreadable,  // the file exists but could not be opened
};

// How the lines read compare with the shape of the file the program writes.
// Only the shape is looked at, not the header's text, so a file whose header
// was retouched still has it.
enum class ConfigShape {
    AsWritten,      // the box of asterisks, the field lines and the closing line
    TooShort,       // fewer lines than the file has
    NoBoxTop,       // the first or the last line of the box is not all asterisks
    BrokenBox,      // a line between them is not framed by asterisks
    NoClosingLine,  // the line after the fields is not all asterisks
};

struct ConfigBytesRead {
    ConfigShape shape;
    int lines;  // how many of the file's lines the bytes hold
};

// The field lines into the record's fields; the header and the closing line are
// read past unexamined and nothing after the closing line is read, nor past
// the first 16 MiB of the file, far more than any application holds. A
// symbolic link of that name is read through, as it is written.
ConfigRead ReadConfig(AppRecord& record, const char* name = kConfigName);
// Reads bytes in memory into the record exactly as ReadConfig reads a file of
// those bytes, and says how far they have the shape of the file.
ConfigBytesRead ReadConfigBytes(std::string_view bytes, AppRecord& record);
// Writes the whole file; false when it could not be written, in which case the
// old file is left as it was. A symbolic link of that name stays, and the file
// it points to is replaced: where the file lies is the user's choice.
bool WriteConfig(const AppRecord& record, const char* name = kConfigName);

// The answers an interrupted run kept, read as ReadConfig reads: true (the
// record holding them) only when TANVERON.SAV is a regular file in the folder
// itself, not a link, with the shape of the file WriteConfig writes (the name
// may be given: the file a keeping cut short left under its temporary name).
bool ReadKeptAnswers(AppRecord& record, const char* name = kInterruptedName);
// Writes TANVERON.SAV as a new regular file in the folder itself, put in place
// of the entry of that name: a link is replaced, its target never opened;
// false (nothing written) when the entry is neither a file nor a link.
bool WriteKeptAnswers(const AppRecord& record);

// True when the answers differ from the ones TANVERON.CFG holds (or would
// hold as defaults when there is none).
bool DifferFromSaved(const AppRecord& record);

// After a hang-up or a termination request: keeps answers that differ from
// TANVERON.CFG's in TANVERON.SAV for the next start.
void KeepInterruptedAnswers(const AppRecord& record);

}  // namespace tv
