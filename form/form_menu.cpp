#include "form/form_menu.h"
namespace tv {
void FormMenu(App&) {}
}  // namespace tv
