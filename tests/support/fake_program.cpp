// Fake outside programs for tests, and running real ones with their output taken.
#include "tests/support/fake_program.h"

#include "tests/support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tv::test {

void WriteScript(const std::filesystem::path& path, const std::string& body) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "#!/bin/sh\n" << body << "\n";
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
}

void WriteRecordingProgram(const std::filesystem::path& path, const std::string& tag,
                           const std::filesystem::path& log) {
    WriteScript(path, "printf '%s\\n' \"" + tag + " $*\" >> '" + log.string() + "'");
}

std::string RunAndCapture(const std::vector<std::string>& argv, int* status) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    const std::string out = DrainPipe(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

std::filesystem::path PkzipTool() {
    const char* build = std::getenv("TANVERON_BUILD");
    const std::filesystem::path root =
        build ? std::filesystem::path(build)
              : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    return root / "tools" / "pkzip" / "pkzip";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace tv::test
