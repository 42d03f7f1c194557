// The names of the colour tags.
#include "text/colour_tags.h"

#include <array>
#include <cctype>
#include <string>

namespace tv {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr std::array<std::string_view, 16> kColourNames = {
    "black", "blue",        "green",        "cyan",        "red",        "magenta",        "brown",  "white",
    "gray",  "bright blue", "bright green", "bright cyan", "bright red", "bright magenta", "yellow", "bright white"};

struct NamedKind {
    std::string_view name;
    ColourTag::Kind kind;
};
constexpr NamedKind kAttributeNames[] = {
    {"bold", ColourTag::Kind::Bold},           {"blink", ColourTag::Kind::Blink},
    {"highlight", ColourTag::Kind::Highlight}, {"normal", ColourTag::Kind::Normal},
    {"reverse", ColourTag::Kind::Reverse},     {"underline", ColourTag::Kind::Underline},
};

}  // namespace

std::optional<ColourTag> ReadColourTag(std::string_view rawName) {
    const std::string name = Lower(rawName);
    for (std::size_t i = 0; i < kColourNames.size(); ++i)
        if (kColourNames[i] == name) return ColourTag{ColourTag::Kind::Foreground, static_cast<int>(i)};
    for (const NamedKind& attribute : kAttributeNames)
        if (attribute.name == name) return ColourTag{attribute.kind};
    return std::nullopt;
}

}  // namespace tv
