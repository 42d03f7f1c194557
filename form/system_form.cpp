// The system information form: a framed box with the field menu on the left,
// the eleven values beside it (the two Features lines below, from column 20)
// and the prompt area under the separator. Modem speed, verification and access
// show a box of suggested answers while they are answered.
#include "form/system_form.h"

#include <string>

#include "form/field_edit.h"
#include "record/app.h"

namespace tv {

namespace {

constexpr int kItemColumn = 5, kValueColumn = 37, kFeaturesColumn = 20;
constexpr int kPromptColumn = 15, kFeaturesPromptColumn = 11;


struct Item {
    const char* text;
    int row, width;
};
constexpr Item kItems[] = {
    {" &BBS's Name                  ", 5, 30},  {" BBS's &Phone Number          ", 6, 30},
    {" BBS's Highest &Modem speed   ", 7, 30},  {" BBS's &Verification Process  ", 8, 30},
    {" BBS's &Access Requirements   ", 9, 30},  {" Your &BBS's .QWK packet ID   ", 10, 30},
    {" BBS's '&Online Since' Date    ", 11, 30}, {" Your BBS's &Number of Users   ", 12, 30},
    {" Requested &HUB System         ", 13, 30}, {" Features &1 ", 16, 12},
    {" Features &2 ", 17, 12},                  {" E&xit ", 18, 12},
};
constexpr int kItemCount = 12, kExit = 12, kFirstFeatures = 10;

// Each box hangs from the value column below its field; the choices stand at
// column 37 from the row under the box's top edge.
const PickList kModemSpeeds{.height = 11, .width = 17, .column = 35, .row = 8,
                            .junctions = {{"\xC3", 35, 8}, {"\xB4", 35, 15}},
                            .choices = {"A) 28800", "B) 24000", "C) 21600", "D) 19200", "E) 16800", "F) 14400",
                                        "G) 9600", "H) 2400", "I) OTHER"},
                            .choiceColumn = 37};
const PickList kVerification{.height = 7, .width = 23, .column = 35, .row = 9,
                             .junctions = {{"\xC3", 35, 9}, {"\xC1", 35, 15}},
                             .choices = {"Z) 1st Call Access", "Y) Callback US    ", "X) Loc Callback   ",
                                         "W) Validation Req.", "V) Mail-in Validat"},
                             .choiceColumn = 37};
const PickList kAccess{.height = 5, .width = 16, .column = 35, .row = 10,
                       .junctions = {{"\xC3", 35, 10}, {"\xC3", 35, 14}},
                       .choices = {"R = Ratio   ", "N = No Ratio", "$ = Pay Only"},
                       .choiceColumn = 37};

const FieldData kFields[] = {
    {&AppRecord::BbsName, {kValueColumn, 5}, "Enter your the applying BBS's Name                 ",
     CaseRule::AsTyped, true, nullptr, ""},
    {&AppRecord::BbsPhone, {kValueColumn, 6}, "Enter your BBS's Phone Number (XXX-XXX-XXXX).", CaseRule::UpperNew,
     false, nullptr, queued::kDown[1]},
    {&AppRecord::ModemSpeed, {kValueColumn, 7}, "Enter your BBS's highest Modem Speed         ",
     CaseRule::UpperAll, false, &kModemSpeeds, queued::kDown[2]},
    {&AppRecord::Verification, {kValueColumn, 8}, "Enter your BBS's Verification Process        ",
     CaseRule::UpperAll, false, &kVerification, queued::kDown[3]},
    {&AppRecord::Access, {kValueColumn, 9}, "Enter your BBS's Access Requirements         ", CaseRule::UpperAll,
     false, &kAccess, queued::kDown[4]},
    {&AppRecord::QwkId, {kValueColumn, 10}, "Enter your BBS' .QWK packet ID/Name                ",
     CaseRule::UpperAll, true, nullptr, queued::kDown[5]},
    {&AppRecord::OnlineSince, {kValueColumn, 11}, "Enter your BBS's 'Online Since' Date                ",
     CaseRule::UpperAll, false, nullptr, queued::kDown[6]},
    {&AppRecord::UserCount, {kValueColumn, 12}, "Enter the Number Of Users on your BBS               ",
     CaseRule::AsTyped, false, nullptr, queued::kUp[5]},
    {&AppRecord::HubSystem, {kValueColumn, 13}, "Enter The HUB System you would prefer (or 'NONE')   ",
     CaseRule::AsTyped, false, nullptr, queued::kUp[4]},
    {&AppRecord::Features1, {kFeaturesColumn, 16}, "List some Features of your BBS (Line 1 of 2)        ",
     CaseRule::AsTyped, false, nullptr, queued::kUp[3]},
    {&AppRecord::Features2, {kFeaturesColumn, 17}, "List some Features of your BBS (Line 2 of 2)        ",
     CaseRule::AsTyped, false, nullptr, queued::kUp[2]},
};

void DrawDivider(Screen& s) {
    s.FillRect(11, 1, "\xB3", 10, 1, 35, 5);
    s.FillRect(11, 1, "\xB3", 3, 1, 18, 16);
    PrintLineAt(s, 35, 4, "\xC2");
    PrintLineAt(s, 35, 15, "\xD9");
    PrintLineAt(s, 18, 15, "\xDA");
    s.FillRect(11, 1, "\xC4", 1, 16, 19, 15);
    PrintLineAt(s, 18, 19, "\xC1");
}

void DrawSystemForm(App& app) {
    Screen& s = app.screen;
    app.menu.SetStandardColours();
    s.DrawBox(1, 11, 1, 19, 71, 4, 4);
    s.DrawBox(1, 11, 1, 4, 71, 4, 19);
    s.FillRect(8, 0, "\xB0", 19, 2, 75, 5);
    s.FillRect(8, 0, "\xB0", 1, 70, 5, 23);
    s.SetColour(11, 1);
    PrintLineAt(s, 4, 19, "\xC3" + std::string(69, '\xC4') + "\xB4");
    DrawDivider(s);
    s.SetColour(7, 1);
    for (const FieldData& f : kFields) PrintLineAt(s, f.valuePos.column, f.valuePos.row, app.record.*f.field);
    s.SetColour(14, 1);
}

int RunSystemMenu(App& app) {
    app.menu.BeginMenu();  // each item keeps its own copy of the text
    for (const Item& item : kItems) app.menu.AddMenuItem(0, 0, item.width, item.row, kItemColumn, item.text);
    return app.menu.RunMenu(kItemCount);
}

void EditSystemField(App& app, int item) {
    // The Features lines prompt further left, so that the input starts where
    // their values stand.
    if (item >= kFirstFeatures) app.PromptPos.column = kFeaturesPromptColumn;
    EditField(app, kFields[item - 1]);
}

}  // namespace

void SystemForm(App& app) {
    DrawSystemForm(app);
    std::string runForm = "Y";
    while (runForm != "N") {
        app.PromptPos.column = kPromptColumn;
        const int choice = RunSystemMenu(app);
        if (choice >= 1 && choice < kExit) EditSystemField(app, choice);
        if (choice == kExit) runForm = "N";
        if (app.keyboard.LastKey == keys::kEsc) runForm = "N";
    }
    app.screen.SetColour(7, 1);
    app.menu.SetStandardColours();
}

}  // namespace tv
