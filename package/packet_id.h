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
    NotAscii,    // a CP437 character above 127, which a name may not carry to DOS as it is
    Option,      // begins with "-", which an archiver reads as an option
    FileList,    // begins with "@" (PKZIP) or "!" (ARJ): a list of files to an archiver
    DeviceName,  // the name of a DOS device (CON, NUL, COM1, CLOCK$ ...)
};

struct PacketIdCheck {
    PacketIdProblem problem = PacketIdProblem::None;
    char character = 0;  // Character, NotAscii, Option, FileList: the character at fault
    bool Usable() const { return problem == PacketIdProblem::None; }
};

// Whether the id may name the application file and its archive, and if not,
// why. A usable id is 1 to 8 letters, digits and the punctuation a DOS file
// name may hold, so it also holds no blank, path, redirection or the
// archivers' wildcards ("ARJ m [AB].ARJ [AB].APP" would move A.APP and B.APP
// of the folder into the archive).
PacketIdCheck CheckPacketId(std::string_view id);
// The name of the id's file with this extension (".APP", ".ZIP", ".ARJ") in
// the working folder: the id's DOS form, its letters in capitals, so the
// application file and its archive are named alike however the id was
// written; but an entry of that name in another case keeps its own name (DOS
// matches names without regard to case: it is that file).
std::string FileNameOf(std::string_view id, std::string_view extension);
// The application file the id names.
inline std::string AppFileNameOf(std::string_view id) { return FileNameOf(id, ".APP"); }

}  // namespace tv
