// The operator's information form: a framed box with the field menu on the
// left, the values on the right and the prompt area below the separator.
// Each field item edits its field and brings the highlight back onto itself.
#include "form/operator_form.h"

#include <iterator>

#include "form/form_screen.h"

namespace tv {

namespace {

constexpr int kItemWidth = 30, kValueColumn = 37, kPromptColumn = 15;

// The field menu from row 8 down, each value beside its item; the frame, the
// Exit item and the prompt area follow below the last.
const FieldPlace kPlaces[] = {
    {8, kItemWidth, kValueColumn, kPromptColumn},  {9, kItemWidth, kValueColumn, kPromptColumn},
    {10, kItemWidth, kValueColumn, kPromptColumn}, {11, kItemWidth, kValueColumn, kPromptColumn},
    {12, kItemWidth, kValueColumn, kPromptColumn}, {13, kItemWidth, kValueColumn, kPromptColumn},
    {14, kItemWidth, kValueColumn, kPromptColumn},
};
static_assert(std::size(kPlaces) == FieldCount(Form::Operator));

const FormLayout kLayout = LayOutForm(Form::Operator, kPlaces);

void DrawOperatorForm(Screen& s, const AppRecord& record) {
    DrawFormFrame(s, kPlaces);
    DrawFieldValues(s, record, kLayout.fields);
}

}  // namespace

void OperatorForm(Services& ui, AppRecord& record) {
    DrawOperatorForm(ui.screen, record);
    RunForm(ui, record, kLayout);
    ui.screen.SetColour({Colour::White, Colour::Blue});
}

}  // namespace tv
