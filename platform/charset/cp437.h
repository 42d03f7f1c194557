// Code page 437: the program's own character set, and its conversions at the
// edges (terminal output, typed characters, host file names).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

extern const char32_t kCp437ToUnicode[256];
extern const char kCp437ToAscii[257];

// The byte whose glyph is this code point, if there is one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);
// UTF-8 encoding of one code point.
void AppendUtf8(std::string& out, char32_t cp);
// CP437 text as UTF-8 glyphs (bytes 0x00-0x1F and 0x7F as their video glyphs).
std::string Cp437ToUtf8(std::string_view cp437);
// UTF-8 text back to CP437; a character without a CP437 form is dropped, and a
// malformed byte is taken as the CP437 byte it is.
std::string Utf8ToCp437(std::string_view utf8);
// How many bytes the UTF-8 sequence a byte starts has: 1 for ASCII, 2 to 4 for
// the lead byte of a longer one, 0 for a byte that starts none.
int Utf8SequenceLength(unsigned char lead);
// The code point of the well-formed UTF-8 sequence that starts at `at`, with
// `at` moved past it; nothing (and `at` unchanged) when the byte there starts
// none: a stray continuation byte, a cut or overlong sequence, a surrogate or
// a value above U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at);
// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// For file names: like Cp437ToUtf8, but bytes below 0x80 stay as they are.
std::string Cp437NameToUtf8(std::string_view cp437);

}  // namespace tv
