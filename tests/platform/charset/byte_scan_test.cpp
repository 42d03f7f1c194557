// The byte scan against a byte-by-byte look: every length from empty to a few
// blocks, each byte looked for at every place, among bytes that only look near
// it (one above the limit, one off a mark, high bytes).
#include "platform/charset/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

std::size_t Slowly(const std::string& text) {
    std::size_t n = 0;
    while (n < text.size() && static_cast<unsigned char>(text[n]) >= 14 && text[n] != '<' && text[n] != '~') ++n;
    return n;
}

TEST(ByteScan, FindsTheFirstByteOfTheSetWhereverItStands) {
    const std::string fillers[] = {"a", std::string(1, 14), "=", "}", "\xff", "\x80"};
    const char found[] = {'\0', '\x0d', '<', '~'};
    for (std::size_t length = 0; length <= 50; ++length) {
        for (const std::string& filler : fillers) {
            std::string text;
            while (text.size() < length) text += filler;
            text.resize(length);
            EXPECT_EQ((LengthWithout<14, '<', '~'>(text)), length) << "none in " << length << " bytes";
            for (std::size_t at = 0; at < length; ++at) {
                for (char c : found) {
                    std::string with = text;
                    with[at] = c;
                    if (at + 3 < length) with[at + 3] = '<';  // a later one does not count
                    EXPECT_EQ((LengthWithout<14, '<', '~'>(with)), Slowly(with))
                        << "byte " << static_cast<int>(c) << " at " << at << " of " << length;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tv
