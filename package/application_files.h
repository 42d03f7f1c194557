// Saving the application without a screen: TANVERON.CFG written from the
// record, copied with COPY to the application file named after the QWK packet
// id, packed by the archiver found, each file checked once it is made, and an
// outcome that says what was made and what each step printed. Whoever shows
// the save (the screens, or a line-mode front end) gives it a SaveFrontEnd.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "dos/command.h"
#include "package/archiver.h"
#include "package/packet_id.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "record/app_record.h"
#include "text/output_sink.h"

namespace tv {

// What one save made. The application file counts as made when it is a
// regular file of this folder holding exactly what TANVERON.CFG holds, and as
// packed when the archiver ended with status 0 and the archive it made holds
// it. The archive is made in a private folder beside it (the one there is
// copied in first, for the archiver to update) and put in place only then, so
// the archive of the folder is always a whole one: the old or the new.
enum class SaveResult {
    ConfigNotWritten,  // TANVERON.CFG could not be written; nothing else was tried
    IdRefused,         // TANVERON.CFG only: the packet id cannot name a file (packetId says why)
    AppFileReadOnly,   // TANVERON.CFG only: the application file is read-only and left as it was
    AppFileNotMade,    // TANVERON.CFG only: the application file could not be made
    Copied,            // the application file, no archiver found: it is the file to forward
    NotPacked,         // the application file; the archive was not made or does not hold it
    Packed,            // the archive, holding the application file
};

// One step of the save: the teletype text it put out (its messages, each
// ended by CR LF, and what its program wrote that was not redirected), and
// how its command ended when it ran one.
struct SaveStep {
    std::string printed;
    std::optional<CommandResult> run;
};

struct SaveOutcome {
    SaveResult result = SaveResult::ConfigNotWritten;
    PacketIdCheck packetId;
    std::string appFileName;           // the id's file with ".APP" (AppFileNameOf)
    std::optional<Archiver> archiver;  // the archiver found, if any
    SaveStep search;                   // looking for the archivers
    SaveStep copy;                     // COPY to the application file
    SaveStep pack;                     // the archiver
    // NotPacked: what the system said kept the archive from being made, when
    // it said something (host text: a path and an error), else empty.
    std::string packProblem;
    bool ConfigWritten() const { return result != SaveResult::ConfigNotWritten; }
    // True when the save made the file to forward: the archive, or the
    // application file when it could not be packed or no archiver was found.
    bool MadeTheFileToForward() const {
        return result == SaveResult::Packed || result == SaveResult::Copied || result == SaveResult::NotPacked;
    }
};

// What the save needs from whoever shows it.
class SaveFrontEnd {
public:
    virtual ~SaveFrontEnd() = default;
    // Where the save's text goes, as it comes: the steps' messages and what
    // the programs write that is not redirected.
    virtual OutputSink& Output() = 0;
    // TANVERON.CFG is on disk; the application file comes next.
    virtual void ConfigWritten() {}
    // How the user ends a program the save started (none: it runs to its end).
    virtual Cancellation Cancel() { return {}; }
    // Runs one of the save's commands (the call given) in whatever state the
    // front end keeps while another program runs.
    virtual CommandResult WhileCommandRuns(const std::function<CommandResult()>& run) { return run(); }
};

// Saves the record in TANVERON.CFG of the working folder and makes the files
// to forward, as far as it can; the outcome says how far that was. The
// commands run as they stand (nothing in them is expanded: the id must reach
// the programs as it is).
SaveOutcome SaveApplicationFiles(const AppRecord& record, const Environment& env, SaveFrontEnd& frontEnd);

}  // namespace tv
