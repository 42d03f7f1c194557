// What the backend makes of a terminal: output glyphs and colours, input
// character set, alternate screen, mouse, key strings and the Escape delay,
// from TERM, the locale, NO_COLOR, COLORTERM, TANVERON_PALETTE, ESCDELAY and
// terminfo, with built-in
// answers for terminals that have no entry (SyncTERM above all).
#include <algorithm>
#include <charconv>

#include "platform/charset/text_profile.h"
#include "platform/term/terminal.h"

namespace tv {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsXtermLike(std::string_view term) {
    constexpr std::string_view kFamilies[] = {"xterm", "screen", "tmux", "rxvt",  "putty",   "alacritty", "foot",
                                              "kitty", "st-",    "vte",  "gnome", "konsole", "wezterm",   "iterm"};
    return std::any_of(std::begin(kFamilies), std::end(kFamilies),
                       [&](std::string_view f) { return StartsWith(term, f); }) ||
           term == "st";
}

OutputProfile::Colours ColoursFor(int colors) {
    if (colors >= 16) return OutputProfile::Colours::Sixteen;
    if (colors >= 8) return OutputProfile::Colours::Eight;
    return OutputProfile::Colours::Mono;
}

// A terminal of 256 colours or more draws the 16 colours as the VGA palette:
// through colour indexes a theme leaves alone, or in direct colour where the
// terminal says it takes it. TANVERON_PALETTE=terminal keeps the terminal's
// own 16 colours, as its theme paints them.
OutputProfile::Colours VgaColoursFor(const Environment& env, int colors, bool directColour) {
    if (env.Get("TANVERON_PALETTE").value_or("") == "terminal" || colors < 256) return OutputProfile::Colours::Sixteen;
    const std::string colorterm = env.Get("COLORTERM").value_or("");
    const bool direct = directColour || colors >= (1 << 24) || colorterm == "truecolor" || colorterm == "24bit";
    return direct ? OutputProfile::Colours::VgaDirect : OutputProfile::Colours::VgaIndexed;
}

int BuiltInColours(std::string_view term) {
    if (term.find("256color") != std::string_view::npos || term.find("direct") != std::string_view::npos) return 256;
    if (term.find("16color") != std::string_view::npos) return 16;
    if (term == "dumb" || StartsWith(term, "vt")) return 2;
    return 8;  // xterm, the Linux console, SyncTERM (bright colours through bold) and the rest
}

struct KeyCapability {
    const char* name;
    std::uint16_t key;
};

constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", keys::kUp},     {"kcud1", keys::kDown},   {"kcub1", keys::kLeft},    {"kcuf1", keys::kRight},
    {"khome", keys::kHome},   {"kend", keys::kEnd},     {"kpp", keys::kPageUp},    {"knp", keys::kPageDown},
    {"kich1", keys::kInsert}, {"kdch1", keys::kDelete}, {"kcbt", keys::kShiftTab}, {"kf1", 0x3B00},
    {"kf2", 0x3C00},          {"kf3", 0x3D00},          {"kf4", 0x3E00},           {"kf5", 0x3F00},
    {"kf6", 0x4000},          {"kf7", 0x4100},          {"kf8", 0x4200},           {"kf9", 0x4300},
    {"kf10", 0x4400},         {"kf11", keys::kF11},     {"kf12", keys::kF12},
};

