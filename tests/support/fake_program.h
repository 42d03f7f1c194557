// Small executable shell scripts that stand in for outside programs in tests,
// and a way to run a real program and take what it writes.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tv::test {

// Writes an executable "#!/bin/sh" script with the given body.
void WriteScript(const std::filesystem::path& path, const std::string& body);
// A script that appends one line, the tag and its arguments, to the log file.
void WriteRecordingProgram(const std::filesystem::path& path, const std::string& tag, const std::filesystem::path& log);
// Runs a program directly (no shell) and returns what it wrote to standard output
// and standard error; the exit status is stored in *status when given.
std::string RunAndCapture(const std::vector<std::string>& argv, int* status = nullptr);
std::string ReadFile(const std::filesystem::path& path);
// The pkzip tool of this build: from TANVERON_BUILD, or beside the test
// program's own folder (<build>/tests/test_*).
std::filesystem::path PkzipTool();

}  // namespace tv::test
