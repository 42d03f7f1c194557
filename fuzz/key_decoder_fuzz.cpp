// Fuzzes the terminal key and mouse decoder: any bytes, split into reads at any
// points and at any times, give only valid key codes and mouse cells, and a
// lone byte never stays held back once its time is up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/term/key_decoder.h"

namespace {

void CheckEvents(const std::vector<tv::InputEvent>& events) {
    for (const auto& e : events) {
        if (e.type == tv::InputEvent::Type::Key && e.key == 0) __builtin_trap();
        if (e.type == tv::InputEvent::Type::Mouse && (e.column < 1 || e.row < 1)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto charset = static_cast<tv::KeyDecoder::Charset>(data[0] % 3);
    tv::KeyDecoder decoder(25, charset);
    if (data[0] & 4) decoder.AddKeyString("\x1b[V", 0x4900);
    std::uint64_t now = 1000;
    std::size_t i = 2;
    const std::size_t chunk = 1 + data[1] % 16;
    while (i < size) {
        const std::size_t n = std::min(chunk, size - i);
        CheckEvents(decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), n), now));
        now += data[i] % 40;  // sometimes past the Escape timeout, sometimes not
        CheckEvents(decoder.Check(now));
        i += n;
    }
    CheckEvents(decoder.Check(now + 10000));
    if (decoder.MsUntilDeadline(now + 10000) >= 0) __builtin_trap();  // nothing is held back any more
    return 0;
}
