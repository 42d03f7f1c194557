// The installed packet folder, where a document missing from the working
// folder is read from.
#include "program/packet_folder.h"

#include "platform/charset/cp437.h"
#include "platform/os/host_files.h"
#include "platform/os/install_layout.h"

namespace tv {

std::string PacketFolder(const Environment& env) {
    if (const auto folder = env.Get("TANVERON_PACKET"); folder && !folder->empty()) return *folder;
    return InstalledPacketFolder(env.programFolder);
}

std::optional<std::string> InstalledDocument(const Environment& env, std::string_view dosName) {
    const std::string folder = PacketFolder(env);
    if (folder.empty()) return std::nullopt;
    const std::vector<std::string> entries = EntriesNamed(folder, Cp437NameToUtf8(dosName));
    for (const std::string& entry : entries) {
        std::string path = folder.back() == '/' ? folder + entry : folder + "/" + entry;
        if (IsRegularFile(path)) return path;
    }
    return std::nullopt;
}

bool OpenDocument(const Environment& env, TextFile& file, std::string_view dosName) {
    if (FileExists(dosName)) {
        OpenTextFile(file, dosName, TextFile::Mode::Read);
        return true;
    }
    const std::optional<std::string> installed = InstalledDocument(env, dosName);
    if (!installed) return false;
    OpenHostTextFile(file, *installed);
    return true;
}

}  // namespace tv
