// The field editing procedure shared by both application forms, with its two
// screen routines: the prompt (value in yellow, prompt line, "==>" marker and
// the input line) and the display of the stored value.
#include "form/field_edit.h"

#include "tui/line_input.h"

namespace tv {

namespace {

constexpr std::size_t kStrVarMax = 127;
constexpr const char* kValueBlanks = "                         ";  // 25 blanks

// A copy from one string variable into another keeps at most 127 characters.
std::string CopyVar(const std::string& text) { return text.substr(0, kStrVarMax); }

void DrawPickList(Screen& screen, const PickList& list) {
    screen.SetColour(11, 1);
    screen.DrawBox(1, 11, 1, list.height, list.width, list.column, list.row);
    for (const PickList::Junction& j : list.junctions) PrintLineAt(screen, j.column, j.row, j.text);
    screen.SetColour(14, 1);
    int row = list.row + 1;
    for (const char* choice : list.choices) PrintLineAt(screen, list.choiceColumn, row++, choice);
}

// The value to store: the answer, or the kept value when the answer is empty.
std::string DecideResult(const App& app, const std::string& kept, CaseRule rule) {
    if (TextLength(app.screen, app.EditBuffer) == 0) {
        return rule == CaseRule::UpperAll ? UpperCase(app.screen, kept) : CopyVar(kept);
    }
    return rule == CaseRule::AsTyped ? CopyVar(app.EditBuffer) : UpperCase(app.screen, app.EditBuffer);
}

}  // namespace

void PrintLine(Screen& screen, std::string_view text) {
    screen.PrintText(text);
    screen.PrintRaw("\r\n");
    screen.ResetColour();
}

void PrintLineAt(Screen& screen, int column, int row, std::string_view text) {
    screen.Locate(column, row);
    PrintLine(screen, text);
}

void PromptField(App& app) {
    Screen& s = app.screen;
    s.SetColour(14, 1);
    PrintLineAt(s, app.ValuePos.column, app.ValuePos.row, app.EditBuffer);
    PrintLineAt(s, app.PromptPos.column, app.PromptPos.row, app.PromptText);
    s.SetColour(15, 1);
    PrintLineAt(s, app.PromptPos.column + 5, app.PromptPos.row + 1, "==>");
    s.SetColour(7, 1);
    s.Locate(app.PromptPos.column + 9, app.PromptPos.row + 1);
    InputLine(s, app.keyboard, app.EditBuffer, kAnswerMax);
}

void ShowFieldValue(App& app) {
    Screen& s = app.screen;
    PrintLineAt(s, app.ValuePos.column, app.ValuePos.row, kValueBlanks);
    PrintLineAt(s, app.ValuePos.column, app.ValuePos.row, app.FieldResult);
    s.SetColour(14, 1);
}

void EditField(App& app, const FieldData& data) {
    std::string& field = app.record.*data.field;
    if (data.capsLockOff) CapsLockOff(app.capsLock);
    const int saved = app.screen.SaveScreen();
    app.EditBuffer = CopyVar(field);
    app.ValuePos = data.valuePos;
    if (data.pickList) DrawPickList(app.screen, *data.pickList);
    app.PromptText = data.prompt;
    PromptField(app);
    app.FieldResult = DecideResult(app, field, data.caseRule);
    app.screen.RestoreScreen(saved);
    ShowFieldValue(app);
    field = app.FieldResult;
    if (*data.rehighlightKeys) app.keyboard.QueueKeys(data.rehighlightKeys);
}

}  // namespace tv
