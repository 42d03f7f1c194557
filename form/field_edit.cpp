// The field editing procedure shared by both application forms, with its two
// screen routines: the prompt (value in yellow, prompt line, "==>" marker and
// the input line) and the display of the stored value.
#include "form/field_edit.h"

#include "record/answer_rule.h"
#include "tui/line_input.h"

namespace tv {

namespace {

constexpr const char* kValueBlanks = "                         ";  // 25 blanks
constexpr Colours kValueLit{Colour::Yellow, Colour::Blue};
constexpr Colours kMarker{Colour::BrightWhite, Colour::Blue};
constexpr Colours kAnswer{Colour::White, Colour::Blue};
constexpr Colours kPickFrame{Colour::BrightCyan, Colour::Blue};
constexpr Colours kPickChoices{Colour::Yellow, Colour::Blue};

void DrawPickList(Screen& screen, const PickList& list, std::span<const char* const> choices) {
    screen.SetColour(kPickFrame);
    screen.DrawBox(list.box, BoxStyle::Single, kPickFrame);
    for (const PickList::Junction& j : list.junctions) PrintLineAt(screen, j.at, j.text);
    screen.SetColour(kPickChoices);
    int row = list.box.row + 1;
    for (const char* choice : choices) PrintLineAt(screen, {list.choiceColumn, row++}, choice);
}

}  // namespace

void PrintValueAt(Screen& screen, Position at, std::string_view value) {
    screen.Locate(at.column, at.row);
    PrintAsTyped(screen, value);
    screen.PrintRaw("\r\n");
    screen.ResetColour();
}

std::string PromptField(Services& ui, const FieldData& data, std::string_view value) {
    Screen& s = ui.screen;
    const Position prompt = data.promptPos;
    s.SetColour(kValueLit);
    PrintValueAt(s, data.valuePos, value);
    PrintLineAt(s, prompt, data.field->prompt);
    s.SetColour(kMarker);
    PrintLineAt(s, {prompt.column + 5, prompt.row + 1}, "==>");
    s.SetColour(kAnswer);
    s.Locate(prompt.column + 9, prompt.row + 1);
    std::string answer;
    InputLine(s, ui.keyboard, answer, {.limit = data.field->maxLength, .takes = TakenIntoAnswer});
    return answer;
}

void ShowFieldValue(Screen& screen, Position valuePos, std::string_view value) {
    PrintLineAt(screen, valuePos, kValueBlanks);
    PrintValueAt(screen, valuePos, value);
    screen.SetColour(kValueLit);
}

void EditField(Services& ui, AppRecord& record, const FieldData& data) {
    std::string& field = record.*data.field->member;
    if (data.field->capsLockOff) CapsLockOff(ui.capsLock);
    std::string result;
    {
        const ScreenSnapshot underPrompt(ui.screen);
        if (data.pickList) DrawPickList(ui.screen, *data.pickList, data.field->choices);
        const std::string answer = PromptField(ui, data, field);
        result = AnswerToStore(*data.field, answer, field);
    }
    ShowFieldValue(ui.screen, data.valuePos, result);
    field = result;
}

}  // namespace tv
