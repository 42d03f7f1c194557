// The menu both application forms build from their rows of the field table,
// and the loop they run over it.
#include "form/form_screen.h"

namespace tv {

FormLayout LayOutForm(Form form, std::span<const FieldPlace> places, const MenuItem& exitItem) {
    const std::span<const RecordField> rows = FormFields(form);
    FormLayout layout;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FieldPlace& place = places[i];
        layout.items.push_back(FieldItem(rows[i].item, place.row, place.itemWidth));
        layout.fields.push_back({&rows[i], {place.valueColumn, place.row}, place.promptPos, place.pickList});
    }
    layout.items.push_back(exitItem);
    return layout;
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
