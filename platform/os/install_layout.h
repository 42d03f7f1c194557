// Where the program's own files are: its helper programs (the pkzip stand-in,
// the application reader) and the sample information packet, found from the
// folder its executable is in. The installed tree keeps them in libexec/tanveron/
// and share/tanveron/packet/ beside bin/, so a tree installed under any prefix,
// or moved elsewhere whole, works; the build tree holds the same layout around
// its program.
#pragma once
#include <string>
#include <string_view>

namespace tv {

// The real folder of the running program's executable (links resolved); empty
// when the system cannot tell it.
std::string RunningProgramFolder();

// The folder of the helper programs that come with the program whose
// executable is in programFolder; empty when programFolder is.
std::string HelperFolder(std::string_view programFolder);

// The folder of the sample information packet installed with that program;
// empty when programFolder is.
std::string InstalledPacketFolder(std::string_view programFolder);

}  // namespace tv
