// The program's drawing idioms: a frame with its drop shadow, and the framed
// box that the main menu, the packet menu and the form menu stand in.
#pragma once
#include "tui/drawing.h"
#include "tui/screen.h"

namespace tv {

// The shade every shadow is drawn with: ░ in gray on black.
inline constexpr const char* kShadowFill = "\xB0";
inline constexpr Colours kShadowColours{Colour::Gray, Colour::Black};

// The shape of a drop shadow: two columns right of the box from its second row
// to one row below it, and the row below the box from bottomFrom columns right
// of its left edge to bottomShort columns short of the far edge of that right
// shadow. Most boxes have the usual shape; a few screens' shadows are cut
// differently.
struct ShadowShape {
    int bottomFrom = 2;
    int bottomShort = 0;
};
void DrawShadow(Screen& screen, Rect box, ShadowShape shape = {});

// A frame with its drop shadow; the current colour is left as it was.
void DrawShadowedBox(Screen& screen, Rect box, BoxStyle style, Colours colours, ShadowShape shape = {});

// A single frame in bright green on blue with its shadow; leaves bright white
// on blue as the current colour.
void DrawMenuBox(Screen& screen, Rect box);

}  // namespace tv