// SyncTERM's keys, for when there is no terminfo entry for it: mostly what the
// decoder knows anyway, but DEL is its Delete key (Backspace sends ^H).
const std::map<std::string, std::string> kSynctermKeys = {
    {"kcuu1", "\x1b[A"}, {"kcud1", "\x1b[B"},  {"kcub1", "\x1b[D"},  {"kcuf1", "\x1b[C"},  {"khome", "\x1b[H"},
    {"kend", "\x1b[K"},  {"kpp", "\x1b[V"},    {"knp", "\x1b[U"},    {"kich1", "\x1b[@"},  {"kdch1", "\x7f"},
    {"kbs", "\x08"},     {"kcbt", "\x1b[Z"},   {"kf1", "\x1bOP"},    {"kf2", "\x1bOQ"},    {"kf3", "\x1bOR"},
    {"kf4", "\x1bOS"},   {"kf5", "\x1bOt"},    {"kf6", "\x1b[17~"},  {"kf7", "\x1b[18~"},  {"kf8", "\x1b[19~"},
    {"kf9", "\x1b[20~"}, {"kf10", "\x1b[21~"}, {"kf11", "\x1b[23~"}, {"kf12", "\x1b[24~"},
};

}  // namespace

int EscapeDelay(const Environment& env) {
    constexpr int kDefault = 25;
    std::optional<std::string> text = env.Get("ESCDELAY");
    if (!text || text->empty()) return kDefault;
    int value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || value < 0) return kDefault;
    return std::min(value, 10000);
}

KeyDecoder::Charset InputCharsetFor(OutputProfile::Glyphs glyphs) {
    // clang-format off
    switch (glyphs) {
        case OutputProfile::Glyphs::Utf8: return KeyDecoder::Charset::Utf8;
        case OutputProfile::Glyphs::Cp437: return KeyDecoder::Charset::Cp437;
        case OutputProfile::Glyphs::Ascii: return KeyDecoder::Charset::Latin1;
    }
    // clang-format on
    return KeyDecoder::Charset::Latin1;
}

TerminalDescription DescribeTerminal(const Environment& env, std::string_view codeset, const TerminfoEntry& entry) {
    TerminalDescription d;
    std::string term = env.Get("TERM").value_or("");
    bool cp437Terminal = IsCp437Terminal(term);

    d.profile = TextProfile(term, codeset);
    d.inputCharset = InputCharsetFor(d.profile.glyphs);

    int colors = entry.found ? entry.colors : BuiltInColours(term);
    if (cp437Terminal) colors = std::max(colors, 8);  // every ANSI-BBS terminal has colours
    d.profile.colours = ColoursFor(colors);
    // Bright colours on BBS terminals go through bold, the ANSI-BBS way (their
    // 16 colours are the PC's own).
    if (cp437Terminal && d.profile.colours == OutputProfile::Colours::Sixteen)
        d.profile.colours = OutputProfile::Colours::Eight;
    if (d.profile.colours == OutputProfile::Colours::Sixteen)
        d.profile.colours = VgaColoursFor(env, colors, entry.found && entry.directColour);
    std::optional<std::string> noColor = env.Get("NO_COLOR");
    if (noColor && !noColor->empty()) d.profile.colours = OutputProfile::Colours::Mono;

    const std::map<std::string, std::string>& caps =
        entry.found ? entry.strings : (cp437Terminal ? kSynctermKeys : entry.strings);
    auto cap = [&](const char* name) -> std::string {
        auto it = caps.find(name);
        return it == caps.end() ? std::string() : it->second;
    };

    if (entry.found) {
        d.enterAlternateScreen = cap("smcup");
        d.leaveAlternateScreen = cap("rmcup");
        d.canPlaceCursor = !cap("cup").empty();
    } else if (IsXtermLike(term)) {
        d.enterAlternateScreen = "\x1b[?1049h";
        d.leaveAlternateScreen = "\x1b[?1049l";
    }
    d.canReportMouse = (!cap("kmous").empty() || IsXtermLike(term) || StartsWith(term, "syncterm"));

    for (const KeyCapability& k : kKeyCapabilities) {
        std::string value = cap(k.name);
        if (!value.empty()) d.keyStrings.emplace_back(value, k.key);
    }
    // A terminal whose Backspace sends ^H and that names no Delete key sends DEL for Delete.
    if (cap("kdch1").empty() && cap("kbs") == "\x08") d.keyStrings.emplace_back("\x7f", keys::kDelete);

    d.escapeDelayMs = EscapeDelay(env);
    return d;
}

}  // namespace tv
