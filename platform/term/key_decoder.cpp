// The terminal key decoder: frames escape sequences the way ECMA-48 lays them
// out (CSI, SS3, the Linux console's ESC [ [ x, X10 mouse reports), then looks
// the sequence up in the terminal's own key strings and in the tables below of
// what xterm, rxvt, the Linux console and SyncTERM send.
#include "platform/term/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/charset/cp437.h"

namespace tv {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
constexpr char kCan = '\x18';
constexpr char kSub = '\x1a';

// The keys that come in plain, Shift, Ctrl and Alt forms.
// clang-format off
enum class NamedKey {
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, ShiftTab, Count
};
// clang-format on

struct ModifiedCodes {
    std::uint16_t plain, shift, ctrl, alt;
};

// What a PC keyboard gives for each key with each modifier (the cursor keys
// give their plain codes with Shift, as they do with Num Lock off).
// clang-format off
constexpr std::array<ModifiedCodes, static_cast<std::size_t>(NamedKey::Count)> kModifiedCodes = {{
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PageUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PageDown
    {0x5200, 0x5200, 0x9200, 0xA200},  // Insert
    {0x5300, 0x5300, 0x9300, 0xA300},  // Delete
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    {0x0F00, 0x0F00, 0x0F00, 0x0F00},  // Shift-Tab
}};
// clang-format on

constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;  // modifier bits

std::uint16_t CodeFor(NamedKey key, unsigned modifiers) {
    const ModifiedCodes& c = kModifiedCodes[static_cast<std::size_t>(key)];
    if (modifiers & (kAlt | kMeta)) return c.alt;
    if (modifiers & kCtrl) return c.ctrl;
    if (modifiers & kShift) return c.shift;
    return c.plain;
}

struct FinalKey {
    char final;
    NamedKey key;
    unsigned modifiers;
};

// CSI sequences ending in a letter: xterm (ESC [ A, ESC [ 1;5 A), rxvt's
// shifted arrows (ESC [ a), ANSI-BBS and SyncTERM (ESC [ K End, ESC [ V/U
// PgUp/PgDn, ESC [ @ Insert) and the PC "ansi" entry (ESC [ L Insert).
constexpr FinalKey kCsiLetterKeys[] = {
    {'A', NamedKey::Up, 0},         {'B', NamedKey::Down, 0},      {'C', NamedKey::Right, 0},
    {'D', NamedKey::Left, 0},       {'H', NamedKey::Home, 0},      {'F', NamedKey::End, 0},
    {'K', NamedKey::End, 0},        {'V', NamedKey::PageUp, 0},    {'U', NamedKey::PageDown, 0},
    {'@', NamedKey::Insert, 0},     {'L', NamedKey::Insert, 0},    {'P', NamedKey::F1, 0},
    {'Q', NamedKey::F2, 0},         {'R', NamedKey::F3, 0},        {'S', NamedKey::F4, 0},
    {'Z', NamedKey::ShiftTab, 0},   {'a', NamedKey::Up, kShift},   {'b', NamedKey::Down, kShift},
    {'c', NamedKey::Right, kShift}, {'d', NamedKey::Left, kShift},
};

// SS3 sequences: xterm's application cursor keys and F1-F4, rxvt's Ctrl+arrows,
// SyncTERM's F5 (ESC O t).
constexpr FinalKey kSs3Keys[] = {
    {'A', NamedKey::Up, 0},       {'B', NamedKey::Down, 0},      {'C', NamedKey::Right, 0},
    {'D', NamedKey::Left, 0},     {'H', NamedKey::Home, 0},      {'F', NamedKey::End, 0},
    {'P', NamedKey::F1, 0},       {'Q', NamedKey::F2, 0},        {'R', NamedKey::F3, 0},
    {'S', NamedKey::F4, 0},       {'t', NamedKey::F5, 0},        {'a', NamedKey::Up, kCtrl},
    {'b', NamedKey::Down, kCtrl}, {'c', NamedKey::Right, kCtrl}, {'d', NamedKey::Left, kCtrl},
};

struct NumberKey {
    int number;
    NamedKey key;
    unsigned modifiers;
};

// ESC [ n ~ (VT220, xterm, the Linux console, rxvt); 25-34 are the shifted
// function keys that xterm and rxvt number F13-F20.
// clang-format off
constexpr NumberKey kTildeKeys[] = {
    {1, NamedKey::Home, 0},    {2, NamedKey::Insert, 0},  {3, NamedKey::Delete, 0},
    {4, NamedKey::End, 0},     {5, NamedKey::PageUp, 0},  {6, NamedKey::PageDown, 0},
    {7, NamedKey::Home, 0},    {8, NamedKey::End, 0},     {11, NamedKey::F1, 0},
    {12, NamedKey::F2, 0},     {13, NamedKey::F3, 0},     {14, NamedKey::F4, 0},
    {15, NamedKey::F5, 0},     {17, NamedKey::F6, 0},     {18, NamedKey::F7, 0},
    {19, NamedKey::F8, 0},     {20, NamedKey::F9, 0},     {21, NamedKey::F10, 0},
    {23, NamedKey::F11, 0},    {24, NamedKey::F12, 0},    {25, NamedKey::F3, kShift},
    {26, NamedKey::F4, kShift}, {28, NamedKey::F5, kShift}, {29, NamedKey::F6, kShift},
    {31, NamedKey::F7, kShift}, {32, NamedKey::F8, kShift}, {33, NamedKey::F9, kShift},
    {34, NamedKey::F10, kShift},
};
// clang-format on

// The Linux console's ESC [ [ A .. ESC [ [ E.
constexpr FinalKey kLinuxFunctionKeys[] = {
    {'A', NamedKey::F1, 0}, {'B', NamedKey::F2, 0}, {'C', NamedKey::F3, 0},
    {'D', NamedKey::F4, 0}, {'E', NamedKey::F5, 0},
};

// rxvt marks modifiers of ESC [ n ~ keys by the final byte instead.
// clang-format off
constexpr std::pair<char, unsigned> kRxvtFinals[] = {
    {'~', 0}, {'$', kShift}, {'^', kCtrl}, {'@', kCtrl | kShift},
};
// clang-format on

// Alt + key: ESC followed by the key's character gives the PC's Alt code.
struct AltKey {
    char ch;
    std::uint16_t code;
};
constexpr AltKey kAltKeys[] = {
    {'a', 0x1E00},  {'b', 0x3000},  {'c', 0x2E00}, {'d', 0x2000}, {'e', 0x1200}, {'f', 0x2100},    {'g', 0x2200},
    {'h', 0x2300},  {'i', 0x1700},  {'j', 0x2400}, {'k', 0x2500}, {'l', 0x2600}, {'m', 0x3200},    {'n', 0x3100},
    {'o', 0x1800},  {'p', 0x1900},  {'q', 0x1000}, {'r', 0x1300}, {'s', 0x1F00}, {'t', 0x1400},    {'u', 0x1600},
    {'v', 0x2F00},  {'w', 0x1100},  {'x', 0x2D00}, {'y', 0x1500}, {'z', 0x2C00}, {'1', 0x7800},    {'2', 0x7900},
    {'3', 0x7A00},  {'4', 0x7B00},  {'5', 0x7C00}, {'6', 0x7D00}, {'7', 0x7E00}, {'8', 0x7F00},    {'9', 0x8000},
    {'0', 0x8100},  {'-', 0x8200},  {'=', 0x8300}, {'[', 0x1A00}, {']', 0x1B00}, {';', 0x2700},    {'\'', 0x2800},
    {'`', 0x2900},  {'\\', 0x2B00}, {',', 0x3300}, {'.', 0x3400}, {'/', 0x3500}, {'\x7f', 0x0E00}, {'\x08', 0x0E00},
    {'\r', 0x1C00}, {'\t', 0x0F00},  // the Linux console sends ESC Tab for Shift-Tab
};

std::optional<std::uint16_t> AltCode(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const AltKey& k : kAltKeys)
        if (k.ch == c) return k.code;
    return std::nullopt;
}

