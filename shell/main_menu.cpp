#include "shell/main_menu.h"
namespace tv {
void MainMenu(App&) {}
}  // namespace tv
