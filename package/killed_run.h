// What a run killed outright (SIGKILL, a power cut, an OOM kill) left in the
// working folder: the temporary files of TANVERON.CFG, TANVERON.SAV and an
// application file, and the private folder an archive was being made in. A
// run that holds the folder's lock knows no other run is writing them, so it
// removes them before it writes anything. Answers a run was keeping when it
// had to end before they were on disk are kept for the next start.
#pragma once

namespace tv {

// Call with the folder's lock held, before anything is written.
void CleanUpAfterAKilledRun();

}  // namespace tv
