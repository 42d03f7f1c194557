// `tanveron --print` and `--check`: hand the files to the application reader,
// a program of its own (tanveron-print), so the interactive program stays free
// of the archive libraries it needs.
#pragma once
#include "shell/command_line.h"

namespace tv {

// Runs the reader in place of this program, for the files and the form the
// command line asks for; returns only when it could not be started (with the
// message written to standard error), with status 1.
int RunApplicationReader(const CommandLine& line);

}  // namespace tv