template <typename Table>
const FinalKey* FindFinal(const Table& table, char final) {
    for (const FinalKey& k : table)
        if (k.final == final) return &k;
    return nullptr;
}

const NumberKey* FindNumber(int number) {
    for (const NumberKey& k : kTildeKeys)
        if (k.number == number) return &k;
    return nullptr;
}

bool IsParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// Parameters of a control sequence: an optional private marker ('<', '?' ...)
// and numbers separated by ';' (or ':'); a missing number is 0.
struct Parameters {
    char marker = 0;
    std::vector<int> numbers;
    int At(std::size_t i, int otherwise) const { return i < numbers.size() ? numbers[i] : otherwise; }
};

Parameters ParseParameters(std::string_view text) {
    Parameters p;
    if (!text.empty() && (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?')) {
        p.marker = text[0];
        text.remove_prefix(1);
    }
    if (text.empty()) return p;
    int value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = std::min(value * 10 + (c - '0'), 100000);
        } else {
            p.numbers.push_back(value);
            value = 0;
        }
    }
    p.numbers.push_back(value);
    return p;
}

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8.
unsigned ModifiersFromParameter(int value) { return value > 1 ? static_cast<unsigned>(value - 1) : 0u; }

}  // namespace

KeyDecoder::KeyDecoder(int escapeDelayMs, Charset charset)
    : escapeDelayMs_(escapeDelayMs < 0 ? 0 : escapeDelayMs), charset_(charset) {}

