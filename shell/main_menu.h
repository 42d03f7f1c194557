// The main menu loop: information packet, history, application form, exit.
#pragma once

namespace tv {
struct App;
void MainMenu(App& app);
}  // namespace tv
