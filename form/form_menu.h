// The application form menu: the two forms, Save Information, back to the main menu.
#pragma once

namespace tv {
struct App;

// The screens the form menu opens; tests put their own in their place.
struct FormMenuScreens {
    void (*operatorForm)(App&);
    void (*systemForm)(App&);
    void (*save)(App&);
};

void FormMenu(App& app);
void FormMenu(App& app, const FormMenuScreens& screens);
}  // namespace tv