void KeyDecoder::AddKeyString(std::string_view bytes, std::uint16_t key) {
    if (bytes == "\x7f") {
        delIsDelete_ = key == keys::kDelete;
        return;
    }
    if (bytes.size() < 2 || bytes[0] != kEsc) return;  // only escape sequences are safe to take over
    keyStrings_[std::string(bytes)] = key;
}

int KeyDecoder::HoldMs() const {
    if (discarding_ != Discarding::None) return kReplyHoldMs;
    // ESC [ alone may be Alt+[, but it is also how every reply of the
    // terminal to the program's requests begins.
    if (repliesAwaited_ && pending_.size() == 1 && pending_[0] == kEsc) return kReplyHoldMs;
    const bool begunReply =
        pending_.size() >= 2 && pending_[0] == kEsc &&
        (pending_[1] == '[' || (pending_.size() >= 3 && (pending_[1] == ']' || pending_[1] == 'P')));
    return begunReply ? kReplyHoldMs : escapeDelayMs_;
}

std::vector<InputEvent> KeyDecoder::Feed(std::string_view bytes, std::uint64_t nowMs) {
    std::vector<InputEvent> out;
    if (Holding() && nowMs >= lastByteMs_ + static_cast<std::uint64_t>(HoldMs()))
        Decode(out, true);  // what was held back has waited long enough on its own
    if (!bytes.empty()) {
        pending_.append(bytes);
        lastByteMs_ = nowMs;
    }
    Decode(out, false);
    return out;
}

std::vector<InputEvent> KeyDecoder::FeedFollowing(std::string_view bytes) {
    std::vector<InputEvent> out;
    pending_.append(bytes);
    Decode(out, false);
    return out;
}

void KeyDecoder::DropHeld() {
    if (pending_.size() == 1 && pending_[0] == kEsc) pending_.clear();
    else droppedBytes_ = pending_.size();
}

std::vector<InputEvent> KeyDecoder::Check(std::uint64_t nowMs) {
    std::vector<InputEvent> out;
    if (Holding() && nowMs >= lastByteMs_ + static_cast<std::uint64_t>(HoldMs())) Decode(out, true);
    return out;
}

int KeyDecoder::MsUntilDeadline(std::uint64_t nowMs) const {
    if (!Holding()) return -1;
    std::uint64_t deadline = lastByteMs_ + static_cast<std::uint64_t>(HoldMs());
    return nowMs >= deadline ? 0 : static_cast<int>(deadline - nowMs);
}

// An over-long control sequence ends at its final byte (or at any byte that
// cannot be part of it), a string at BEL, ST (ESC \), CAN or SUB, or before an
// ESC that starts something else. Once its time is up, nothing more of it is
// waited for.
std::size_t KeyDecoder::Discard(bool final) {
    const std::string& s = pending_;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (discarding_ == Discarding::ControlSequence) {
            if (IsParameterByte(c) || IsIntermediateByte(c)) continue;
            discarding_ = Discarding::None;
            return IsFinalByte(c) ? i + 1 : i;
        }
        if (c == kBel || c == kCan || c == kSub) {
            discarding_ = Discarding::None;
            return i + 1;
        }
        if (c != kEsc) continue;
        if (i + 1 == s.size()) {
            if (!final) return i;  // ST may be on its way
            discarding_ = Discarding::None;
            return i;
        }
        discarding_ = Discarding::None;
        return s[i + 1] == '\\' ? i + 2 : i;
    }
    if (final) discarding_ = Discarding::None;
    return s.size();
}

