// clang-format off
// The system information form: a framed box with the field menu on the left,
// the eleven values beside it (the two Features lines below, from column 20)
// and the prompt area under the separator. Modem speed, verification and access
// show a box of suggested answers while they are answered.
#include "form/system_form.h"

#include <iterator>
#include <string>

#include "form/form_screen.h"
#include "program/menus.h"
#include "tui/boxes.h"

namespace tv {

namespace {

constexpr int kValueColumn = 37, kFeaturesColumn = 20;
// The Features lines prompt further left, so that the input starts where their
// values stand.
constexpr Position kPrompt{15, 20}, kFeaturesPrompt{11, 20};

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
// lines below the divider.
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

const FormLayout kLayout = LayOutForm(Form::System, kPlaces, FieldItem(kFormExitText, 18, kFeaturesItemWidth));

void DrawDivider(Screen& s) {
    s.FillRect({35, 5, 1, 10}, "\xB3", kFormFrame);
    s.FillRect({18, 16, 1, 3}, "\xB3", kFormFrame);
    PrintLineAt(s, {35, 4}, "\xC2");
    PrintLineAt(s, {35, 15}, "\xD9");
    PrintLineAt(s, {18, 15}, "\xDA");
    s.FillRect({19, 15, 16, 1}, "\xC4", kFormFrame);
    PrintLineAt(s, {18, 19}, "\xC1");
}

void DrawSystemForm(Screen& s, const AppRecord& record) {
    s.DrawBox({4, 4, 71, 19}, BoxStyle::Single, kFormFrame);
    s.DrawBox({4, 19, 71, 4}, BoxStyle::Single, kFormFrame);
    // The two boxes' outline; the bottom shadow starts one column early.
    DrawShadow(s, {4, 4, 71, 19}, {.bottomFrom = 1});
    s.SetColour(kFormFrame);
    PrintLineAt(s, {4, 19}, "\xC3" + std::string(69, '\xC4') + "\xB4");
    DrawDivider(s);
    DrawFieldValues(s, record, kLayout.fields);
}

}  // namespace

void SystemForm(Services& ui, AppRecord& record) {
    DrawSystemForm(ui.screen, record);
    RunForm(ui, record, kLayout);
    ui.screen.SetColour({Colour::White, Colour::Blue});
}

}  // namespace tv
