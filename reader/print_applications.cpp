// Printing applications: the answers in the order the two forms show them
// (the operator's seven, then the system's eleven; the spare line is no
// answer), CP437 turned into the output's glyphs on the way out.
#include "reader/print_applications.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/charset/cp437.h"
#include "platform/os/environment.h"
#include "platform/os/input_file.h"
#include "platform/os/locale.h"
#include "reader/archive_members.h"
#include "reader/printed_text.h"
#include "record/application_file.h"
#include "record/field_table.h"

namespace tv {

namespace {

// An archive of a few hundred applications fits well within this.
constexpr std::size_t kFileMax = 16 * 1024 * 1024;
// What KindOfFile looks at.
constexpr std::size_t kKindBytes = 4;

// Each answer's label with its colon, all padded to the longest.
std::vector<std::string> PaddedLabels() {
    std::vector<std::string> labels;
    std::size_t width = 0;
    for (const RecordField& answer : Answers()) {
        labels.push_back(LabelOf(answer) + ":");
        width = std::max(width, labels.back().size());
    }
    for (std::string& label : labels) label.resize(width, ' ');
    return labels;
}

std::string PrintedName(const NamedApplication& application) {
    return application.member ? application.file + ":" + *application.member : application.file;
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
        applications.push_back({name, std::nullopt, std::move(*read.record)});
    }

    // Takes the archive's members one at a time, counting them.
    MemberSink MemberTaker(const std::string& archive, std::size_t& members) {
        return [this, &archive, &members](const ArchiveMember& member) {
            ++members;
            const std::string name = archive + ":" + member.name;
            if (!member.problem.empty()) return Fail(name, member.problem);
            ApplicationRead application = ReadApplication(member.bytes);
            if (!application.record) Fail(name, application.problem);
            else applications.push_back({archive, member.name, std::move(*application.record)});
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
    static const std::vector<std::string> labels = PaddedLabels();
    std::string text;
    for (const NamedApplication& application : applications) {
        if (!text.empty()) text += '\n';
        text += PrintableText(PrintedName(application), profile) + "\n";
        for (std::size_t i = 0; i < Answers().size(); ++i) {
            const RecordField& answer = Answers()[i];
            const bool unanswered = IsUnanswered(application.record, answer);
            const std::string value =
                unanswered ? std::string(kUnansweredText) : PrintableAnswer(application.record.*answer.member, profile);
            std::string line = "  " + labels[i] + " " + value;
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
        const bool inArchive = application.member.has_value();
        object[kJsonFileKey] = inArchive ? nlohmann::ordered_json() : nlohmann::ordered_json(application.file);
        object[kJsonArchiveKey] = inArchive ? nlohmann::ordered_json(application.file) : nlohmann::ordered_json();
        object[kJsonMemberKey] = inArchive ? nlohmann::ordered_json(*application.member) : nlohmann::ordered_json();
        for (const RecordField& answer : Answers()) {
            const std::string key(answer.jsonKey);
            if (IsUnanswered(application.record, answer)) object[key] = nullptr;
            else object[key] = Cp437ToUtf8(application.record.*answer.member);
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
    const OutputProfile profile = LocaleTextProfile(env);
    return PrintApplications(files, json, out, err, path ? std::optional<std::string>(path) : std::nullopt, profile);
}

}  // namespace tv
