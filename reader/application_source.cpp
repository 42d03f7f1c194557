// Each file is looked at by its first bytes: a ZIP archive is read through
// libzip, an ARJ archive through arj, anything else as an application file.
#include "reader/application_source.h"

#include "platform/charset/printed_text.h"
#include "platform/os/input_file.h"
#include "reader/archive_members.h"
#include "record/application_file.h"

namespace tv {

namespace {

// An archive of a few hundred applications fits well within this.
constexpr std::size_t kFileMax = 16 * 1024 * 1024;
// What KindOfFile looks at.
constexpr std::size_t kKindBytes = 4;

}  // namespace

std::string PrintedName(const NamedApplication& application) {
    return application.member ? application.file + ":" + *application.member : application.file;
}

ApplicationSource::ApplicationSource(std::FILE* err, std::optional<std::string> searchPath,
                                     const OutputProfile& profile)
    : err_(err), searchPath_(std::move(searchPath)), profile_(profile) {}

std::size_t ApplicationSource::Read(const std::string& name, const Take& take) {
    std::size_t members = 0, taken = 0;
    // Takes the archive's members one at a time, counting them.
    const MemberSink member = [&](const ArchiveMember& m) {
        ++members;
        const std::string memberName = name + ":" + m.name;
        if (!m.problem.empty()) return Fail(memberName, m.problem);
        ApplicationRead application = ReadApplication(m.bytes);
        if (!application.record) return Fail(memberName, application.problem);
        ++taken;
        take({name, m.name, std::move(*application.record)});
    };
    const auto finish = [&](const std::string& problem) {
        if (!problem.empty()) Fail(name, problem);
        else if (members == 0) Fail(name, "holds no application (no .APP or .CFG file)");
        return taken;
    };

    const InputFile file(name, kFileMax);
    if (!file.Problem().empty()) {
        Fail(name, file.Problem());
        return 0;
    }
    switch (KindOfFile(file.Start(kKindBytes))) {
        case FileKind::Zip:
            return finish(ReadZipMembers(file.Descriptor(), member));
        case FileKind::Arj:
            if (!Arj()) {
                Fail(name, "an ARJ archive, and there is no arj on PATH to unpack it");
                return 0;
            }
            return finish(ReadArjMembers(name, *Arj(), member));
        case FileKind::Other:
            break;
    }
    const InputFile::Contents contents = file.ReadAll();
    ApplicationRead read = contents.problem.empty() ? ReadApplication(contents.bytes) : ApplicationRead{};
    if (!read.record) {
        Fail(name, contents.problem.empty() ? read.problem : contents.problem);
        return 0;
    }
    take({name, std::nullopt, std::move(*read.record)});
    return 1;
}

void ApplicationSource::Fail(const std::string& name, const std::string& problem) {
    // One line per failure, whatever the name holds.
    const std::string line = "tanveron: " + PrintableText(name, profile_) + ": " + PrintableText(problem, profile_);
    std::fprintf(err_, "%s\n", line.c_str());
    ++failures_;
}

const std::optional<std::string>& ApplicationSource::Arj() {
    if (!arj_) arj_ = searchPath_ ? FindArj(*searchPath_) : std::nullopt;
    return *arj_;
}

}  // namespace tv
