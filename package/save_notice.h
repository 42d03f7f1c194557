// The words that close a save: what was made and which file to forward, or
// why there is none. The screens set them in the confirmation box, row by
// row; a front end without a screen prints them as lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "package/application_files.h"

namespace tv {

// A piece of a line: fixed text; a name (a file name or the packet id), shown
// exactly as it is; or a character of the id, shown as its glyph whatever it
// is (a tab, a line end or another control included).
struct NoticePiece {
    enum class Kind { Fixed, Name, Glyph };
    NoticePiece(const char* fixed) : text(fixed) {}  // NOLINT(google-explicit-constructor): pieces read as text
    NoticePiece(std::string_view t, Kind k) : text(t), kind(k) {}
    std::string_view text;
    Kind kind = Kind::Fixed;
};

// One line of the notice, on its row of the box.
struct NoticeLine {
    int row;
    std::vector<NoticePiece> pieces;
};

// What the save says when TANVERON.CFG cannot be written.
inline constexpr std::string_view kConfigWriteError = "Error writing TANVERON.CFG";

// What the save made, rows 7 to 11; nothing when TANVERON.CFG could not be
// written (the save says so on its own). The pieces look into the outcome and
// the id, which must outlive them.
std::vector<NoticeLine> SaveNotice(const SaveOutcome& outcome, const std::string& id);
// Why the packet id names no file and where to change it, rows 9 to 11. The
// pieces look into the check and the id.
std::vector<NoticeLine> PacketIdProblemNotice(const PacketIdCheck& check, const std::string& id);

}  // namespace tv
