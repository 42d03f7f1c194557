#include "info/pager.h"
namespace tv {
void ShowTextFile(App&) {}
void MorePrompt(App&) {}
}  // namespace tv
