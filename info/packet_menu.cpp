// The information packet menu: a small box over the main menu offering the
// conference listing, the node listing and the network rules, each shown with
// the pager. After a file the menu comes back with the same item highlighted;
// Exit, or Esc in the menu or at the pager's last prompt, closes it.
#include "info/packet_menu.h"

#include <iterator>
#include <string>

#include "info/pager.h"
#include "record/app.h"

namespace tv {

namespace {

struct PacketItem {
    const char* text;
    int row;
    const char* file;     // nullptr: the item leaves the menu
    const char* keysBack;  // keys that bring the highlight from item 1 back here
};

constexpr PacketItem kItems[] = {
    {" &Conference Listing         ", 12, "CONFLIST.TVR", ""},
    {" &Node Listing               ", 13, "HUB&NODE.TVR", queued::kDown[1]},  // Down
    {" Network &Rules              ", 14, "NETRULES.TVR", queued::kUp[2]},  // Up, Up (wrapping)
    {" E&xit to Main Menu          ", 15, nullptr, ""},
};
constexpr int kItemCount = static_cast<int>(std::size(kItems));
constexpr int kItemColumn = 26, kItemWidth = 29;

void DrawPacketBox(App& app) {
    Screen& screen = app.screen;
    screen.DrawBox(1, 10, 1, 6, 31, 25, 11);
    app.menu.SetStandardColours();
    screen.SetColour(15, 1);
    screen.FillRect(8, 0, "\xB0", 1, 31, 27, 17);
    screen.FillRect(8, 0, "\xB0", 6, 2, 56, 12);
}

void DefinePacketMenu(App& app) {
    app.menu.BeginMenu();
    for (const PacketItem& item : kItems) app.menu.AddMenuItem(0, 0, kItemWidth, item.row, kItemColumn, item.text);
}

// Shows one file between a save and a restore of the whole screen, so the box
// and the menu come back as they were.
void ShowPacketFile(App& app, const PacketItem& item) {
    const int saved = app.screen.SaveScreen();
    app.ViewFileName = item.file;
    ShowTextFile(app);
    app.screen.RestoreScreen(saved);
    app.keyboard.QueueKeys(item.keysBack);
}

}  // namespace

void ShowPacketMenu(App& app) {
    DrawPacketBox(app);
    app.SubmenuShown = "YES";
    std::string PacketMenuOpen = "Y";
    while (PacketMenuOpen != "N") {
        DefinePacketMenu(app);
        const int choice = app.menu.RunMenu(kItemCount);
        if (choice >= 1 && choice <= kItemCount) {
            const PacketItem& item = kItems[choice - 1];
            if (item.file) {
                ShowPacketFile(app, item);
                PacketMenuOpen = "Y";
            } else {
                PacketMenuOpen = "N";
            }
        }
        // The last key read may be the menu's Esc or the pager's last answer.
        if (app.keyboard.LastKey == keys::kEsc) PacketMenuOpen = "N";
    }
}

}  // namespace tv
