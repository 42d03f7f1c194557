#include "package/save_application.h"
namespace tv {
void SaveApplication(App&) {}
}  // namespace tv
