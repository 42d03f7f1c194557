// The information packet menu: conference listing, node listing, network rules.
#pragma once

namespace tv {
struct App;
void ShowPacketMenu(App& app);
}  // namespace tv
