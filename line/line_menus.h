// The line mode's menus: the main menu and the screens it opens (the
// information packet, the history, the application form with its two forms
// and its Save Information), each a numbered menu that comes back with the
// item the full-screen menu would highlight as its Enter.
#pragma once
#include <functional>

#include "line/console.h"
#include "package/application_files.h"
#include "platform/os/environment.h"
#include "record/app_record.h"
#include "record/field_table.h"

namespace tv {

// Saves the record (Save Information on the form menu) and says what it made.
using LineSave = std::function<SaveOutcome(const AppRecord&)>;

// Runs until Exit, q or Esc in the main menu itself; Enter takes the item
// given until another is used.
void LineMainMenu(LineConsole& console, const Environment& env, AppRecord& record, const LineSave& save,
                  int highlight = 1);

// One form's field menu: the fields with their answers, then Exit; each field
// chosen is asked and the menu comes back with it as the default.
void LineForm(LineConsole& console, AppRecord& record, Form form, std::string_view title);

}  // namespace tv
