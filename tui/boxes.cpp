// The program's drawing idioms: shadowed frames and the framed box of the small menus.
#include "tui/boxes.h"

namespace tv {

void DrawShadow(Screen& screen, Rect box, ShadowShape shape) {
    const int bottomWidth = box.width + 2 - shape.bottomFrom - shape.bottomShort;
    screen.FillRect({box.column + shape.bottomFrom, box.row + box.height, bottomWidth, 1}, kShadowFill, kShadowColours);
    screen.FillRect({box.column + box.width, box.row + 1, 2, box.height}, kShadowFill, kShadowColours);
}

void DrawShadowedBox(Screen& screen, Rect box, BoxStyle style, Colours colours, ShadowShape shape) {
    screen.DrawBox(box, style, colours);
    DrawShadow(screen, box, shape);
}

void DrawMenuBox(Screen& screen, Rect box) {
    DrawShadowedBox(screen, box, BoxStyle::Single, {Colour::BrightGreen, Colour::Blue});
    screen.SetColour({Colour::BrightWhite, Colour::Blue});
}

}  // namespace tv