void KeyDecoder::Decode(std::vector<InputEvent>& out, bool final) {
    if (final && pending_.empty()) discarding_ = Discarding::None;
    while (!pending_.empty()) {
        const std::size_t before = out.size();
        std::uint8_t b = static_cast<std::uint8_t>(pending_[0]);
        std::size_t used = 1;
        if (discarding_ != Discarding::None) {
            used = Discard(final);
            if (used == 0 && discarding_ != Discarding::None) return;  // wait for the rest
            droppedBytes_ -= std::min(used, droppedBytes_);
            pending_.erase(0, used);
            continue;
        }
        if (b == 0x1B) {
            used = DecodeEscape(out, final);
            lastWasCr_ = false;
        } else if (b >= 0x80 && charset_ == Charset::Utf8) {
            used = DecodeUtf8(out, final);
            lastWasCr_ = false;
        } else if (b >= 0x80 && charset_ == Charset::Latin1) {
            if (auto c = UnicodeToCp437(b)) out.push_back(InputEvent::Key(*c));
            lastWasCr_ = false;
        } else {
            DecodePlainByte(out, b);
        }
        if (used == 0) return;    // wait for the rest
        if (droppedBytes_ > 0) {  // a key begun before the drop
            out.resize(before);
            droppedBytes_ -= std::min(used, droppedBytes_);
        }
        pending_.erase(0, used);
    }
}

// clang-format off
void KeyDecoder::DecodePlainByte(std::vector<InputEvent>& out, std::uint8_t b) {
    bool wasCr = lastWasCr_;
    lastWasCr_ = b == '\r';
    switch (b) {
    case 0x7F: out.push_back(InputEvent::Key(delIsDelete_ ? keys::kDelete : keys::kBackspace)); return;
    case '\r': out.push_back(InputEvent::Key(keys::kEnter)); return;
    case '\n':
        if (!wasCr) out.push_back(InputEvent::Key(keys::kEnter));  // CR LF is one Enter
        return;
    case 0x00: out.push_back(InputEvent::Key(0x0300)); return;  // Ctrl+@, as the PC gives it
    default: out.push_back(InputEvent::Key(b)); return;
    }
}
// clang-format on

std::size_t KeyDecoder::DecodeUtf8(std::vector<InputEvent>& out, bool final) {
    std::uint8_t lead = static_cast<std::uint8_t>(pending_[0]);
    // Only bytes from 0x80 up come here; an ASCII byte would be no sequence either.
    const std::size_t len = lead < 0x80 ? 0 : static_cast<std::size_t>(Utf8SequenceLength(lead));
    auto takeAsIs = [&] {
        out.push_back(InputEvent::Key(lead));  // a malformed byte stands for itself
        return std::size_t{1};
    };
    if (len == 0) return takeAsIs();
    char32_t cp = lead & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= pending_.size()) return final ? takeAsIs() : 0;
        std::uint8_t cc = static_cast<std::uint8_t>(pending_[k]);
        if ((cc >> 6) != 2) return takeAsIs();
        cp = (cp << 6) | (cc & 0x3F);
    }
    std::optional<std::uint8_t> b = UnicodeToCp437(cp);
    if (b && *b != 0) out.push_back(InputEvent::Key(*b));  // no CP437 form: dropped
    return len;
}

