// What both application forms share: the values drawn beside the field menu,
// and the loop that edits the field chosen until Exit or Esc.
#pragma once
#include <span>
#include <vector>

#include "form/field_edit.h"

namespace tv {

// The forms' frames and dividers.
inline constexpr Colours kFormFrame{Colour::BrightCyan, Colour::Blue};

// The forms' field menus stand in one column from column 5.
constexpr int kFieldItemColumn = 5;
inline MenuItem FieldItem(std::string_view text, int row, int width) {
    return {.text = std::string(text), .at = {kFieldItemColumn, row}, .width = width};
}

// Where a form shows one of its fields: the menu item and the value stand on
// one row.
struct FieldPlace {
    int row;
    int itemWidth;
    int valueColumn;
    Position promptPos;
    const PickList* pickList = nullptr;
};

// A form's menu and what its items edit: the items of the form's rows of the
// field table, in their order, then the Exit item.
struct FormLayout {
    std::vector<MenuItem> items;
    std::vector<FieldData> fields;
};
// One place for each of the form's rows, in their order (a form checks that it
// has as many as FieldCount says when it compiles).
FormLayout LayOutForm(Form form, std::span<const FieldPlace> places, const MenuItem& exitItem);

// Prints every field's value as it stands at its place in the values' colour.
void DrawFieldValues(Screen& screen, const AppRecord& record, std::span<const FieldData> fields);

// Runs the form's menu: the items of the fields in order, then the Exit item.
// Each chosen field is edited and the highlight comes back on its item; the
// form closes on Exit, on Esc, or when the last key read before the edit was Esc.
void RunForm(Services& ui, AppRecord& record, const FormLayout& form);

}  // namespace tv
