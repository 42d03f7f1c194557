// The checks in the order a SysOp is best told of them: an id never given,
// one too long to be a DOS name at all, then the character that cannot stand
// in it, then what an archiver or DOS would make of a name that can.
#include "package/packet_id.h"

#include <array>

#include "platform/charset/ascii_case.h"
#include "platform/charset/cp437.h"
#include "platform/os/host_files.h"
#include "record/app_record.h"

namespace tv {

namespace {

constexpr std::size_t kBaseNameMax = 8;

// The devices of DOS: a file cannot have one of these names, whatever its
// extension.
constexpr std::array<std::string_view, 12> kDeviceNames = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                                           "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

bool IsNameCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_{}~`").find(c) != std::string_view::npos;
}

bool IsUnanswered(std::string_view id) {
    if (id.find_first_not_of(' ') == std::string_view::npos) return true;
    AppRecord defaults;
    LoadDefaults(defaults);
    return id == defaults.qwkId;
}

}  // namespace

PacketIdCheck CheckPacketId(std::string_view id) {
    if (IsUnanswered(id)) return {PacketIdProblem::NoAnswer};
    if (id.size() > kBaseNameMax) return {PacketIdProblem::TooLong};
    for (char c : id) {
        // On this host a file name holds such a character in UTF-8, and ARJ
        // keeps a name's bytes as they are: unpacked under DOS, the file may
        // be named with other characters.
        if (static_cast<unsigned char>(c) > 0x7F) return {PacketIdProblem::NotAscii, c};
        if (!IsNameCharacter(c)) return {PacketIdProblem::Character, c};
    }
    if (id.front() == '-') return {PacketIdProblem::Option, id.front()};
    if (id.front() == '@' || id.front() == '!') return {PacketIdProblem::FileList, id.front()};
    for (std::string_view device : kDeviceNames)
        if (EqualsIgnoringCase(id, device)) return {PacketIdProblem::DeviceName};
    return {};
}

std::string FileNameOf(std::string_view id, std::string_view extension) {
    const std::string upper = AsciiUpper(std::string(id) + std::string(extension));
    if (const auto existing = FindHostName(upper)) return Utf8ToCp437(*existing);
    return upper;
}

}  // namespace tv
