// The menu both application forms build from their rows of the field table,
// the frame drawn around their places, and the loop they run over it.
#include "form/form_screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "program/menus.h"

namespace tv {

namespace {

// The divider stands two columns left of the values beside it.
int DividerColumn(const FieldPlace& place) { return place.valueColumn - 2; }

// The divider's turn on the row `row` from column `from` to column `to`.
void DrawDividerTurn(Screen& s, int row, int from, int to) {
    const bool left = to < from;
    PrintLineAt(s, {from, row}, left ? "\xD9" : "\xC0");
    s.FillRect({std::min(from, to) + 1, row, std::abs(to - from) - 1, 1}, "\xC4", kFormFrame);
    PrintLineAt(s, {to, row}, left ? "\xDA" : "\xBF");
}

void DrawDivider(Screen& s, const FormFrame& frame, std::span<const FieldPlace> places) {
    int column = DividerColumn(places.front()), from = frame.top + 1;
    PrintLineAt(s, {column, frame.top}, "\xC2");
    for (const FieldPlace& place : places) {
        const int next = DividerColumn(place);
        if (next == column) continue;
        const int turn = place.row - 1;
        s.FillRect({column, from, 1, turn - from}, "\xB3", kFormFrame);
        DrawDividerTurn(s, turn, column, next);
        column = next;
        from = turn + 1;
    }
    s.FillRect({column, from, 1, frame.separator - from}, "\xB3", kFormFrame);
    PrintLineAt(s, {column, frame.separator}, "\xC1");
}

}  // namespace

FormLayout LayOutForm(Form form, std::span<const FieldPlace> places) {
    const std::span<const RecordField> rows = FormFields(form);
    const FormFrame frame = FrameOf(places);
    FormLayout layout;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FieldPlace& place = places[i];
        layout.items.push_back(FieldItem(rows[i].item, place.row, place.itemWidth));
        layout.fields.push_back(
            {&rows[i], {place.valueColumn, place.row}, {place.promptColumn, frame.promptRow}, place.pickList});
    }
    layout.items.push_back(FieldItem(kFormExitText, frame.exitRow, places.back().itemWidth));
    return layout;
}

void DrawFormFrame(Screen& s, std::span<const FieldPlace> places, ShadowShape shadow) {
    const FormFrame frame = FrameOf(places);
    const Rect outline{kFormFrameColumn, frame.top, kFormFrameWidth, frame.bottom - frame.top + 1};
    s.DrawBox(outline, BoxStyle::Single, kFormFrame);
    s.DrawBox({kFormFrameColumn, frame.separator, kFormFrameWidth, frame.bottom - frame.separator + 1},
              BoxStyle::Single, kFormFrame);
    DrawShadow(s, outline, shadow);
    s.SetColour(kFormFrame);
    PrintLineAt(s, {kFormFrameColumn, frame.separator}, "\xC3" + std::string(kFormFrameWidth - 2, '\xC4') + "\xB4");
    DrawDivider(s, frame, places);
}

void DrawFieldValues(Screen& screen, const AppRecord& record, std::span<const FieldData> fields) {
    screen.SetColour({Colour::White, Colour::Blue});
    for (const FieldData& f : fields) PrintValueAt(screen, f.valuePos, record.*f.field->member);
    screen.SetColour({Colour::Yellow, Colour::Blue});
}

void RunForm(Services& ui, AppRecord& record, const FormLayout& form) {
    const int exitItem = static_cast<int>(form.fields.size()) + 1;
    int highlight = 1;
    for (;;) {
        const int choice = ui.menu.Run(form.items, highlight);
        if (choice == 0 || choice == exitItem) return;
        EditField(ui, record, form.fields[static_cast<std::size_t>(choice - 1)]);
        // The answer itself never changes the last key; a field chosen with the
        // mouse leaves the key read before it, and an Esc there closes the form.
        if (ui.keyboard.LastKey() == keys::kEscape) return;
        // Back on the field's own item; coming back below the first drops the
        // keys typed ahead meanwhile.
        highlight = choice;
        if (choice != 1) ui.keyboard.ForgetTypedAhead();
    }
}

}  // namespace tv
