// Saving the application on the screen: the writing notice, the steps'
// messages and the box that says which file to forward.
#pragma once
#include "package/application_files.h"
#include "record/app_record.h"
#include "tui/services.h"

namespace tv {
// Saves and packs, and tells the operator what was made; the screen comes back
// as it was. The outcome says whether TANVERON.CFG could be written.
SaveOutcome SaveApplication(Services& ui, const AppRecord& record);
}  // namespace tv
