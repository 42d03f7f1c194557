// The information packet menu: conference listing, node listing, network rules.
#pragma once
#include "tui/services.h"

namespace tv {

// How the packet menu closed.
struct PacketMenuEnd {
    // The item the main menu comes back on: when Esc at a document's closing
    // prompt closed the packet menu, the main menu's item of the same number
    // as that document's item; otherwise its first item.
    int nextHighlight = 1;
};

PacketMenuEnd ShowPacketMenu(Services& ui);

}  // namespace tv
