// The key decoder against the byte sequences real terminals send: xterm (both
// cursor-key modes, modifiers), rxvt, the Linux console, SyncTERM; Escape
// alone versus Alt+key; split reads; garbage; UTF-8; SGR and X10 mouse.
#include "platform/term/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/term/terminal.h"
#include "tests/support/key_names.h"

namespace tv {
namespace {

using test::KeyName;

std::string Describe(const std::vector<InputEvent>& events) {
    std::string s;
    for (const InputEvent& e : events) {
        if (!s.empty()) s += ' ';
        if (e.type == InputEvent::Type::Key) {
            s += KeyName(e.key);
        } else if (e.type == InputEvent::Type::Wheel) {
            s += std::string(e.wheel < 0 ? "wheel-up" : "wheel-down") + "@" + std::to_string(e.column) + "," +
                 std::to_string(e.row);
        } else {
            s += std::string(e.leftDown ? "down" : "up") + "@" + std::to_string(e.column) + "," + std::to_string(e.row);
        }
    }
    return s.empty() ? "(nothing)" : s;
}

std::vector<InputEvent> Keys(std::initializer_list<std::uint16_t> codes) {
    std::vector<InputEvent> v;
    for (std::uint16_t c : codes) v.push_back(InputEvent::Key(c));
    return v;
}

// Feeds everything at once and lets any held-back ESC time out.
std::vector<InputEvent> DecodeAll(KeyDecoder& decoder, const std::string& bytes) {
    std::vector<InputEvent> out = decoder.Feed(bytes, 1000);
    for (const InputEvent& e : decoder.Check(5000)) out.push_back(e);
    return out;
}

std::string DecodeAllText(const std::string& bytes) {
    KeyDecoder decoder;
    return Describe(DecodeAll(decoder, bytes));
}

struct KeyCase {
    const char* terminal;
    std::string bytes;
    std::vector<InputEvent> expected;
};

TEST(KeyDecoder, SequencesOfEachTerminalGiveThePcKeyCodes) {
    // clang-format off
    const KeyCase cases[] = {
        // Cursor keys, normal and application mode.
        {"xterm", "\x1b[A", Keys({keys::kUp})},
        {"xterm", "\x1b[B", Keys({keys::kDown})},
        {"xterm", "\x1b[C", Keys({keys::kRight})},
        {"xterm", "\x1b[D", Keys({keys::kLeft})},
        {"xterm app", "\x1bOA", Keys({keys::kUp})},
        {"xterm app", "\x1bOB", Keys({keys::kDown})},
        {"xterm app", "\x1bOC", Keys({keys::kRight})},
        {"xterm app", "\x1bOD", Keys({keys::kLeft})},
        // Home, End, PgUp, PgDn, Ins, Del in their several forms.
        {"xterm", "\x1b[H", Keys({keys::kHome})},
        {"xterm app", "\x1bOH", Keys({keys::kHome})},
        {"linux", "\x1b[1~", Keys({keys::kHome})},
        {"rxvt", "\x1b[7~", Keys({keys::kHome})},
        {"xterm", "\x1b[F", Keys({keys::kEnd})},
        {"xterm app", "\x1bOF", Keys({keys::kEnd})},
        {"linux", "\x1b[4~", Keys({keys::kEnd})},
        {"rxvt", "\x1b[8~", Keys({keys::kEnd})},
        {"syncterm", "\x1b[K", Keys({keys::kEnd})},
        {"xterm", "\x1b[5~", Keys({keys::kPageUp})},
        {"syncterm", "\x1b[V", Keys({keys::kPageUp})},
        {"xterm", "\x1b[6~", Keys({keys::kPageDown})},
        {"syncterm", "\x1b[U", Keys({keys::kPageDown})},
        {"xterm", "\x1b[2~", Keys({keys::kInsert})},
        {"syncterm", "\x1b[@", Keys({keys::kInsert})},
        {"ansi", "\x1b[L", Keys({keys::kInsert})},
        {"xterm", "\x1b[3~", Keys({keys::kDelete})},
        // Function keys.
        {"xterm", "\x1bOP", Keys({0x3B00})},
        {"xterm", "\x1bOQ", Keys({0x3C00})},
        {"xterm", "\x1bOR", Keys({0x3D00})},
        {"xterm", "\x1bOS", Keys({0x3E00})},
        {"vt220", "\x1b[11~", Keys({0x3B00})},
        {"vt220", "\x1b[14~", Keys({0x3E00})},
        {"linux", "\x1b[[A", Keys({0x3B00})},
        {"linux", "\x1b[[B", Keys({0x3C00})},
        {"linux", "\x1b[[C", Keys({0x3D00})},
        {"linux", "\x1b[[D", Keys({0x3E00})},
        {"linux", "\x1b[[E", Keys({0x3F00})},
        {"xterm", "\x1b[15~", Keys({0x3F00})},
        {"syncterm", "\x1bOt", Keys({0x3F00})},
        {"xterm", "\x1b[17~", Keys({0x4000})},
        {"xterm", "\x1b[18~", Keys({0x4100})},
        {"xterm", "\x1b[19~", Keys({0x4200})},
        {"xterm", "\x1b[20~", Keys({0x4300})},
        {"xterm", "\x1b[21~", Keys({0x4400})},
        {"xterm", "\x1b[23~", Keys({keys::kF11})},
        {"xterm", "\x1b[24~", Keys({keys::kF12})},
        // Shift-Tab.
        {"xterm", "\x1b[Z", Keys({keys::kShiftTab})},
        {"linux", "\x1b\t", Keys({keys::kShiftTab})},
        // Modifiers: Shift gives the plain cursor key, Ctrl and Alt the PC's codes.
        {"xterm", "\x1b[1;2A", Keys({keys::kUp})},
        {"xterm", "\x1b[1;5A", Keys({0x8D00})},
        {"xterm", "\x1b[1;5D", Keys({0x7300})},
        {"xterm", "\x1b[1;5C", Keys({0x7400})},
        {"xterm", "\x1b[1;3B", Keys({0xA000})},
        {"xterm", "\x1b[1;5H", Keys({0x7700})},
        {"xterm", "\x1b[5;5~", Keys({0x8400})},
        {"xterm", "\x1b[3;5~", Keys({0x9300})},
        {"xterm", "\x1b[1;2P", Keys({0x5400})},
        {"xterm", "\x1b[15;5~", Keys({0x6200})},
        {"xterm", "\x1b[24;3~", Keys({0x8C00})},
        {"rxvt", "\x1b[a", Keys({keys::kUp})},
        {"rxvt", "\x1bOd", Keys({0x7300})},
        {"rxvt", "\x1b[2^", Keys({0x9200})},
        {"rxvt", "\x1b[3$", Keys({keys::kDelete})},
        // Alt + letters and digits (ESC prefix).
        {"any", "\x1b" "a", Keys({0x1E00})},
        {"any", "\x1b" "A", Keys({0x1E00})},
        {"any", "\x1bq", Keys({0x1000})},
        {"any", "\x1bm", Keys({0x3200})},
        {"any", "\x1bz", Keys({0x2C00})},
        {"any", "\x1b" "1", Keys({0x7800})},
        {"any", "\x1b" "9", Keys({0x8000})},
        {"any", "\x1b" "0", Keys({0x8100})},
        // Plain bytes.
        {"xterm", "\x7f", Keys({keys::kBackspace})},
        {"syncterm", "\x08", Keys({keys::kBackspace})},
        {"any", "\r", Keys({keys::kEnter})},
        {"any", "\n", Keys({keys::kEnter})},
        {"any", "\r\n", Keys({keys::kEnter})},
        {"any", "\t", Keys({keys::kTab})},
        {"any", "aZ 7", Keys({'a', 'Z', ' ', '7'})},
        {"any", "\x03\x1a", Keys({3, 26})},
        // Escape twice, and a key after an escape sequence.
        {"any", "\x1b\x1b[A", Keys({keys::kEscape, keys::kUp})},
        {"any", "ab\x1b[Ac", Keys({'a', 'b', keys::kUp, 'c'})},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(Describe(DecodeAll(decoder, c.bytes)), Describe(c.expected))
            << c.terminal << " bytes of length " << c.bytes.size();
    }
}

TEST(KeyDecoder, UnknownSequencesAndGarbageAreSwallowedWhole) {
    // clang-format off
    const KeyCase cases[] = {
        {"bracketed paste marks", "\x1b[200~x\x1b[201~", Keys({'x'})},
        {"device attributes report", "\x1b[?1;2c" "a", Keys({'a'})},
        {"unknown tilde key", "\x1b[99~" "b", Keys({'b'})},
        {"many parameters", "\x1b[1;2;3;4;5x" "c", Keys({'c'})},
        {"unknown SS3 key", "\x1bOx" "d", Keys({'d'})},
        {"intermediate byte", "\x1b[1 q" "e", Keys({'e'})},
        {"broken off by a control byte", "\x1b[12\r", Keys({keys::kEnter})},
        {"broken off by ESC", "\x1b[1;\x1b[B", Keys({keys::kDown})},
        {"huge parameter", "\x1b[" + std::string(100, '1') + "~f", Keys({'f'})},
        {"Alt with a key the PC has no code for", "\x1b!g", Keys({'g'})},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(Describe(DecodeAll(decoder, c.bytes)), Describe(c.expected)) << c.terminal;
    }
}

TEST(KeyDecoder, AnswersToTheDeviceAttributesRequestAreCountedNeverKeys) {
    struct Case {
        const char* terminal;
        std::string bytes;
        int answers;
        // clang-format off
    } cases[] = {
        {"xterm", "a\x1b[?64;1;2;6;9;15;18;21;22c" "b", 1},
        {"tmux", "\x1b[?1;2c", 1},
        {"the Linux console", "\x1b[?6c", 1},
        {"SyncTERM (CTerm)", "\x1b[=67;84;101;114;109;1;316c", 1},
        {"two answers", "\x1b[?1;2c\x1b[?1;2c", 2},
        {"secondary attributes, never asked for", "\x1b[>0;10;1c", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string keys = c.bytes.front() == 'a' ? "'a' 'b'" : "(nothing)";
        for (std::size_t cut = 1; cut <= c.bytes.size(); ++cut) {
            KeyDecoder decoder;
            std::vector<InputEvent> got = decoder.Feed(c.bytes.substr(0, cut), 1000);
            for (const InputEvent& e : decoder.Feed(c.bytes.substr(cut), 1010)) got.push_back(e);
            for (const InputEvent& e : decoder.Check(9000)) got.push_back(e);
            EXPECT_EQ(Describe(got), keys) << c.terminal << ", cut at " << cut;
            EXPECT_EQ(decoder.TakeAttributeAnswers(), c.answers) << c.terminal << ", cut at " << cut;
            EXPECT_EQ(decoder.TakeAttributeAnswers(), 0) << "counted once";
        }
    }
}

// The terminal's replies, cut anywhere and their pieces arriving as far apart
// as a link spreads them, and replies longer than any: none gives a key, and
// the key typed after one is read.
TEST(KeyDecoder, RepliesAreNeverKeysHoweverTheyArrive) {
    const std::string longAttributes = "\x1b[?" + [] {
        std::string numbers;
        for (int i = 0; i < 2060; ++i) numbers += "1;";
        return numbers;
    }() + "c";
    // A reply to a request the program made (device attributes) may be cut
    // right after its ESC; any other cannot be told from the Escape key (or
    // Alt+]) until the bytes after its introducer have come.
    struct Case {
        const char* reply;
        std::string bytes;
        bool asked;     // answers a request the terminal owes an answer to
        bool everyCut;  // cut at every point (the long ones: at a few)
    } cases[] = {
        {"device attributes", "\x1b[?62;22c", true, true},
        {"a cursor report", "\x1b[12;40R", false, true},
        {"an OSC colour ended by BEL", "\x1b]11;rgb:0000/0000/0000\a", false, true},
        {"an OSC colour ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\", false, true},
        {"a DCS setting", "\x1bP1$r0m\x1b\\", false, true},
        {"device attributes far too long", longAttributes, true, false},
        {"an OSC string far too long", "\x1b]2;" + std::string(5000, 'x') + "\a", false, false},
    };
    for (const Case& c : cases) {
        const std::size_t firstCut = c.asked ? 1 : c.bytes[1] == '[' ? 2 : 3;
        std::vector<std::size_t> cuts;
        for (std::size_t cut = firstCut; cut < c.bytes.size(); cut += c.everyCut ? 1 : c.bytes.size() / 7)
            cuts.push_back(cut);
        for (const int gapMs : {35, KeyDecoder::kReplyHoldMs - 1}) {
            for (const std::size_t cut : cuts) {
                KeyDecoder decoder;
                decoder.AwaitReplies(c.asked);
                std::vector<InputEvent> got = decoder.Feed(c.bytes.substr(0, cut), 1000);
                const std::uint64_t rest = 1000 + static_cast<std::uint64_t>(gapMs);
                for (const InputEvent& e : decoder.Feed(c.bytes.substr(cut), rest)) got.push_back(e);
                for (const InputEvent& e : decoder.Feed("z", rest + 1)) got.push_back(e);
                for (const InputEvent& e : decoder.Check(rest + 9000)) got.push_back(e);
                EXPECT_EQ(Describe(got), "'z'") << c.reply << ", cut at " << cut << ", " << gapMs << " ms apart";
            }
        }
    }
}

TEST(KeyDecoder, AReplyCutOffIsDroppedOnceItsTimeIsUp) {
    for (const std::string& begun : {std::string("\x1b]11;rgb:00"), std::string("\x1b[?6"), std::string("\x1bP1$r"),
                                     "\x1b]2;" + std::string(600, 'x')}) {
        KeyDecoder decoder;
        EXPECT_EQ(Describe(decoder.Feed(begun, 1000)), "(nothing)");
        EXPECT_EQ(decoder.MsUntilDeadline(1000), KeyDecoder::kReplyHoldMs);
        EXPECT_EQ(Describe(decoder.Check(1000 + KeyDecoder::kReplyHoldMs)), "(nothing)");
        EXPECT_EQ(decoder.MsUntilDeadline(1000 + KeyDecoder::kReplyHoldMs), -1);
        EXPECT_EQ(Describe(decoder.Feed("z;1c", 5000)), "'z' ';' '1' 'c'") << "typed later, these are keys";
    }
    // A lone ESC ] or ESC P is still Alt+] or Alt+P after the Escape delay,
    // a lone ESC the Escape key when no answer is owed; xterm's Ctrl+F3 is no
    // cursor report.
    EXPECT_EQ(DecodeAllText("\x1b]"), "0x1B00");
    EXPECT_EQ(DecodeAllText("\x1bP"), "0x1900");
    EXPECT_EQ(DecodeAllText("\x1b[1;5R"), "0x6000");
    // An over-long string broken off by an ESC that nothing follows: the
    // string is dropped, the ESC is the Escape key once its time is up.
    KeyDecoder broken;
    broken.Feed("\x1b]2;" + std::string(600, 'x'), 1000);
    EXPECT_EQ(Describe(broken.Feed("\x1b", 1010)), "(nothing)");
    EXPECT_EQ(Describe(broken.Check(5000)), "Esc");
    EXPECT_EQ(broken.MsUntilDeadline(5000), -1);
    KeyDecoder owed;
    owed.AwaitReplies(true);
    owed.Feed("\x1b", 1000);
    EXPECT_EQ(owed.MsUntilDeadline(1000), KeyDecoder::kReplyHoldMs);
    owed.AwaitReplies(false);  // answered meanwhile: the Escape key after its own delay
    EXPECT_EQ(Describe(owed.Check(1025)), "Esc");
}

// clang-format off
TEST(KeyDecoder, DroppingWhatIsHeldDropsTheKeyItBegins) {
    KeyDecoder escape;  // a lone Esc in its wait: the Esc key
    escape.Feed("\x1b", 1000);
    escape.DropHeld();
    EXPECT_EQ(Describe(escape.Feed("x", 1005)), "'x'") << "a key typed after the drop is kept, soon as it comes";
    EXPECT_EQ(Describe(escape.Check(2000)), "(nothing)");

    KeyDecoder begun;  // the start of a sequence, its rest arriving after the drop
    begun.Feed("\x1b[", 1000);
    begun.DropHeld();
    EXPECT_EQ(Describe(begun.Feed("A" "b", 1005)), "'b'");

    KeyDecoder twice;  // Esc Esc: the first went, the second waits and is dropped
    EXPECT_EQ(Describe(twice.Feed("\x1b\x1b", 1000)), "Esc");
    twice.DropHeld();
    EXPECT_EQ(Describe(twice.Check(2000)), "(nothing)");
    EXPECT_EQ(Describe(twice.Feed("\x1b[B", 2000)), "Down");

    KeyDecoder nothing;  // nothing held: nothing to drop
    nothing.DropHeld();
    EXPECT_EQ(DecodeAllText("\x1b"), Describe(DecodeAll(nothing, "\x1b")));
}
// clang-format on

TEST(KeyDecoder, EscapeAloneWaitsForTheDelayThenIsEscape) {
    KeyDecoder decoder;
    EXPECT_EQ(Describe(decoder.Feed("\x1b", 1000)), "(nothing)");
    EXPECT_EQ(decoder.MsUntilDeadline(1000), 25);
    EXPECT_EQ(Describe(decoder.Check(1024)), "(nothing)");
    EXPECT_EQ(Describe(decoder.Check(1025)), "Esc");
    EXPECT_EQ(decoder.MsUntilDeadline(1025), -1);
}

TEST(KeyDecoder, EscapeDelayCanBeLonger) {
    KeyDecoder decoder(100);
    decoder.Feed("\x1b", 0);
    EXPECT_EQ(Describe(decoder.Check(99)), "(nothing)");
    EXPECT_EQ(Describe(decoder.Feed("x", 99)), "0x2D00");  // still Alt+X
    decoder.Feed("\x1b", 200);
    EXPECT_EQ(Describe(decoder.Check(300)), "Esc");
}

TEST(KeyDecoder, EscapeThenALetterIsAltOnlyWithinTheDelay) {
    KeyDecoder quick;
    quick.Feed("\x1b", 0);
    EXPECT_EQ(Describe(quick.Feed("a", 10)), "0x1E00");

    KeyDecoder slow;  // no Check in between: the feed itself settles the old ESC
    slow.Feed("\x1b", 0);
    EXPECT_EQ(Describe(slow.Feed("a", 30)), "Esc 'a'");
}

TEST(KeyDecoder, IncompleteIntroducersSettleAfterTheDelay) {
    EXPECT_EQ(DecodeAllText("\x1b["), "0x1A00");  // Alt+[
    EXPECT_EQ(DecodeAllText("\x1bO"), "0x1800");  // Alt+O
    KeyDecoder decoder;
    decoder.Feed("\x1b[1;", 0);
    // A cut-off sequence may be a reply still on its way: it waits as long as
    // one can take, then is dropped.
    EXPECT_EQ(Describe(decoder.Check(KeyDecoder::kReplyHoldMs)), "(nothing)");
    EXPECT_EQ(Describe(decoder.Feed("A", KeyDecoder::kReplyHoldMs + 100)), "'A'");
}

TEST(KeyDecoder, SequencesSplitAtAnyPointDecodeTheSame) {
    // clang-format off
    const std::string samples[] = {
        "\x1b[1;5A", "\x1bOP", "\x1b[[C", "\x1b[15~", "\x1b[<0;10;5M", std::string("\x1b[M\x20\x2a\x25", 6),
        "\xe2\x96\x91", "x\x1b" "a" "\xc3\xa9" "\x1b[Z",
    };
    // clang-format on
    for (const std::string& s : samples) {
        std::string whole = DecodeAllText(s);
        for (std::size_t cut = 1; cut < s.size(); ++cut) {
            KeyDecoder decoder;
            std::vector<InputEvent> got = decoder.Feed(s.substr(0, cut), 1000);
            for (const InputEvent& e : decoder.Feed(s.substr(cut), 1010)) got.push_back(e);
            for (const InputEvent& e : decoder.Check(9000)) got.push_back(e);
            EXPECT_EQ(Describe(got), whole) << "cut at " << cut << " of a sample of length " << s.size();
        }
    }
}

TEST(KeyDecoder, Utf8CharactersBecomeCp437OrAreDropped) {
    EXPECT_EQ(DecodeAllText("\xc3\xa9"), "0x0082");      // é
    EXPECT_EQ(DecodeAllText("\xc3\x87"), "0x0080");      // Ç
    EXPECT_EQ(DecodeAllText("\xe2\x96\x91"), "0x00B0");  // ░
    EXPECT_EQ(DecodeAllText("\xe2\x95\x94"), "0x00C9");  // ╔
    EXPECT_EQ(DecodeAllText("a\xe2\x82\xac"
                            "b"),
              "'a' 'b'");                                       // € has no CP437 form
    EXPECT_EQ(DecodeAllText("\xf0\x9f\x98\x80"), "(nothing)");  // nor has an emoji
}

TEST(KeyDecoder, Cp437AndLatin1TerminalsSendSingleBytes) {
    KeyDecoder cp437(25, KeyDecoder::Charset::Cp437);
    EXPECT_EQ(Describe(DecodeAll(cp437, "\x82\xb0")), "0x0082 0x00B0");
    KeyDecoder latin1(25, KeyDecoder::Charset::Latin1);
    EXPECT_EQ(Describe(DecodeAll(latin1, "\xe9\xa4")), "0x0082");  // é; ¤ has no CP437 form
}

TEST(KeyDecoder, SgrMouseReportsTheLeftButtonAndTheWheel) {
    EXPECT_EQ(DecodeAllText("\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;11;6m"), "down@10,5 down@11,6 up@11,6");
    EXPECT_EQ(DecodeAllText("\x1b[<2;3;3M\x1b[<2;3;3m\x1b[<1;4;4M\x1b[<66;3;3M\x1b[<128;3;3M"), "(nothing)");
    EXPECT_EQ(DecodeAllText("\x1b[<64;3;3M\x1b[<65;4;5M\x1b[<68;3;3M"), "wheel-up@3,3 wheel-down@4,5 wheel-up@3,3");
    EXPECT_EQ(DecodeAllText("\x1b[<0;120;40M\x1b[<0;120;40m"), "down@120,40 up@120,40");
    EXPECT_EQ(DecodeAllText("\x1b[<0;2;2M\x1b[<35;3;3M"), "down@2,2 up@3,3");  // moved with nothing held
}

std::string X10(int button, int column, int row) {
    return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
           static_cast<char>(32 + row);
}

TEST(KeyDecoder, X10MouseReportsTheLeftButtonAndTheWheel) {
    EXPECT_EQ(DecodeAllText(X10(0, 10, 5) + X10(32, 12, 5) + X10(3, 12, 5)), "down@10,5 down@12,5 up@12,5");
    EXPECT_EQ(DecodeAllText(X10(2, 10, 5) + X10(3, 10, 5)), "(nothing)");
    EXPECT_EQ(DecodeAllText(X10(64, 1, 1) + X10(65, 2, 2)), "wheel-up@1,1 wheel-down@2,2");
    EXPECT_EQ(DecodeAllText(X10(0, 100, 25)), "down@100,25");  // a coordinate byte above 0x7F
}

TEST(KeyDecoder, TerminalsOwnKeyStringsAreUsed) {
    KeyDecoder decoder;
    decoder.AddKeyString("\x1bOw", 0x4400);       // F10 of a VT100-style keypad
    decoder.AddKeyString("\x7f", keys::kDelete);  // SyncTERM: DEL is Delete
    EXPECT_EQ(Describe(DecodeAll(decoder, "\x1bOw\x7f\x08")), "F10 Del Backspace");
}

// The built-in description of SyncTERM (no terminfo entry) and the terminfo
// entries on this machine, fed through the decoder: every key string they name
// decodes to its key.
TEST(KeyDecoder, KeyStringsOfTerminalDescriptionsDecodeToTheirKeys) {
    struct Source {
        const char* term;
        bool useTerminfo;
    };
    const Source sources[] = {{"syncterm", false}, {"xterm-256color", true}, {"linux", true},
                              {"rxvt", true},      {"screen", true},         {"ansi", true}};
    int checked = 0;
    for (const Source& s : sources) {
        Environment env;
        env.Set("TERM", s.term);
        TerminfoEntry entry = s.useTerminfo ? LoadTerminfo(s.term, 1) : TerminfoEntry{};
        if (s.useTerminfo && !entry.found) continue;
        TerminalDescription d = DescribeTerminal(env, "UTF-8", entry);
        for (const auto& [bytes, key] : d.keyStrings) {
            KeyDecoder withTable(25, d.inputCharset);
            KeyDecoder withoutTable(25, d.inputCharset);
            for (const auto& [b, k] : d.keyStrings) withTable.AddKeyString(b, k);
            EXPECT_EQ(Describe(DecodeAll(withTable, bytes)), KeyName(key)) << s.term;
            if (bytes.size() > 1) {
                EXPECT_EQ(Describe(DecodeAll(withoutTable, bytes)), KeyName(key)) << s.term << " without its table";
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 23);  // at least SyncTERM's full set
}

}  // namespace
}  // namespace tv
