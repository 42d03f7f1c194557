// Printing applications: the answers in the order the two forms show them
// (the operator's seven, then the system's eleven; the spare line is no
// answer), CP437 turned into the output's glyphs on the way out.
#include "reader/print_applications.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/terminal.h"
#include "reader/application_file.h"
#include "reader/archive_members.h"
#include "reader/input_file.h"
#include "reader/printed_text.h"

namespace tv {

namespace {

// An archive of a few hundred applications fits well within this.
constexpr std::size_t kFileMax = 16 * 1024 * 1024;
constexpr const char* kUnanswered = "(not answered)";
// What KindOfFile looks at.
constexpr std::size_t kKindBytes = 4;

struct ShownAnswer {
    const char* label;  // the form's item text
    const char* key;    // the JSON key
    std::string AppRecord::*field;
};

const ShownAnswer kShownAnswers[] = {
    {"Applying SysOp's Name", "sysopName", &AppRecord::sysopName},
    {"SysOp's Street Address", "streetAddress", &AppRecord::streetAddress},
    {"SysOp's City of Residence", "city", &AppRecord::city},
    {"SysOp's State of Residence", "state", &AppRecord::state},
    {"SysOp's ZIP Code", "zipCode", &AppRecord::zipCode},
    {"SysOp's Voice Phone Number", "voicePhone", &AppRecord::voicePhone},
    {"SysOp's Date of Birth", "birthDate", &AppRecord::birthDate},
    {"BBS's Name", "bbsName", &AppRecord::bbsName},
    {"BBS's Phone Number", "bbsPhone", &AppRecord::bbsPhone},
    {"BBS's Highest Modem speed", "modemSpeed", &AppRecord::modemSpeed},
    {"BBS's Verification Process", "verification", &AppRecord::verification},
    {"BBS's Access Requirements", "access", &AppRecord::access},
    {"Your BBS's .QWK packet ID", "qwkId", &AppRecord::qwkId},
    {"BBS's 'Online Since' Date", "onlineSince", &AppRecord::onlineSince},
    {"Your BBS's Number of Users", "userCount", &AppRecord::userCount},
    {"Requested HUB System", "hubSystem", &AppRecord::hubSystem},
    {"Features 1", "features1", &AppRecord::features1},
    {"Features 2", "features2", &AppRecord::features2},
};

std::size_t LabelWidth() {
    std::size_t width = 0;
    for (const ShownAnswer& answer : kShownAnswers) width = std::max(width, std::string_view(answer.label).size());
    return width;
}

// Gathers what the named files hold, and a line for each that does not read.
class Collector {
public:
    Collector(std::FILE* err, std::optional<std::string> searchPath, const OutputProfile& profile)
        : err_(err), searchPath_(std::move(searchPath)), profile_(profile) {}

    void Read(const std::string& name) {
        const InputFile file(name, kFileMax);
        if (!file.Problem().empty()) return Fail(name, file.Problem());
        switch (KindOfFile(file.Start(kKindBytes))) {
        case FileKind::Zip: {
            std::size_t members = 0;
            const std::string problem = ReadZipMembers(file.Descriptor(), MemberTaker(name, members));
            return Finish(name, members, problem);
        }
        case FileKind::Arj: {
            const auto arj = searchPath_ ? FindArj(*searchPath_) : std::nullopt;
            if (!arj) return Fail(name, "an ARJ archive, and there is no arj on PATH to unpack it");
            std::size_t members = 0;
            const std::string problem = ReadArjMembers(name, *arj, MemberTaker(name, members));
            return Finish(name, members, problem);
        }
        case FileKind::Other: {
            const InputFile::Contents contents = file.ReadAll();
            if (!contents.problem.empty()) return Fail(name, contents.problem);
            return TakeApplication(name, contents.bytes);
        }
        }
    }

