// The line mode's menus. A sub-menu's title is the name of the item that
// opened it.
#include "line/line_menus.h"

#include <vector>

#include "line/document.h"
#include "line/field_question.h"
#include "line/numbered_menu.h"
#include "program/menus.h"
#include "record/field_table.h"
#include "text/menu_text.h"

namespace tv {

namespace {

constexpr const char* kMainMenuTitle = "Main Menu";
constexpr const char* kFormHint = "An empty answer keeps what is there; - clears it.";
constexpr const char* kEditingFormHint = "The answer is there to edit; Enter takes it, an empty line keeps it, - clears it.";

std::vector<NumberedItem> ItemsOf(const SmallMenuTexts& texts) {
    std::vector<NumberedItem> items;
    for (const char* text : texts) items.push_back({text, std::nullopt});
    return items;
}

std::string TitleOf(const SmallMenuTexts& texts, int item) {
    return ItemLabel(texts[static_cast<std::size_t>(item - 1)]);
}

// Closes on Exit, q or Esc; returns the item the main menu starts on next:
// the first, or, when Esc closed a document, the item of that document's
// number (as the full-screen menus, built alike, do).
int PacketMenu(LineConsole& console, const Environment& env) {
    const std::vector<NumberedItem> items = ItemsOf(kPacketMenuTexts);
    const std::string title = TitleOf(kMainMenuTexts, kPacketItem);
    int highlight = 1;
    for (;;) {
        const int choice = RunNumberedMenu(console, title, items, highlight);
        if (choice == 0 || choice == kSmallMenuItems) return 1;
        const DocumentEnd end = ShowDocument(console, env, kPacketDocuments[static_cast<std::size_t>(choice - 1)]);
        if (end == DocumentEnd::Escaped) return choice;
        highlight = choice;
    }
}

void FormMenu(LineConsole& console, AppRecord& record, const LineSave& save) {
    const std::vector<NumberedItem> items = ItemsOf(kFormMenuTexts);
    const std::string title = TitleOf(kMainMenuTexts, kFormItem);
    int highlight = 1;
    for (;;) {
        const int choice = RunNumberedMenu(console, title, items, highlight);
        if (choice == 0 || choice == kSmallMenuItems) return;
        if (choice == kOperatorItem) LineForm(console, record, Form::Operator, TitleOf(kFormMenuTexts, choice));
        else if (choice == kSystemItem) LineForm(console, record, Form::System, TitleOf(kFormMenuTexts, choice));
        else save(record);
        highlight = choice;
    }
}

}  // namespace

void LineForm(LineConsole& console, AppRecord& record, Form form, std::string_view title) {
    const std::span<const RecordField> fields = FormFields(form);
    console.Blank();
    console.Say(console.EditsInitialText() ? kEditingFormHint : kFormHint);
    int highlight = 1;
    for (;;) {
        std::vector<NumberedItem> items;
        for (const RecordField& field : fields) items.push_back({field.item, ShownValue(record, field)});
        items.push_back({kFormExitText, std::nullopt});
        const int choice = RunNumberedMenu(console, title, items, highlight);
        if (choice == 0 || choice == static_cast<int>(items.size())) return;
        AskField(console, record, fields[static_cast<std::size_t>(choice - 1)]);
        highlight = choice;
    }
}

void LineMainMenu(LineConsole& console, const Environment& env, AppRecord& record, const LineSave& save,
                  int highlight) {
    const std::vector<NumberedItem> items = ItemsOf(kMainMenuTexts);
    for (;;) {
        const int choice = RunNumberedMenu(console, kMainMenuTitle, items, highlight);
        if (choice == 0 || choice == kSmallMenuItems) return;
        if (choice == kPacketItem) {
            highlight = PacketMenu(console, env);
            continue;
        }
        if (choice == kHistoryItem) ShowDocument(console, env, kHistoryDocument);
        else FormMenu(console, record, save);
        highlight = choice;
    }
}

}  // namespace tv
