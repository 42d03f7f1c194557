// Turns the bytes a terminal sends into PC key codes and left-button mouse
// events; the terminal's answers to the primary device attributes request
// are counted, never taken for keys, and no reply of a terminal (device
// attributes, a cursor report, an OSC or DCS string) is ever a key: one begun
// is held across reads for as long as a reply can take to arrive whole, and
// one longer than any reply is dropped whole, up to its end. Pure: no I/O and no clock of its own; the
// caller passes the time of every feed, so Escape alone (after a short pause)
// versus an escape sequence, and sequences split across reads, are worked out
// without sleeping.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/charset/key_codes.h"
#include "platform/os/input.h"

namespace tv {

class KeyDecoder {
public:
    // How typed characters beyond ASCII arrive: UTF-8, CP437 bytes (a CP437
    // terminal such as SyncTERM) or ISO 8859-1 bytes (other 8-bit locales).
    enum class Charset { Utf8, Cp437, Latin1 };

    // escapeDelayMs: how long a lone ESC waits for the rest of a sequence.
    explicit KeyDecoder(int escapeDelayMs = 25, Charset charset = Charset::Utf8);

    // How long a begun reply (ESC [, ESC ] or ESC P and more) waits
    // for its rest: a reply comes in pieces as the link between the terminal
    // and the program cuts it.
    static constexpr int kReplyHoldMs = 1000;
    // The longest reply taken; a longer one is dropped whole.
    static constexpr std::size_t kLongestReply = 512;

    // Adds a key string the terminal's description names (terminfo). Strings
    // that start with ESC are matched as whole sequences; a single DEL byte
    // named as the Delete key makes DEL mean Delete instead of Backspace.
    void AddKeyString(std::string_view bytes, std::uint16_t key);

    // Decodes bytes that arrived at nowMs; complete keys and mouse events come out.
    std::vector<InputEvent> Feed(std::string_view bytes, std::uint64_t nowMs);
    // Decodes bytes that were already waiting behind the last ones fed (a
    // read cut short by its size): they go on from what is held back,
    // whatever the time, as the terminal sent them together.
    std::vector<InputEvent> FeedFollowing(std::string_view bytes);
    // Settles a held-back incomplete sequence once its time is up (a lone ESC
    // becomes the Escape key); returns what that produced.
    std::vector<InputEvent> Check(std::uint64_t nowMs);
    // Milliseconds from nowMs until Check has something to settle; -1 when
    // nothing is held back.
    int MsUntilDeadline(std::uint64_t nowMs) const;
    // While the terminal owes the program an answer to a request, a lone ESC
    // may be the first byte of that answer cut from the rest: it then waits
    // as long as a reply may take (any byte that follows settles it at once).
    void AwaitReplies(bool awaited) { repliesAwaited_ = awaited; }
    // Drops the key whose bytes are held back. A lone ESC in its wait is taken
    // for the Escape key (a terminal sends a sequence in one piece), so what
    // comes next is a key of its own; the start of a longer sequence is
    // dropped with the bytes that complete it.
    void DropHeld();
    // The answers to a primary device attributes request decoded since the
    // last call (ESC [ ? ... c, or ESC [ = ... c from a CTerm terminal such as
    // SyncTERM).
    int TakeAttributeAnswers() {
        const int answers = attributeAnswers_;
        attributeAnswers_ = 0;
        return answers;
    }

private:
    void Decode(std::vector<InputEvent>& out, bool final);
    // Each returns the bytes used from the front of pending_, or 0 for "need more".
    std::size_t DecodeEscape(std::vector<InputEvent>& out, bool final);
    std::size_t DecodeControlSequence(std::vector<InputEvent>& out, bool final);
    std::size_t DecodeSs3(std::vector<InputEvent>& out, bool final);
    std::size_t DecodeX10Mouse(std::vector<InputEvent>& out, bool final);
    std::size_t DecodeString(bool final);
    // The bytes of an over-long reply still coming, dropped; 0 for "need more".
    std::size_t Discard(bool final);
    // How long what is held may wait for more bytes.
    int HoldMs() const;
    bool Holding() const { return !pending_.empty() || discarding_ != Discarding::None; }
    std::size_t DecodeUtf8(std::vector<InputEvent>& out, bool final);
    void DecodePlainByte(std::vector<InputEvent>& out, std::uint8_t b);
    void EmitMouse(std::vector<InputEvent>& out, int button, bool release, int column, int row);

    int escapeDelayMs_;
    Charset charset_;
    std::string pending_;
    std::size_t droppedBytes_ = 0;  // at the front of pending_: what they decode to is dropped
    // The rest of an over-long reply is still to come and is dropped.
    enum class Discarding { None, ControlSequence, String };
    Discarding discarding_ = Discarding::None;
    int attributeAnswers_ = 0;
    std::uint64_t lastByteMs_ = 0;
    bool repliesAwaited_ = false;
    bool delIsDelete_ = false;
    bool lastWasCr_ = false;
    bool leftDown_ = false;
    std::map<std::string, std::uint16_t, std::less<>> keyStrings_;
};

}  // namespace tv