    std::vector<NamedApplication> applications;
    bool failed = false;

private:
    void Fail(const std::string& name, const std::string& problem) {
        // One line per failure, whatever the name holds.
        const std::string line = "tanveron: " + PrintableText(name, profile_) + ": " + PrintableText(problem, profile_);
        std::fprintf(err_, "%s\n", line.c_str());
        failed = true;
    }

    void TakeApplication(const std::string& name, std::string_view bytes) {
        ApplicationRead read = ReadApplication(bytes);
        if (!read.record) return Fail(name, read.problem);
        applications.push_back({name, std::move(*read.record)});
    }

    // Takes the archive's members one at a time, counting them.
    MemberSink MemberTaker(const std::string& archive, std::size_t& members) {
        return [this, &archive, &members](const ArchiveMember& member) {
            ++members;
            const std::string name = archive + ":" + member.name;
            if (!member.problem.empty()) Fail(name, member.problem);
            else TakeApplication(name, member.bytes);
        };
    }

    void Finish(const std::string& archive, std::size_t members, const std::string& problem) {
        if (!problem.empty()) Fail(archive, problem);
        else if (members == 0) Fail(archive, "holds no application (no .APP or .CFG file)");
    }

    std::FILE* err_;
    std::optional<std::string> searchPath_;
    OutputProfile profile_;
};

bool WriteAll(std::FILE* out, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

}  // namespace

std::string ApplicationsAsText(const std::vector<NamedApplication>& applications, const OutputProfile& profile) {
    const std::size_t width = LabelWidth() + 1;
    std::string text;
    for (const NamedApplication& application : applications) {
        if (!text.empty()) text += '\n';
        text += PrintableText(application.name, profile) + "\n";
        for (const ShownAnswer& answer : kShownAnswers) {
            std::string label = std::string(answer.label) + ":";
            label.resize(width, ' ');
            const bool unanswered = IsUnanswered(application.record, answer.field);
            std::string line =
                "  " + label + " " + (unanswered ? kUnanswered : PrintableAnswer(application.record.*answer.field, profile));
            if (line.back() == ' ') line.erase(line.find_last_not_of(' ') + 1);  // an empty answer
            text += line + "\n";
        }
    }
    return text;
}

std::string ApplicationsAsJson(const std::vector<NamedApplication>& applications) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const NamedApplication& application : applications) {
        nlohmann::ordered_json object;
        object["file"] = application.name;
        for (const ShownAnswer& answer : kShownAnswers) {
            if (IsUnanswered(application.record, answer.field)) object[answer.key] = nullptr;
            else object[answer.key] = Cp437ToUtf8(application.record.*answer.field);
        }
        list.push_back(std::move(object));
    }
    // A file name that is not UTF-8 comes out with its odd bytes replaced.
    return list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

int PrintApplications(const std::vector<std::string>& files, bool json, std::FILE* out, std::FILE* err,
                      const std::optional<std::string>& searchPath, const OutputProfile& profile) {
    if (files.empty()) {
        std::fprintf(err, "tanveron: --print needs the files to read\n");
        return 2;
    }
    Collector collector(err, searchPath, profile);
    for (const std::string& file : files) collector.Read(file);
    const std::string text =
        json ? ApplicationsAsJson(collector.applications) : ApplicationsAsText(collector.applications, profile);
    const bool written = WriteAll(out, text);
    if (!written) std::fprintf(err, "tanveron: the applications could not be printed\n");
    return collector.failed || !written ? 1 : 0;
}

int PrintApplications(const std::vector<std::string>& files, bool json, std::FILE* out, std::FILE* err) {
    const char* path = std::getenv("PATH");
    const Environment env = Environment::FromProcess(0, nullptr);
    const OutputProfile profile = DescribeTerminal(env, LocaleCodeset(env), TerminfoEntry{}).profile;
    return PrintApplications(files, json, out, err, path ? std::optional<std::string>(path) : std::nullopt, profile);
}

}  // namespace tv
