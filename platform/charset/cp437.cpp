// Conversions between CP437 and UTF-8.
#include "platform/charset/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tv {

namespace {

// Code points of bytes 0x01-0xFF sorted for lookup; byte 0 is never produced.
const std::array<std::pair<char32_t, std::uint8_t>, 255>& ReverseTable() {
    static const auto table = [] {
        std::array<std::pair<char32_t, std::uint8_t>, 255> t{};
        for (int b = 1; b < 256; ++b)
            t[static_cast<std::size_t>(b - 1)] = {kCp437ToUnicode[b], static_cast<std::uint8_t>(b)};
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
    if (cp < 0x80) return static_cast<std::uint8_t>(cp);  // ASCII, control codes included
    const auto& t = ReverseTable();
    auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, std::uint8_t>{cp, 0});
    if (it != t.end() && it->first == cp) return it->second;
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() * 2);
    for (unsigned char c : cp437) AppendUtf8(out, kCp437ToUnicode[c]);
    return out;
}

std::string Cp437NameToUtf8(std::string_view cp437) {
    std::string out;
    for (unsigned char c : cp437) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else AppendUtf8(out, kCp437ToUnicode[c]);
    }
    return out;
}

int Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 6) return 2;
    if ((lead >> 4) == 14) return 3;
    if ((lead >> 3) == 30) return 4;
    return 0;
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = Utf8SequenceLength(lead);
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    if (length == 1) {
        ++at;
        return lead;
    }
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    at += static_cast<std::size_t>(length);
    return cp;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();)
        if (!DecodeUtf8(text, at)) return false;
    return true;
}

std::string Utf8ToCp437(std::string_view s) {
    std::string out;
    for (std::size_t at = 0; at < s.size();) {
        const std::optional<char32_t> cp = DecodeUtf8(s, at);
        if (!cp) {
            out.push_back(s[at++]);  // a malformed byte is taken as the CP437 byte it is
            continue;
        }
        if (auto b = UnicodeToCp437(*cp)) out.push_back(static_cast<char>(*b));
    }
    return out;
}

}  // namespace tv
