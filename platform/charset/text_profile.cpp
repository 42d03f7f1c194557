// The glyphs of a terminal from its name and its locale's character set.
#include "platform/charset/text_profile.h"

#include <cctype>
#include <string>

namespace tv {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// CTerm (SyncTERM's emulation) knows C1 controls only in their ESC forms: a
// byte 0x80-0x9F is a CP437 glyph there. Every other terminal may read it as
// a control.
bool ShowsC1AsGlyphs(std::string_view term) { return StartsWith(term, "syncterm") || term == "cterm"; }

// Upper-case letters and digits of a character set name: "utf-8" -> "UTF8".
std::string NormalisedCharset(std::string_view name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

OutputProfile::Glyphs GlyphsForCharset(std::string_view codeset) {
    std::string n = NormalisedCharset(codeset);
    if (n == "UTF8") return OutputProfile::Glyphs::Utf8;
    if (n == "CP437" || n == "IBM437" || n == "437" || n == "CSPC8CODEPAGE437") return OutputProfile::Glyphs::Cp437;
    return OutputProfile::Glyphs::Ascii;
}

}  // namespace

bool IsCp437Terminal(std::string_view term) {
    return StartsWith(term, "syncterm") || StartsWith(term, "ansi-bbs") || term == "ansi" ||
           StartsWith(term, "pcansi") || term == "cterm";
}

OutputProfile TextProfile(std::string_view term, std::string_view codeset) {
    OutputProfile profile;
    profile.glyphs = IsCp437Terminal(term) ? OutputProfile::Glyphs::Cp437 : GlyphsForCharset(codeset);
    profile.actsOnC1 = !ShowsC1AsGlyphs(term);
    return profile;
}

}  // namespace tv
