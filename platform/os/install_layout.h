// Where the program's own files are: its helper programs (the pkzip stand-in,
// the application reader) and the sample information packet, found from the
// folder its executable is in. The installed tree keeps them in libexec/tanveron/
// and share/tanveron/packet/ beside bin/, so a tree installed under any prefix,
// or moved elsewhere whole, works; the build tree holds the same layout around
// its program. Where the system cannot tell the program's folder (no /proc, as
// in some build chroots and sandboxes), the bin folder the build was configured
// for stands in for it.
#pragma once
#include <string>
#include <string_view>

namespace tv {

// The folder the program's own files are found from.
struct ProgramPlace {
    std::string folder;
    // The bin folder the build was configured for, standing in for the
    // program's own folder, which could not be read.
    bool configured = false;
};

// The place told by selfLink, a link to the running executable: the real
// folder of the file it names, else (no such link, or one that names no
// absolute path) the configured bin folder.
ProgramPlace ProgramPlaceFrom(const std::string& selfLink);

// The running program's place, from the system's link to its executable.
ProgramPlace RunningProgramPlace();

// The bin folder the build was configured for (that of the install prefix).
std::string ConfiguredProgramFolder();

// The folder of RunningProgramPlace(); never empty.
std::string RunningProgramFolder();

// The folder of the helper programs that come with the program whose
// executable is in programFolder; empty when programFolder is.
std::string HelperFolder(std::string_view programFolder);

// The folder of the sample information packet installed with that program;
// empty when programFolder is.
std::string InstalledPacketFolder(std::string_view programFolder);

}  // namespace tv
