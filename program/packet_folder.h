// Where the network's documents are found: the working folder first, then the
// installed packet folder (TANVERON_PACKET when set, otherwise the sample
// packet installed with the program, found from the program's own place).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "dos/text_file.h"
#include "platform/os/environment.h"

namespace tv {

// The installed packet folder as a host path; empty when there is none (an
// environment that does not know the program's folder).
std::string PacketFolder(const Environment& env);

// The host path of the document in the installed packet folder (its name
// matched without regard to case); nothing when it is not there.
std::optional<std::string> InstalledDocument(const Environment& env, std::string_view dosName);

// Opens the document for reading, from the working folder or else from the
// installed packet folder; false when neither has it. One that is there but
// cannot be opened leaves the file closed, so that it reads as nothing.
bool OpenDocument(const Environment& env, TextFile& file, std::string_view dosName);

}  // namespace tv
