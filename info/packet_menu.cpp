#include "info/packet_menu.h"
namespace tv {
void ShowPacketMenu(App&) {}
}  // namespace tv
