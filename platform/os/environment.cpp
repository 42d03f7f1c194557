// Environment snapshot with DOS-style case-insensitive lookup.
#include "platform/os/environment.h"

#include <strings.h>
#include "platform/charset/ascii_case.h"
#include "platform/os/install_layout.h"

extern char** environ;

namespace tv {

Environment Environment::FromProcess(int argc, char** argv) {
    Environment env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        auto eq = entry.find('=');
        if (eq == std::string_view::npos) continue;
        env.variables.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    for (int i = 0; i < argc; ++i) env.parameters.emplace_back(argv[i]);
    env.programFolder = RunningProgramFolder();
    return env;
}

std::optional<std::string> Environment::Get(std::string_view name) const {
    for (const auto& [k, v] : variables)
        if (EqualsIgnoringCase(k, name)) return v;
    return std::nullopt;
}

void Environment::Set(std::string name, std::string value) {
    for (auto& [k, v] : variables)
        if (EqualsIgnoringCase(k, name)) {
            v = std::move(value);
            return;
        }
    variables.emplace_back(std::move(name), std::move(value));
}

std::string Environment::Parameter(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= parameters.size()) return {};
    return parameters[static_cast<std::size_t>(n)];
}

std::vector<std::string> Environment::ToEnvp() const {
    std::vector<std::string> out;
    out.reserve(variables.size());
    for (const auto& [k, v] : variables) out.push_back(k + "=" + v);
    return out;
}

}  // namespace tv
