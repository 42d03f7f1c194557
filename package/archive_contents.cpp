// Reading the directory of a ZIP archive (its central directory, found through
// the end record) or of an ARJ archive (the chain of headers in front of each
// entry's packed bytes).
#include "package/archive_contents.h"

#include <array>

#include "platform/charset/ascii_case.h"
#include "platform/os/input_file.h"

namespace tv {

namespace {

// No archive this program makes comes near this; a bigger file is not read.
constexpr std::size_t kLargestArchive = 64u * 1024 * 1024;

std::uint32_t Little(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The end-of-central-directory record: signature, then at +10 the number of
// entries, +12 the directory's size, +16 its offset. It stands in the last
// 22 bytes, or before a comment of at most 64 KB.
constexpr std::string_view kZipEnd = "PK\x05\x06";
constexpr std::string_view kZipCentral = "PK\x01\x02";
constexpr std::size_t kZipEndSize = 22;
constexpr std::size_t kZipCentralSize = 46;

std::optional<std::vector<ArchiveEntry>> ZipEntries(std::string_view bytes) {
    if (bytes.size() < kZipEndSize) return std::nullopt;
    const std::size_t searchFrom = bytes.size() - kZipEndSize;
    const std::size_t end = bytes.rfind(kZipEnd, searchFrom);
    if (end == std::string_view::npos || searchFrom - end > 0xFFFF) return std::nullopt;
    const std::uint32_t count = Little(bytes, end + 10, 2);
    std::size_t at = Little(bytes, end + 16, 4);
    std::vector<ArchiveEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + kZipCentralSize > end || bytes.substr(at, 4) != kZipCentral) return std::nullopt;
        const std::size_t nameLength = Little(bytes, at + 28, 2);
        const std::size_t extraLength = Little(bytes, at + 30, 2);
        const std::size_t commentLength = Little(bytes, at + 32, 2);
        if (at + kZipCentralSize + nameLength > end) return std::nullopt;
        entries.push_back({std::string(bytes.substr(at + kZipCentralSize, nameLength)), Little(bytes, at + 24, 4),
                           Little(bytes, at + 16, 4)});
        at += kZipCentralSize + nameLength + extraLength + commentLength;
    }
    return entries;
}

// Each ARJ header: 0x60 0xEA, the basic header's size (0 ends the archive), the
// basic header, its CRC, then extended headers (each a size, data and a CRC)
// up to a size of 0. The first header describes the archive itself; every
// later one an entry, whose packed bytes follow it. In an entry's basic header
// the byte at 0 gives the size of its fixed part (the name follows it, ended by
// NUL), +12 the packed size, +16 the original size, +20 the original's CRC.
constexpr std::string_view kArjMark = "\x60\xEA";
constexpr std::size_t kArjFixedMin = 24;

std::optional<std::vector<ArchiveEntry>> ArjEntries(std::string_view bytes) {
    std::vector<ArchiveEntry> entries;
    std::size_t at = 0;
    for (bool archiveHeader = true;; archiveHeader = false) {
        if (at + 4 > bytes.size() || bytes.substr(at, 2) != kArjMark) return std::nullopt;
        const std::size_t basicSize = Little(bytes, at + 2, 2);
        if (basicSize == 0) return archiveHeader ? std::nullopt : std::optional(entries);
        const std::size_t basic = at + 4;
        if (basic + basicSize + 4 > bytes.size() || basicSize < kArjFixedMin) return std::nullopt;
        const std::string_view header = bytes.substr(basic, basicSize);
        at = basic + basicSize + 4;
        for (;;) {
            if (at + 2 > bytes.size()) return std::nullopt;
            const std::size_t extendedSize = Little(bytes, at, 2);
            at += 2;
            if (extendedSize == 0) break;
            at += extendedSize + 4;
        }
        if (archiveHeader) continue;
        const std::size_t fixed = static_cast<unsigned char>(header[0]);
        if (fixed < kArjFixedMin || fixed >= header.size()) return std::nullopt;
        const std::string_view rest = header.substr(fixed);
        entries.push_back({std::string(rest.substr(0, rest.find('\0'))), Little(header, 16, 4), Little(header, 20, 4)});
        at += Little(header, 12, 4);
    }
}

std::string_view LeafOf(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::optional<std::vector<ArchiveEntry>> ArchiveEntries(ArchiveFormat format, std::string_view bytes) {
    return format == ArchiveFormat::Zip ? ZipEntries(bytes) : ArjEntries(bytes);
}

std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool ArchiveHolds(ArchiveFormat format, const std::string& hostPath, std::string_view dosName,
                  std::string_view contents) {
    const InputFile::Contents archive = ReadInputFile(hostPath, kLargestArchive);
    if (!archive.problem.empty()) return false;
    const auto entries = ArchiveEntries(format, archive.bytes);
    if (!entries) return false;
    const std::uint32_t crc = Crc32(contents);
    for (const ArchiveEntry& e : *entries)
        if (EqualsIgnoringCase(LeafOf(e.name), dosName) && e.size == contents.size() && e.crc == crc) return true;
    return false;
}

}  // namespace tv
