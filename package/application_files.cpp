// The save's steps in their order, and the checks of what each one made. A
// name the save writes is never written through or into when it is taken by
// a link, a folder or a device; the archive and the application file are no
// more readable than TANVERON.CFG.
#include "package/application_files.h"

#include <sys/stat.h>

#include "platform/os/host_files.h"
#include "platform/os/input_file.h"
#include "record/config_file.h"

namespace tv {

namespace {

constexpr std::string_view kPackingFailed = "Packing failed.\r\n";
// TANVERON.CFG as this program writes it is a few KB.
constexpr std::size_t kWrittenConfigMax = 64 * 1024;

// An entry of this folder that is a file itself, not a link, a folder or a device.
bool IsRegularEntry(const std::string& hostPath) {
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name the save may write: nothing of that name yet, or a regular file.
bool MayWrite(std::string_view dosName) {
    const auto host = FindHostName(dosName);
    return !host || IsRegularEntry(*host);
}

bool HoldsExactly(std::string_view dosName, const std::string& contents) {
    const auto host = FindHostName(dosName);
    if (!host || !IsRegularEntry(*host)) return false;
    // A larger file cannot hold exactly these bytes, so no more is read.
    const InputFile::Contents read = ReadInputFile(*host, contents.size());
    return read.problem.empty() && read.bytes == contents;
}

bool IsReadOnlyEntry(std::string_view dosName) {
    const auto host = FindHostName(dosName);
    return host && IsRegularEntry(*host) && IsReadOnlyFile(*host);
}

// While the archiver runs, the files it creates get no permission that
// TANVERON.CFG does not have.
class NarrowedUmask {
public:
    explicit NarrowedUmask(mode_t fileMode) : previous_(::umask(0)) { ::umask(previous_ | (0666 & ~fileMode)); }
    ~NarrowedUmask() { ::umask(previous_); }
    NarrowedUmask(const NarrowedUmask&) = delete;
    NarrowedUmask& operator=(const NarrowedUmask&) = delete;

private:
    mode_t previous_;
};

// TANVERON.CFG as it was written: what the application file must hold, and
// the permissions the copies may have.
struct WrittenConfig {
    std::string bytes;
    mode_t mode = 0;
};

std::optional<WrittenConfig> ReadWrittenConfig() {
    const auto host = FindHostName(kConfigName);
    if (!host) return std::nullopt;
    struct stat st {};
    InputFile::Contents read = ReadInputFile(*host, kWrittenConfigMax);
    if (!read.problem.empty() || ::stat(host->c_str(), &st) != 0) return std::nullopt;
    return WrittenConfig{std::move(read.bytes), st.st_mode & 0777};
}

// The save's text, passed on to the front end and kept with its step.
class StepOutput : public OutputSink {
public:
    StepOutput(OutputSink& shown, SaveStep& step) : shown_(shown), step_(step) {}
    void Write(std::string_view text) override {
        step_.printed += text;
        shown_.Write(text);
    }
    void Tab() override {
        step_.printed += '\t';
        shown_.Tab();
    }
    void Show() override { shown_.Show(); }

private:
    OutputSink& shown_;
    SaveStep& step_;
};

// The steps after TANVERON.CFG, for one usable packet id.
class Packaging {
public:
    Packaging(const Environment& env, SaveFrontEnd& frontEnd, SaveOutcome& outcome, const WrittenConfig& config)
        : env_(env), frontEnd_(frontEnd), outcome_(outcome), config_(config) {}

    SaveResult MakeAndPack() {
        if (!MakeApplicationFile())
            return IsReadOnlyEntry(outcome_.appFileName) ? SaveResult::AppFileReadOnly : SaveResult::AppFileNotMade;
        if (!outcome_.archiver) return SaveResult::Copied;
        if (PackApplicationFile()) return SaveResult::Packed;
        // A failed move may have taken the application file with it.
        if (HoldsExactly(outcome_.appFileName, config_.bytes) || MakeApplicationFile()) return SaveResult::NotPacked;
        return SaveResult::AppFileNotMade;
    }

private:
    CommandResult Run(SaveStep& step, const std::string& commandLine) {
        StepOutput output(frontEnd_.Output(), step);
        const ParsedCommand command = ParseCommandLine(commandLine);
        const CommandReport report = [&output](CommandProblem problem, const ParsedCommand& c) {
            if (problem == CommandProblem::CannotRedirect) {
                output.Write("Unable to redirect.\r\n");
            } else if (problem == CommandProblem::CannotRun) {
                output.Write("Unable to run " + c.CommandLine() + "\r\n");
            }
        };
        const Cancellation cancel = frontEnd_.Cancel();
        const CommandResult result =
            frontEnd_.WhileCommandRuns([&] { return RunParsedCommand(output, env_, command, report, cancel); });
        step.run = result;
        return result;
    }

    // The copy, checked: true when the application file now holds exactly
    // what TANVERON.CFG holds.
    bool MakeApplicationFile() {
        const std::string& app = outcome_.appFileName;
        if (!MayWrite(app)) return false;
        const std::string copy = std::string("COPY ") + kConfigName + " " + app + " >NUL";
        return Run(outcome_.copy, copy).Succeeded() && HoldsExactly(app, config_.bytes);
    }

    // The archiver, checked: true when it ended well and the archive holds the
    // application file as it was made. A newly made archive is no more
    // readable than TANVERON.CFG. Stopped by the user, packing has failed.
    bool PackApplicationFile() {
        const Archiver& archiver = *outcome_.archiver;
        if (!MayWrite(archiver.archiveName)) return false;
        const bool existed = FindHostName(archiver.archiveName).has_value();
        CommandResult run;
        {
            const NarrowedUmask narrowed(config_.mode);
            run = Run(outcome_.pack, archiver.commandLine);
        }
        if (run.cancelled) StepOutput(frontEnd_.Output(), outcome_.pack).Write(kPackingFailed);
        const auto host = FindHostName(archiver.archiveName);
        if (!host || !IsRegularEntry(*host)) return false;
        struct stat st {};
        if (!existed && ::stat(host->c_str(), &st) == 0)
            ::chmod(host->c_str(), st.st_mode & 07777 & (config_.mode | ~0666u));
        return run.Succeeded() && ArchiveHolds(archiver.format, *host, outcome_.appFileName, config_.bytes);
    }

    const Environment& env_;
    SaveFrontEnd& frontEnd_;
    SaveOutcome& outcome_;
    const WrittenConfig& config_;
};

}  // namespace

SaveOutcome SaveApplicationFiles(const AppRecord& record, const Environment& env, SaveFrontEnd& frontEnd) {
    SaveOutcome outcome;
    if (!WriteConfig(record)) return outcome;
    frontEnd.ConfigWritten();
    outcome.packetId = CheckPacketId(record.qwkId);
    if (!outcome.packetId.Usable()) {
        outcome.result = SaveResult::IdRefused;
        return outcome;
    }
    outcome.appFileName = AppFileNameOf(record.qwkId);
    ArchiverSearch search = FindArchiver(env, record.qwkId);
    outcome.archiver = std::move(search.archiver);
    if (!search.printed.empty()) StepOutput(frontEnd.Output(), outcome.search).Write(search.printed);
    const auto config = ReadWrittenConfig();
    if (!config) {
        outcome.result = SaveResult::AppFileNotMade;
        return outcome;
    }
    outcome.result = Packaging(env, frontEnd, outcome, *config).MakeAndPack();
    return outcome;
}

}  // namespace tv
