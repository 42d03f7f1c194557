// Only entries of the program's own shape are looked at (a hidden name of a
// file it writes, six letters or digits after it), only regular files and
// folders, never a link, and a folder only as deep as the program makes it.
#include "package/killed_run.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/charset/ascii_case.h"
#include "platform/os/host_files.h"
#include "platform/os/leftovers.h"
#include "record/config_file.h"

namespace tv {

namespace {

// The files the program writes aside and renames: TANVERON.CFG and
// TANVERON.SAV (in any case, as they are looked up), an application file; an
// archive is made in a folder of that shape.
bool IsOwnFile(const std::string& leaf) {
    return EqualsIgnoringCase(leaf, kConfigName) || EqualsIgnoringCase(leaf, kInterruptedName) ||
           EndsWithIgnoringCase(leaf, ".APP");
}

bool IsOwnFolder(const std::string& leaf) {
    return EndsWithIgnoringCase(leaf, ".ZIP") || EndsWithIgnoringCase(leaf, ".ARJ");
}

// Answers whose keeping was cut short after they were written whole: put in
// place as TANVERON.SAV when there is none, for the next start to offer.
bool AdoptKeptAnswers(const TemporaryEntry& entry) {
    if (entry.folder || !EqualsIgnoringCase(entry.leaf, kInterruptedName) || FindHostName(kInterruptedName))
        return false;
    AppRecord record;
    LoadDefaults(record);
    if (!ReadKeptAnswers(record, entry.name.c_str())) return false;
    return std::rename(entry.name.c_str(), HostNameForNew(kInterruptedName).c_str()) == 0;
}

}  // namespace

void CleanUpAfterAKilledRun() {
    for (const TemporaryEntry& entry : TemporariesInFolder()) {
        if (entry.folder ? !IsOwnFolder(entry.leaf) : !IsOwnFile(entry.leaf)) continue;
        if (!AdoptKeptAnswers(entry)) RemoveTemporary(entry);
    }
}

}  // namespace tv
