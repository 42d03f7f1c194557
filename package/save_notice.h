// The words of the save, whatever front end shows them: the notice while
// TANVERON.CFG is written, the error when it cannot be, and the lines of the
// box that says what the save made and which file to forward.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "package/application_files.h"

namespace tv {

inline constexpr const char* kWritingNotice = "Writing TANVERON.CFG";
inline constexpr const char* kWriteError = "Error writing TANVERON.CFG";
// The box's last line, one empty line below its notice.
inline constexpr const char* kSaveBoxClosing = "        Press any key to continue.";

// A piece of a line of the box: fixed text; a name (a file name or the packet
// id), shown exactly as it is; or a character of the id, shown as its glyph
// whatever it is (a tab, a line end or another control included).
struct NoticePiece {
    enum class Kind { Fixed, Name, Glyph };
    NoticePiece(const char* fixed) : text(fixed) {}  // NOLINT(google-explicit-constructor): pieces read as text
    NoticePiece(std::string_view t, Kind k) : text(t), kind(k) {}
    std::string_view text;
    Kind kind = Kind::Fixed;
};
using NoticeLine = std::vector<NoticePiece>;

// The box's notice of what the save made: five lines, for its rows one below
// the other (none when TANVERON.CFG could not be written). The pieces show
// parts of the outcome and of the id, which must outlive them.
std::vector<NoticeLine> SaveNotice(const SaveOutcome& outcome, const std::string& id);

// Why the packet id names no file and where to change it: the notice's last
// three lines when the save refuses the id (none for a usable one). The
// pieces show parts of the check and of the id.
std::vector<NoticeLine> PacketIdProblemNotice(const PacketIdCheck& check, const std::string& id);

// The same as one sentence, the lines joined by blanks (CP437; empty for a
// usable id): what a front end without the box says of the id.
std::string PacketIdProblemSentence(const PacketIdCheck& check, const std::string& id);
// Why the archive was not made, as the system said it (host text, for a line
// of its own after the notice); empty when it said nothing.
std::string PackProblemLine(const SaveOutcome& outcome);

// The line's text as it stands: every piece's bytes, one after the other.
std::string TextOf(const NoticeLine& line);

}  // namespace tv
