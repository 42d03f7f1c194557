// `tanveron --save FILE`: an application saved without the screens. The
// answers of FILE (JSON as --print --json prints it, or an application file)
// are taken over the folder's TANVERON.CFG through the forms' rules, and the
// save runs as Save Information runs it; what its box would say is printed as
// lines on standard output, every problem on standard error.
#pragma once
#include <cstdio>
#include <string>

#include "platform/os/environment.h"

namespace tv {

// The answer file as read, where the command was given (before -C moves the
// program to the folder it saves in).
struct AnswerInput {
    std::string name;     // as given; "-": standard input
    std::string bytes;    // the whole file, when problem is empty
    std::string problem;  // why it could not be read
};

// Reads the file of that name, or all of in for "-": at most a megabyte.
AnswerInput ReadAnswerInput(const std::string& name, std::FILE* in);

// Runs the save in the working folder; dryRun: check the answers and say what
// would be written, writing nothing. Returns 0 when the file to forward was
// made (or, on a dry run, would be), 1 when it was not: the answers refused
// (then nothing is written), the folder's TANVERON.CFG unreadable, or the
// save unable to make the file.
int SaveFromFile(const AnswerInput& input, bool dryRun, const Environment& env, std::FILE* out, std::FILE* err);

}  // namespace tv