std::size_t KeyDecoder::DecodeEscape(std::vector<InputEvent>& out, bool final) {
    if (pending_.size() == 1) {
        if (!final) return 0;
        out.push_back(InputEvent::Key(keys::kEscape));
        return 1;
    }
    char second = pending_[1];
    if (second == '[') return DecodeControlSequence(out, final);
    if (second == 'O') return DecodeSs3(out, final);
    if ((second == ']' || second == 'P') && pending_.size() > 2) return DecodeString(final);
    if ((second == ']' || second == 'P') && !final) return 0;  // Alt+] or Alt+P, or a string begun
    if (second == kEsc) {                                      // Escape pressed twice
        out.push_back(InputEvent::Key(keys::kEscape));
        return 1;
    }
    if (auto it = keyStrings_.find(pending_.substr(0, 2)); it != keyStrings_.end()) {
        out.push_back(InputEvent::Key(it->second));
        return 2;
    }
    if (auto alt = AltCode(second)) {
        out.push_back(InputEvent::Key(*alt));
        return 2;
    }
    std::uint8_t b = static_cast<std::uint8_t>(second);
    if (b >= 0x20 && b < 0x7F) return 2;            // Alt with a key the PC gives no code for
    out.push_back(InputEvent::Key(keys::kEscape));  // Escape, then a key of its own
    return 1;
}

std::size_t KeyDecoder::DecodeControlSequence(std::vector<InputEvent>& out, bool final) {
    const std::string& s = pending_;
    if (s.size() == 2) {
        if (!final) return 0;
        out.push_back(InputEvent::Key(0x1A00));  // ESC [ alone: Alt+[
        return 2;
    }
    if (s[2] == 'M') return DecodeX10Mouse(out, final);
    if (s[2] == '[') {  // Linux console function keys: ESC [ [ A
        if (s.size() < 4) return final ? s.size() : 0;
        if (!IsFinalByte(s[3])) return 3;
        if (auto it = keyStrings_.find(s.substr(0, 4)); it != keyStrings_.end())
            out.push_back(InputEvent::Key(it->second));
        else if (const FinalKey* k = FindFinal(kLinuxFunctionKeys, s[3]))
            out.push_back(InputEvent::Key(CodeFor(k->key, 0)));
        return 4;
    }
    // Frame: parameter bytes, intermediate bytes, one final byte.
    std::size_t i = 2;
    bool sawDigit = false;
    while (i < s.size() && IsParameterByte(s[i])) {
        sawDigit = sawDigit || (s[i] >= '0' && s[i] <= '9');
        ++i;
    }
    std::size_t paramEnd = i;
    // rxvt's ESC [ 2 $ (Shift+Insert): '$' ends the sequence after a number.
    bool rxvtShift = i < s.size() && s[i] == '$' && sawDigit;
    if (!rxvtShift)
        while (i < s.size() && IsIntermediateByte(s[i])) ++i;
    if (i >= s.size()) {
        if (i > kLongestReply) {  // longer than any reply: it goes whole, the rest as it comes
            discarding_ = Discarding::ControlSequence;
            return s.size();
        }
        return final ? s.size() : 0;
    }
    char last = s[i];
    if (!rxvtShift && !IsFinalByte(last)) return i;  // broken off: drop what came so far
    std::size_t length = i + 1;
    if (auto it = keyStrings_.find(s.substr(0, length)); it != keyStrings_.end()) {
        out.push_back(InputEvent::Key(it->second));
        return length;
    }
    Parameters params = ParseParameters(std::string_view(s).substr(2, paramEnd - 2));
    if ((params.marker == '?' || params.marker == '=') && last == 'c' && paramEnd == i) {
        ++attributeAnswers_;  // the terminal's answer to the request sent after a frame
        return length;
    }
    if (params.marker == '<') {
        if ((last == 'M' || last == 'm') && params.numbers.size() >= 3)
            EmitMouse(out, params.numbers[0], last == 'm', params.numbers[1], params.numbers[2]);
        return length;
    }
    if (params.marker != 0 || (paramEnd != i && !rxvtShift)) return length;  // reports we never asked for
    // A cursor position report (ESC [ row ; column R), never a key: xterm's
    // F3 with modifiers has the same shape, with row 1 and a modifier of 2-16.
    if (last == 'R' && params.numbers.size() >= 2 && (params.numbers[0] != 1 || params.numbers[1] > 16)) return length;
    for (const auto& [finalByte, mods] : kRxvtFinals) {
        if (finalByte != last || params.numbers.empty()) continue;
        if (const NumberKey* k = FindNumber(params.numbers[0])) {
            unsigned modifiers = k->modifiers | mods | ModifiersFromParameter(params.At(1, 1));
            out.push_back(InputEvent::Key(CodeFor(k->key, modifiers)));
        }
        return length;
    }
    if (const FinalKey* k = FindFinal(kCsiLetterKeys, last)) {
        // ESC [ @ is Insert only without parameters; with them it is rxvt's Ctrl+Shift form (handled above).
        unsigned modifiers = k->modifiers | ModifiersFromParameter(params.At(1, 1));
        out.push_back(InputEvent::Key(CodeFor(k->key, modifiers)));
    }
    return length;
}

