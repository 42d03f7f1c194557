// The operator's information form: a framed box with the field menu on the
// left, the seven values on the right and the prompt area below the divider.
// Each field item edits its field and brings the highlight back onto itself.
#include "form/operator_form.h"

#include <string>

#include "form/field_edit.h"
#include "record/app.h"

namespace tv {

namespace {

constexpr int kItemColumn = 5, kItemWidth = 30, kValueColumn = 37;


struct Item {
    const char* text;
    int row;
};
constexpr Item kItems[] = {
    {" Applying &SysOp's Name       ", 8},  {" SysOp's Street &Address      ", 9},
    {" SysOp's &City of Residence   ", 10}, {" SysOp's S&tate of Residence  ", 11},
    {" SysOp's &ZIP Code             ", 12}, {" SysOp's &Voice Phone Number  ", 13},
    {" SysOp's &Date of Birth       ", 14}, {" E&xit ", 15},
};
constexpr int kItemCount = 8, kExit = 8;

const FieldData kFields[] = {
    {&AppRecord::SysopName, {kValueColumn, 8}, "Enter the SysOp's full legal name ...             ",
     CaseRule::AsTyped, false, nullptr, ""},
    {&AppRecord::StreetAddress, {kValueColumn, 9}, "Enter the SysOp's Street Address           ",
     CaseRule::AsTyped, true, nullptr, queued::kDown[1]},
    {&AppRecord::City, {kValueColumn, 10}, "Enter the SysOp's City of Residence        ", CaseRule::AsTyped,
     true, nullptr, queued::kDown[2]},
    {&AppRecord::State, {kValueColumn, 11}, "Enter the SysOps State  (ie - OH or CA)    ", CaseRule::UpperAll,
     true, nullptr, queued::kDown[3]},
    {&AppRecord::ZipCode, {kValueColumn, 12}, "Enter the SysOp's ZIP Code [ZIP Plus-4 if known)    ",
     CaseRule::AsTyped, false, nullptr, queued::kUp[4]},
    {&AppRecord::VoicePhone, {kValueColumn, 13}, "Enter the SysOp's Voice Phone (XXX-XXX-XXXX)      ",
     CaseRule::UpperNew, false, nullptr, queued::kUp[3]},
    {&AppRecord::BirthDate, {kValueColumn, 14}, "Enter the SysOp's Date of Birth            ", CaseRule::AsTyped,
     true, nullptr, queued::kUp[2]},
};

void DrawOperatorForm(App& app) {
    Screen& s = app.screen;
    app.menu.SetStandardColours();
    s.DrawBox(1, 11, 1, 12, 71, 4, 7);
    s.DrawBox(1, 11, 1, 4, 71, 4, 16);
    s.FillRect(8, 0, "\xB0", 12, 2, 75, 8);
    s.FillRect(8, 0, "\xB0", 1, 71, 6, 20);
    s.SetColour(11, 1);
    PrintLineAt(s, 4, 16, "\xC3" + std::string(69, '\xC4') + "\xB4");
    s.FillRect(11, 1, "\xB3", 8, 1, 35, 8);
    PrintLineAt(s, 35, 7, "\xC2");
    PrintLineAt(s, 35, 16, "\xC1");
    s.SetColour(7, 1);
    for (const FieldData& f : kFields) PrintLineAt(s, f.valuePos.column, f.valuePos.row, app.record.*f.field);
    s.SetColour(14, 1);
}

int RunOperatorMenu(App& app) {
    app.menu.BeginMenu();  // each item keeps its own copy of the text
    for (const Item& item : kItems) app.menu.AddMenuItem(0, 0, kItemWidth, item.row, kItemColumn, item.text);
    return app.menu.RunMenu(kItemCount);
}

}  // namespace

void OperatorForm(App& app) {
    DrawOperatorForm(app);
    std::string runForm = "Y";
    while (runForm != "N") {
        const int choice = RunOperatorMenu(app);
        if (choice >= 1 && choice < kExit) EditField(app, kFields[choice - 1]);
        if (choice == kExit) runForm = "N";
        if (app.keyboard.LastKey == keys::kEsc) runForm = "N";
    }
    app.keyboard.QueueKeys(" ");  // read and ignored by the form menu's next run
    app.screen.SetColour(7, 1);
    app.menu.SetStandardColours();
}

}  // namespace tv
