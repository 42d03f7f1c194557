// Saving the application: TANVERON.CFG, the .APP copy, the archive, the notice.
#pragma once

namespace tv {
struct App;
void SaveApplication(App& app);
}  // namespace tv