// An OSC (ESC ]) or DCS (ESC P) string, a terminal's reply (a colour, a
// setting): dropped whole at its end, BEL or ST (ESC \); CAN or SUB cancels it,
// and an ESC that starts anything else ends it there.
std::size_t KeyDecoder::DecodeString(bool final) {
    const std::string& s = pending_;
    for (std::size_t i = 2; i < s.size(); ++i) {
        const char c = s[i];
        if (c == kBel || c == kCan || c == kSub) return i + 1;
        if (c != kEsc) continue;
        if (i + 1 == s.size()) return final ? s.size() : 0;
        return s[i + 1] == '\\' ? i + 2 : i;
    }
    if (s.size() > kLongestReply) {  // longer than any reply: it goes whole, the rest as it comes
        discarding_ = Discarding::String;
        return s.size();
    }
    return final ? s.size() : 0;
}

std::size_t KeyDecoder::DecodeSs3(std::vector<InputEvent>& out, bool final) {
    const std::string& s = pending_;
    std::size_t i = 2;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    if (i >= s.size()) {
        if (!final) return 0;
        if (s.size() == 2) out.push_back(InputEvent::Key(0x1800));  // ESC O alone: Alt+O
        return s.size();
    }
    char last = s[i];
    if (!IsFinalByte(last)) return i;
    std::size_t length = i + 1;
    if (auto it = keyStrings_.find(s.substr(0, length)); it != keyStrings_.end()) {
        out.push_back(InputEvent::Key(it->second));
        return length;
    }
    if (last == 'M') {  // keypad Enter
        out.push_back(InputEvent::Key(keys::kEnter));
        return length;
    }
    Parameters params = ParseParameters(std::string_view(s).substr(2, i - 2));
    if (const FinalKey* k = FindFinal(kSs3Keys, last)) {
        int modifierParam = params.numbers.empty() ? 1 : params.numbers.back();
        out.push_back(InputEvent::Key(CodeFor(k->key, k->modifiers | ModifiersFromParameter(modifierParam))));
    }
    return length;
}

std::size_t KeyDecoder::DecodeX10Mouse(std::vector<InputEvent>& out, bool final) {
    constexpr std::size_t kLength = 6;  // ESC [ M button column row, each + 32
    if (pending_.size() < kLength) return final ? pending_.size() : 0;
    int button = static_cast<std::uint8_t>(pending_[3]) - 32;
    int column = static_cast<std::uint8_t>(pending_[4]) - 32;
    int row = static_cast<std::uint8_t>(pending_[5]) - 32;
    if (button < 0) return kLength;
    bool releaseOfAll = (button & 3) == 3 && !(button & 64);
    if (releaseOfAll && !leftDown_) return kLength;  // some other button let go
    EmitMouse(out, releaseOfAll ? 0 : button, releaseOfAll, column, row);
    return kLength;
}

void KeyDecoder::EmitMouse(std::vector<InputEvent>& out, int button, bool release, int column, int row) {
    column = std::max(column, 1);
    row = std::max(row, 1);
    if (button & 128) return;  // extra buttons
    int which = button & 3;
    if (button & 64) {  // the wheel: 64 up, 65 down; only the turn is reported
        if (!release && which <= 1) out.push_back(InputEvent::Wheel(which == 0 ? -1 : 1, column, row));
        return;
    }
    if (release) {
        if (which != 0) return;  // another button let go
        leftDown_ = false;
        out.push_back(InputEvent::Mouse(false, column, row));
        return;
    }
    if (which == 0) {  // left press, or a drag with it held
        leftDown_ = true;
        out.push_back(InputEvent::Mouse(true, column, row));
    } else if (which == 3 && leftDown_) {  // moving with no button held: left is up
        leftDown_ = false;
        out.push_back(InputEvent::Mouse(false, column, row));
    }
}

}  // namespace tv
