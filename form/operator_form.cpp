// The operator's information form: a framed box with the field menu on the
// left, the seven values on the right and the prompt area below the divider.
// Each field item edits its field and brings the highlight back onto itself.
#include "form/operator_form.h"

#include <iterator>
#include <string>

#include "form/form_screen.h"
#include "program/menus.h"
#include "tui/boxes.h"

namespace tv {

namespace {

constexpr int kItemWidth = 30, kValueColumn = 37;
constexpr Position kPrompt{15, 17};

// The field menu from row 8 down, each value beside its item.
const FieldPlace kPlaces[] = {
    {8, kItemWidth, kValueColumn, kPrompt},  {9, kItemWidth, kValueColumn, kPrompt},
    {10, kItemWidth, kValueColumn, kPrompt}, {11, kItemWidth, kValueColumn, kPrompt},
    {12, kItemWidth, kValueColumn, kPrompt}, {13, kItemWidth, kValueColumn, kPrompt},
    {14, kItemWidth, kValueColumn, kPrompt},
};
static_assert(std::size(kPlaces) == FieldCount(Form::Operator));

const FormLayout kLayout = LayOutForm(Form::Operator, kPlaces, FieldItem(kFormExitText, 15, kItemWidth));

void DrawOperatorForm(Screen& s, const AppRecord& record) {
    s.DrawBox({4, 7, 71, 12}, BoxStyle::Single, kFormFrame);
    s.DrawBox({4, 16, 71, 4}, BoxStyle::Single, kFormFrame);
    // The right shadow stops at the lower box's last row.
    s.FillRect({75, 8, 2, 12}, kShadowFill, kShadowColours);
    s.FillRect({6, 20, 71, 1}, kShadowFill, kShadowColours);
    s.SetColour(kFormFrame);
    PrintLineAt(s, {4, 16}, "\xC3" + std::string(69, '\xC4') + "\xB4");
    s.FillRect({35, 8, 1, 8}, "\xB3", kFormFrame);
    PrintLineAt(s, {35, 7}, "\xC2");
    PrintLineAt(s, {35, 16}, "\xC1");
    DrawFieldValues(s, record, kLayout.fields);
}

}  // namespace

void OperatorForm(Services& ui, AppRecord& record) {
    DrawOperatorForm(ui.screen, record);
    RunForm(ui, record, kLayout);
    ui.screen.SetColour({Colour::White, Colour::Blue});
}

}  // namespace tv
