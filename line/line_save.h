// The save in the line mode: package/'s save without a screen, said line by
// line as the full screen shows it: the notice while TANVERON.CFG is written,
// what the steps print, and the lines of the box that says what was made,
// then Enter to go on.
#pragma once
#include "line/console.h"
#include "package/application_files.h"
#include "platform/os/environment.h"
#include "record/app_record.h"

namespace tv {

SaveOutcome SaveInLineMode(LineConsole& console, const Environment& env, const AppRecord& record);

}  // namespace tv
