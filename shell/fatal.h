// The program's only fatal error: memory that cannot be had. The terminal is
// restored, one line is written, and the program ends with status 8.
#pragma once

namespace tv {
void InstallOutOfMemoryHandler();
}  // namespace tv
