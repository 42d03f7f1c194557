// The information packet menu: a small box over the main menu offering the
// conference listing, the node listing and the network rules, each shown with
// the pager. After a document the menu comes back with the same item
// highlighted; Exit, or Esc in the menu or at the pager's last prompt, closes it.
#include "info/packet_menu.h"

#include "info/pager.h"
#include "program/menus.h"
#include "tui/boxed_menu.h"

namespace tv {

namespace {

constexpr BoxedMenu kPacketMenu{.corner = {25, 11}, .texts = kPacketMenuTexts};

}  // namespace

PacketMenuEnd ShowPacketMenu(Services& ui) {
    const AfterItem end = RunBoxedMenu(ui, kPacketMenu, [&](int choice) -> AfterItem {
        const ScreenEnd shown = ShowTextFile(ui, kPacketDocuments[static_cast<std::size_t>(choice - 1)]);
        // Coming back to an item below the first drops the keys typed ahead
        // while the document was shown.
        return {.highlight = choice, .dropTypedAhead = choice != 1, .close = shown == ScreenEnd::Escaped};
    });
    return {.nextHighlight = end.highlight};
}

}  // namespace tv
