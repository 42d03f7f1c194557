// The system information form: the BBS's eleven fields, three with a pick list.
#pragma once

namespace tv {
struct App;
void SystemForm(App& app);
}  // namespace tv
