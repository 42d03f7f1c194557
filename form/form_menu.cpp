// The application form menu: a small boxed menu that opens the operator's
// form, the system form or the save operation, each between a save and a
// restore of the whole screen, and goes back to the main menu on Exit or on an
// Esc pressed in the menu itself (the Esc that closed a form does not close it).
#include "form/form_menu.h"

#include "form/operator_form.h"
#include "form/save_application.h"
#include "form/system_form.h"
#include "program/menus.h"
#include "tui/boxed_menu.h"

namespace tv {

namespace {

constexpr BoxedMenu kFormMenu{.corner = {25, 13}, .texts = kFormMenuTexts};

}  // namespace

void FormMenu(Services& ui, AppRecord& record) {
    FormMenu(ui, record,
             FormMenuScreens{.operatorForm = OperatorForm, .systemForm = SystemForm, .save = SaveApplication});
}

void FormMenu(Services& ui, AppRecord& record, const FormMenuScreens& screens) {
    RunBoxedMenu(ui, kFormMenu, [&](int choice) -> AfterItem {
        if (choice == kOperatorItem) {
            screens.operatorForm(ui, record);
        } else if (choice == kSystemItem) {
            screens.systemForm(ui, record);
        } else {
            screens.save(ui, record);
        }
        return {.highlight = choice};
    });
}

}  // namespace tv
