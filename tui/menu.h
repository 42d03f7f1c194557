// The menu engine: items at fixed positions with hot keys, one highlighted,
// chosen by Enter, hot key or mouse; RunMenu returns the item's number or 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/keyboard.h"
#include "tui/screen.h"

namespace tv {

constexpr std::size_t kMenuTableSize = 40;
constexpr std::size_t kMenuTextMax = 121;

struct MenuItem {
    std::string Text;  // at most 121 characters, may hold the "&" marker
    int Column = 1;
    int Row = 1;
    int Width = 0;
    int Number = 0;
    int Group = 0;
    std::uint16_t KeyCode = 0;
    int ChildIndex = -1;
    std::uint8_t DropDownWidth = 0, DropDownRows = 0;
    int ParentIndex = 0;
};

struct MenuColours {
    int NormalFore = 7, NormalBack = 0;
    int HotFore = 7, HotBack = 0;
    int HighlightFore = 0, HighlightBack = 7;
    int FillFore = 7, FillBack = 0;
    int HotKeySelects = 0;
    int HotKeyStyle = 1;
    int Unused = 1;
    int BoxShadow = 0;
};

class MenuEngine {
public:
    MenuEngine(Screen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}

    void BeginMenu();
    void AddMenuItem(std::uint16_t keyCode, int group, int width, int row, int column, std::string_view text);
    void SetMenuColours(int normalFore, int normalBack, int hotFore, int hotBack, int highlightFore,
                        int highlightBack, int fillFore, int fillBack, int hotKeySelects, int hotKeyStyle,
                        int unused, int boxShadow);
    // The twelve values every menu of the program uses.
    void SetStandardColours() { SetMenuColours(15, 1, 14, 1, 15, 2, 15, 1, 1, 0, 1, 0); }
    int RunMenu(int count);

    const std::vector<MenuItem>& MenuTable() const { return table_; }
    const MenuColours& Colours() const { return colours_; }

private:
    enum class Outcome { Running, Chosen, Escaped };

    void RemoveEmptyItems();
    void DrawNormal(const MenuItem& item);
    void DrawHighlighted(const MenuItem& item);
    void MoveTo(std::size_t index);
    Outcome ActOnKey(std::uint16_t key);
    Outcome FollowMouse();
    void EndRun(const Screen::ColourState& colours);
    std::ptrdiff_t SpatialMove(std::uint16_t key) const;
    std::ptrdiff_t HotKeySearch(std::uint16_t key) const;
    bool Matches(const MenuItem& item, std::uint16_t key) const;
    std::ptrdiff_t ItemAt(int column, int row) const;

    Screen& screen_;
    Keyboard& keyboard_;
    std::vector<MenuItem> table_;
    MenuColours colours_;
    std::size_t count_ = 0;    // items of the running menu
    std::size_t current_ = 0;  // index of the highlighted item
    bool following_ = false;   // a button press is being followed
    int pressColumn_ = 0, pressRow_ = 0;
};

}  // namespace tv
