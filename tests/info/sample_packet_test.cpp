// The sample information packet shipped in examples/packet: DOS text files the
// pager shows whole, with no line cut, no stray expansion and no unknown tag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_app.h"
#include "text/expand_text.h"

namespace tv {
namespace {

const std::filesystem::path kPacket = TANVERON_PACKET_DIR;

// Binary mode keeps the CR bytes that SplitCrLf checks. A file that cannot be opened gives an
// empty string, not an error, so it is the minimum line count that catches a missing file.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines of a CR LF file; false when any line end is not CR LF.
bool SplitCrLf(const std::string& bytes, std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t cr = bytes.find('\r', start);
        const std::size_t lf = bytes.find('\n', start);
        // Testing cr first matters: npos + 1 wraps to 0 and would match an LF at the start of the
        // file. With "a\r\nb" the first pass finds cr 1 and lf 2 and moves start to 3; the second
        // finds no CR and fails, so an unfinished last line is refused too.
        if (cr == std::string::npos || lf != cr + 1) return false;
        lines.push_back(bytes.substr(start, cr - start));
        start = cr + 2;
    }
    return true;
}

TEST(SamplePacket, FilesShowWholeInThePager) {
    struct Case {
        const char* name;
        std::size_t minLines;
    } cases[] = {
        {"HISTORY.TVR", 50},  // several pages, so the More prompt shows
        {"NETRULES.TVR", 23},
        {"HUB&NODE.TVR", 23},
        {"CONFLIST.TVR", 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = ReadBytes(kPacket / c.name);
        std::vector<std::string> lines;
        ASSERT_TRUE(SplitCrLf(bytes, lines)) << "every line ends with CR LF";
        EXPECT_GE(lines.size(), c.minLines);

        test::TestApp t;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
            // Tags count towards the 79, as the pager cuts a line before its tags act.
            EXPECT_LE(line.size(), 79u);
            EXPECT_EQ(ExpandText(line, t.env), line) << "nothing in it expands";
            for (char ch : line) {
                // Where char is signed, 0xDA would be -38 and miss both ranges without this cast.
                const auto b = static_cast<std::uint8_t>(ch);
                EXPECT_TRUE((b >= 0x20 && b < 0x7F) || (b >= 0xB0 && b <= 0xDF))
                    << "printable ASCII or a CP437 line character, not " << static_cast<int>(b);
            }
            // Clearing first leaves row 1 with this line alone, so a '<' found there cannot come
            // from an earlier one.
            t.ui.screen.ClearScreen(test::Pc(7, 0));
            t.ui.screen.PrintText(line);
            EXPECT_EQ(t.Row(1).find('<'), std::string::npos) << "every tag is one the screen knows";
        }
    }
}

TEST(SamplePacket, NodeListingIsATableOfLineCharacters) {
    const std::string bytes = ReadBytes(kPacket / "HUB&NODE.TVR");
    // Each byte must occur somewhere in the file; their arrangement is not checked.
    for (const char* ch : {"\xDA", "\xC4", "\xC2", "\xBF", "\xB3", "\xC3", "\xC5", "\xB4", "\xC0", "\xC1", "\xD9"})
        EXPECT_NE(bytes.find(ch), std::string::npos) << static_cast<int>(static_cast<std::uint8_t>(*ch));
    EXPECT_NE(bytes.find("Lanternfield"), std::string::npos);
    EXPECT_NE(bytes.find("RB Tolvane"), std::string::npos);
}

}  // namespace
}  // namespace tv
