// clang-format off
// The system information form: a framed box with the field menu on the left,
// the values beside it (the two Features lines below, from column 20)
// and the prompt area under the separator. Modem speed, verification and access
// show a box of suggested answers while they are answered.
#include "form/system_form.h"

#include <iterator>

#include "form/form_screen.h"

namespace tv {

namespace {

constexpr int kValueColumn = 37, kFeaturesColumn = 20;
// The Features lines prompt further left, so that the input starts where their
// values stand.
constexpr int kPrompt = 15, kFeaturesPrompt = 11;

constexpr int kItemWidth = 30, kFeaturesItemWidth = 12;

// Each box hangs from the value column below its field; the choices stand at
// column 37 from the row under the box's top edge.
const PickList kModemSpeeds{.box = {35, 8, 17, 11},
                            .junctions = {{"\xC3", {35, 8}}, {"\xB4", {35, 15}}},
                            .choiceColumn = 37};
const PickList kVerification{.box = {35, 9, 23, 7},
                             .junctions = {{"\xC3", {35, 9}}, {"\xC1", {35, 15}}},
                             .choiceColumn = 37};
const PickList kAccess{.box = {35, 10, 16, 5},
                       .junctions = {{"\xC3", {35, 10}}, {"\xC3", {35, 14}}},
                       .choiceColumn = 37};

// The field menu from row 5 down, each value beside its item; the Features
// lines below the divider's turn. The frame, the Exit item and the prompt area
// follow below the last.
const FieldPlace kPlaces[] = {
    {5, kItemWidth, kValueColumn, kPrompt},
    {6, kItemWidth, kValueColumn, kPrompt},
    {7, kItemWidth, kValueColumn, kPrompt, &kModemSpeeds},
    {8, kItemWidth, kValueColumn, kPrompt, &kVerification},
    {9, kItemWidth, kValueColumn, kPrompt, &kAccess},
    {10, kItemWidth, kValueColumn, kPrompt},
    {11, kItemWidth, kValueColumn, kPrompt},
    {12, kItemWidth, kValueColumn, kPrompt},
    {13, kItemWidth, kValueColumn, kPrompt},
    {16, kFeaturesItemWidth, kFeaturesColumn, kFeaturesPrompt},
    {17, kFeaturesItemWidth, kFeaturesColumn, kFeaturesPrompt},
};
// clang-format on
static_assert(std::size(kPlaces) == FieldCount(Form::System));

const FormLayout kLayout = LayOutForm(Form::System, kPlaces);

void DrawSystemForm(Screen& s, const AppRecord& record) {
    // The bottom shadow starts one column early.
    DrawFormFrame(s, kPlaces, {.bottomFrom = 1});
    DrawFieldValues(s, record, kLayout.fields);
}

}  // namespace

void SystemForm(Services& ui, AppRecord& record) {
    DrawSystemForm(ui.screen, record);
    RunForm(ui, record, kLayout);
    ui.screen.SetColour({Colour::White, Colour::Blue});
}

}  // namespace tv
