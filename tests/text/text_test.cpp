// The text services below the screen: expansion and upper-casing.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/os/environment.h"
#include "text/expand_text.h"
#include "text/upper_case.h"

namespace tv {
namespace {

TEST(ExpandText, Cases) {
    Environment env;
    env.parameters = {"C:\\TANVERON.EXE", "first"};
    env.Set("Sysop", "Bob");
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"100% sure", "100% sure"},
        {"end%", "end%"},
        {"50%off", "50"},
        {"a%%b", "ab"},
        {"by %SYSOP%!", "by Bob!"},
        {"[%UNSET_VAR_X%]", "[]"},
        {"%0|%1|%2", "C:\\TANVERON.EXE|first|"},
        {"~65~66", "AB"},
        {"~321", "A"},  // modulo 256
        {"~<red>", "~<red>"},
        {"a~bc~", "abc"},
        {"x%name\r%y", "x"},
    };
    std::string buffer;
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandText(c.input, env), c.expected) << c.input;
        EXPECT_EQ(ExpandTextView(c.input, env, buffer), c.expected) << c.input;
    }
    EXPECT_EQ(ExpandText(std::string(200, 'x'), env).size(), 128u);
    // Plain text is used where it stands, cut to the maximum, not copied.
    const std::string plain(200, 'x');
    const std::string_view view = ExpandTextView(plain, env, buffer);
    EXPECT_EQ(view.data(), plain.data());
    EXPECT_EQ(view.size(), 128u);
    const std::string late = std::string(130, 'y') + "%SYSOP%";  // past the cut: still plain
    EXPECT_EQ(ExpandTextView(late, env, buffer).data(), late.data());
}

// Upper-casing changes the letters a-z and nothing else: percent signs,
// tildes and tags stay as typed.
TEST(UpperCase, ChangesOnlyLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"   ", "   "},
        {"oh", "OH"},
        {"555-call-now", "555-CALL-NOW"},
        {"caf\x82 az{`", "CAF\x82 AZ{`"},
        {"%tanveron_unset_variable%", "%TANVERON_UNSET_VARIABLE%"},
        {"555-123-45%67 call", "555-123-45%67 CALL"},
        {"~14400", "~14400"},
        {"~65b", "~65B"},
        {"01/02/%HOME%", "01/02/%HOME%"},
        {"<red>x~<y", "<RED>X~<Y"},
    };
    for (const auto& [text, upper] : cases) EXPECT_EQ(UpperCase(text), upper) << text;
    EXPECT_EQ(UpperCase(std::string(127, 'q')), std::string(121, 'Q'));
}

}  // namespace
}  // namespace tv
