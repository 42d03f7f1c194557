// The QWK packet id as the base name of the application file and its archive:
// what keeps an id from being one, for the save to refuse it and to say why.
#pragma once
#include <string>
#include <string_view>

namespace tv {

enum class PacketIdProblem {
    None,
    NoAnswer,    // empty, blanks only, or the mask of a field never answered
    TooLong,     // more than the 8 characters of a DOS base name
    Character,   // a character a DOS file name cannot hold
    Option,      // begins with "-", which an archiver reads as an option
    FileList,    // begins with "@" (PKZIP) or "!" (ARJ): a list of files to an archiver
    DeviceName,  // the name of a DOS device (CON, NUL, COM1, CLOCK$ ...)
};

struct PacketIdCheck {
    PacketIdProblem problem = PacketIdProblem::None;
    char character = 0;  // Character, Option, FileList: the character at fault
    bool Usable() const { return problem == PacketIdProblem::None; }
};

// Whether the id may name the application file and its archive, and if not,
// why. A usable id is 1 to 8 letters, digits and the punctuation a DOS file
// name may hold, so it also holds no blank, path, redirection or the
// archivers' wildcards ("ARJ m [AB].ARJ [AB].APP" would move A.APP and B.APP
// of the folder into the archive).
PacketIdCheck CheckPacketId(std::string_view id);
// The application file the id names: the id with ".APP".
inline std::string AppFileNameOf(std::string_view id) { return std::string(id) + ".APP"; }

}  // namespace tv
