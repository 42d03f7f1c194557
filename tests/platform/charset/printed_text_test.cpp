// Names and answers as the reader prints them: shown in the output's glyphs,
// never a byte a terminal acts on, whatever the text holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/charset/cp437.h"
#include "platform/charset/printed_text.h"

namespace tv {
namespace {

using namespace std::string_literals;

const OutputProfile kUtf8{OutputProfile::Glyphs::Utf8};
const OutputProfile kAscii{OutputProfile::Glyphs::Ascii};
const OutputProfile kCp437{OutputProfile::Glyphs::Cp437, OutputProfile::Colours::Sixteen, true};
const OutputProfile kCp437C1Glyphs{OutputProfile::Glyphs::Cp437, OutputProfile::Colours::Sixteen, false};

TEST(PrintableTextTest, ControlsAndStrayBytesAreShownAsTheScreensShowThem) {
    const struct {
        const char* what;
        std::string text;
        std::string utf8, ascii, cp437;
    } cases[] = {
        {"plain", "RUSTY01.APP", "RUSTY01.APP", "RUSTY01.APP", "RUSTY01.APP"},
        {"escape sequences", "\x1b[2J\x1b]0;x\x07", "\u2190[2J\u2190]0;x\u2022", "<[2J<]0;x*", "<[2J<]0;x*"},
        {"line ends", "A\r\nB", "A\u266a\u25d9B", "A*#B", "A*#B"},
        {"tab, DEL, NUL and ENQ", "\t\x7f\x00\x05"s, "\u25cb\u2302 \u2663", "o^ *", "o^ *"},
        {"a C1 control as ESC and its letter", "a\u009bb\u0085", "a\u2190[b\u2190E", "a<[b<E", "a<[b<E"},
        {"characters CP437 has", "Z\u00fcrich \u2592\u263a", "Z\u00fcrich \u2592\u263a", "Zurich ::",
         "Z"
         "u"
         "rich \xB1\x01"},
        {"characters it has not", "\u65e5\u0142", "\u65e5\u0142", "??", "??"},
        {"bytes that are not UTF-8, an overlong ESC among them", "\xff\xc0\x9b", "\u00a0\u2514\u00a2", " +c",
         "\xff\xc0"
         "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrintableText(c.text, kUtf8), c.utf8);
        EXPECT_EQ(PrintableText(c.text, kAscii), c.ascii);
        EXPECT_EQ(PrintableText(c.text, kCp437), c.cp437);
    }
    // A CP437 terminal that shows 0x80-0x9F as glyphs gets them raw.
    EXPECT_EQ(PrintableText("Z\u00fcrich", kCp437C1Glyphs), "Z\x81rich");
}

// Every byte a terminal could act on: C0, DEL, and C1 (in UTF-8 as U+0080-
// U+009F, in raw CP437 as 0x80-0x9F where the terminal reads them so).
bool ActsOn(const std::string& out, const OutputProfile& profile) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b < 0x20 && !(profile.glyphs == OutputProfile::Glyphs::Cp437 && b != 0x00 && b != 0x05 &&
                          (b < 0x07 || b > 0x0F) && b != 0x18 && b != 0x1A && b != 0x1B))
            return true;
        if (b == 0x7F) return true;
        if (profile.glyphs == OutputProfile::Glyphs::Utf8 && b == 0xC2 && i + 1 < out.size() &&
            static_cast<unsigned char>(out[i + 1]) < 0xA0)
            return true;
        if (profile.glyphs == OutputProfile::Glyphs::Cp437 && profile.actsOnC1 && b >= 0x80 && b <= 0x9F) return true;
        if (profile.glyphs == OutputProfile::Glyphs::Ascii && b >= 0x80) return true;
    }
    return false;
}

TEST(PrintableTextTest, NoTextGivesAByteTheTerminalActsOn) {
    std::vector<std::string> texts;
    for (int b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
    for (char32_t cp = 0x80; cp < 0x800; ++cp) {
        std::string s;
        AppendUtf8(s, cp);
        texts.push_back(s);
    }
    for (const std::string& text : texts)
        for (const OutputProfile& profile : {kUtf8, kAscii, kCp437, kCp437C1Glyphs}) {
            EXPECT_FALSE(ActsOn(PrintableText(text, profile), profile)) << static_cast<int>(profile.glyphs);
            EXPECT_FALSE(ActsOn(PrintableAnswer(text, profile), profile)) << static_cast<int>(profile.glyphs);
        }
    EXPECT_TRUE(IsValidUtf8(PrintableText("\xff\xfe\x80\xed\xa0\x80", kUtf8)));
}

TEST(PrintableAnswerTest, AnAnswerIsShownByteByByteAsOnTheForm) {
    const std::string answer = "Z\x81rich\x1b\n\xB1";
    EXPECT_EQ(PrintableAnswer(answer, kUtf8), "Z\u00fcrich\u2190\u25d9\u2592");
    EXPECT_EQ(PrintableAnswer(answer, kAscii), "Zurich<#:");
    EXPECT_EQ(PrintableAnswer(answer, kCp437), "Zurich<#\xB1");
}

}  // namespace
}  // namespace tv
