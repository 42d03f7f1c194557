// The application form menu: the two forms, Save Information, back to the main menu.
#pragma once

namespace tv {
struct App;
void FormMenu(App& app);
}  // namespace tv
