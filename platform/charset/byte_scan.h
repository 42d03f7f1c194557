// Looking through text for the few bytes a text service acts on, sixteen bytes
// at a time in the vector registers GCC and Clang give a vector type (SSE2 on
// x86-64, NEON on ARM, plain words elsewhere): lines of text are looked at
// once each as they are printed, so this is on the program's busiest path.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tv {

namespace byte_scan {

using Block = unsigned char __attribute__((vector_size(16)));

// True when one of the sixteen bytes from `bytes` on is below `Below` or one
// of the marks.
template <unsigned char Below, char... Marks>
bool BlockHasAny(const char* bytes) {
    Block x;
    std::memcpy(&x, bytes, sizeof x);
    auto hits = x < Below;
    ((hits |= x == static_cast<unsigned char>(Marks)), ...);
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

template <unsigned char Below, char... Marks>
bool IsAny(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < Below || ((b == static_cast<unsigned char>(Marks)) || ...);
}

// True when one of the sixteen bytes from `bytes` on is outside printable
// ASCII (0x20-0x7E).
inline bool BlockLeavesPrintableAscii(const char* bytes) {
    Block x;
    std::memcpy(&x, bytes, sizeof x);
    const auto hits = (x < 0x20) | (x > 0x7E);
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace byte_scan

// The length of the front of the text in which no byte is below `Below` or
// one of the marks: LengthWithout<1, '%'>(text) is where the first NUL or
// percent sign stands, or the text's length.
template <unsigned char Below, char... Marks>
std::size_t LengthWithout(std::string_view text) {
    constexpr std::size_t kBlock = sizeof(byte_scan::Block);
    const std::size_t size = text.size();
    std::size_t n = 0;
    if (size >= kBlock) {
        while (n + kBlock <= size && !byte_scan::BlockHasAny<Below, Marks...>(text.data() + n)) n += kBlock;
        // The last bytes as one block that overlaps the one before.
        if (n + kBlock > size && !byte_scan::BlockHasAny<Below, Marks...>(text.data() + size - kBlock)) return size;
    }
    while (n < size && !byte_scan::IsAny<Below, Marks...>(text[n])) ++n;
    return n;
}

// The length of the front of the text that is printable ASCII (0x20-0x7E).
inline std::size_t PrintableAsciiLength(std::string_view text) {
    constexpr std::size_t kBlock = sizeof(byte_scan::Block);
    const std::size_t size = text.size();
    std::size_t n = 0;
    while (n + kBlock <= size && !byte_scan::BlockLeavesPrintableAscii(text.data() + n)) n += kBlock;
    while (n < size && static_cast<unsigned char>(text[n]) >= 0x20 && static_cast<unsigned char>(text[n]) <= 0x7E) ++n;
    return n;
}

}  // namespace tv
