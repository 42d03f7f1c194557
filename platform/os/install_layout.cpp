// The program's own files, relative to its executable's folder (the relative
// paths come from the build, worked out from the install folders it was
// configured with), or to the configured bin folder when that folder cannot be
// read.
#include "platform/os/install_layout.h"

#include <filesystem>
#include <system_error>

#ifndef TANVERON_HELPERS_FROM_PROGRAM
#error "TANVERON_HELPERS_FROM_PROGRAM (the helper folder relative to the program's) must be defined by the build"
#endif
#ifndef TANVERON_CONFIGURED_PROGRAM_FOLDER
#error "TANVERON_CONFIGURED_PROGRAM_FOLDER (the bin folder of the install prefix) must be defined by the build"
#endif
#ifndef TANVERON_PACKET_FROM_PROGRAM
#error "TANVERON_PACKET_FROM_PROGRAM (the packet folder relative to the program's) must be defined by the build"
#endif

namespace tv {

namespace {

std::string Beside(std::string_view programFolder, std::string_view relative) {
    if (programFolder.empty()) return {};
    return (std::filesystem::path(programFolder) / relative).lexically_normal().string();
}

}  // namespace

std::string ConfiguredProgramFolder() { return TANVERON_CONFIGURED_PROGRAM_FOLDER; }

ProgramPlace ProgramPlaceFrom(const std::string& selfLink) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink(selfLink, error);
    if (error || !self.is_absolute()) return {ConfiguredProgramFolder(), true};
    return {self.parent_path().string(), false};
}

ProgramPlace RunningProgramPlace() { return ProgramPlaceFrom("/proc/self/exe"); }

std::string RunningProgramFolder() { return RunningProgramPlace().folder; }

std::string HelperFolder(std::string_view programFolder) {
    return Beside(programFolder, TANVERON_HELPERS_FROM_PROGRAM);
}

std::string InstalledPacketFolder(std::string_view programFolder) {
    return Beside(programFolder, TANVERON_PACKET_FROM_PROGRAM);
}

}  // namespace tv
