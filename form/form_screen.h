// What both application forms share: the frame drawn around their places, the
// values drawn beside the field menu, and the loop that edits the field chosen
// until Exit or Esc.
#pragma once
#include <span>
#include <vector>

#include "form/field_edit.h"
#include "tui/boxes.h"

namespace tv {

// The forms' frames and dividers.
inline constexpr Colours kFormFrame{Colour::BrightCyan, Colour::Blue};

// The forms' field menus stand in one column from column 5.
constexpr int kFieldItemColumn = 5;
inline MenuItem FieldItem(std::string_view text, int row, int width) {
    return {.text = std::string(text), .at = {kFieldItemColumn, row}, .width = width};
}

// Where a form shows one of its fields: the menu item and the value stand on
// one row; the prompt stands in the frame's prompt row from promptColumn.
struct FieldPlace {
    int row;
    int itemWidth;
    int valueColumn;
    int promptColumn;
    const PickList* pickList = nullptr;
};

// A form's frame, which follows from its places: the top edge one row above
// the first field, the Exit item one row below the last field, then the
// separator, the prompt row, the input row and the bottom edge. The frame
// spans columns 4 to 74.
struct FormFrame {
    int top, exitRow, separator, promptRow, bottom;
};
inline constexpr int kFormFrameColumn = 4, kFormFrameWidth = 71;
constexpr FormFrame FrameOf(std::span<const FieldPlace> places) {
    const int exitRow = places.back().row + 1;
    return {.top = places.front().row - 1,
            .exitRow = exitRow,
            .separator = exitRow + 1,
            .promptRow = exitRow + 2,
            .bottom = exitRow + 4};
}

// A form's menu and what its items edit: the items of the form's rows of the
// field table, in their order, then the Exit item.
struct FormLayout {
    std::vector<MenuItem> items;
    std::vector<FieldData> fields;
};
// One place for each of the form's rows, in their order (a form checks that it
// has as many as FieldCount says when it compiles); the Exit item stands below
// the last place, as wide as its item.
FormLayout LayOutForm(Form form, std::span<const FieldPlace> places);

// Draws the frame around the places: the box, the separator above the prompt
// area, the drop shadow (shaped as asked) and the divider between the items
// and the values. The divider runs down two columns left of the values and,
// where the values move to another column, turns along the row above the
// first value there.
void DrawFormFrame(Screen& screen, std::span<const FieldPlace> places, ShadowShape shadow = {});

// Prints every field's value as it stands at its place in the values' colour.
void DrawFieldValues(Screen& screen, const AppRecord& record, std::span<const FieldData> fields);

// Runs the form's menu: the items of the fields in order, then the Exit item.
// Each chosen field is edited and the highlight comes back on its item; the
// form closes on Exit, on Esc, or when the last key read before the edit was Esc.
void RunForm(Services& ui, AppRecord& record, const FormLayout& form);

}  // namespace tv
