// The save's steps in their order, and the checks of what each one made. A
// name the save writes is never written through or into when it is taken by
// a link, a folder or a device; the archive and the application file are no
// more readable than TANVERON.CFG.
#include "package/application_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/replacement.h"
#include "platform/charset/cp437.h"
#include "platform/os/host_files.h"
#include "platform/os/input_file.h"
#include "platform/os/unique_fd.h"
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

// The private folder an archive is made in, removed with what it holds
// whatever way the packing ends.
struct PrivateWork {
    explicit PrivateWork(std::string path) : folder(std::move(path)) {}
    ~PrivateWork() { RemovePrivateFolder(folder); }
    PrivateWork(const PrivateWork&) = delete;
    PrivateWork& operator=(const PrivateWork&) = delete;
    const std::string folder;
};

std::string LeafOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t FileMode(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 ? st.st_mode : 0600;
}

// The file's bytes on disk before it is renamed into place.
bool FlushFile(const std::string& hostPath) {
    const UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return fd.Valid() && ::fsync(fd.Get()) == 0;
}

std::string ArchiverEnd(const CommandResult& run) {
    if (run.exitCode < 0) return "the archiver was ended by a signal";
    return "the archiver ended with status " + std::to_string(run.exitCode);
}

// The steps after TANVERON.CFG, for one usable packet id.
class Packaging {
public:
    Packaging(const Environment& env, SaveFrontEnd& frontEnd, SaveOutcome& outcome, const WrittenConfig& config)
        : env_(env), frontEnd_(frontEnd), outcome_(outcome), config_(config) {}

    SaveResult MakeAndPack() {
        if (!MakeApplicationFile())
            return IsReadOnlyEntry(outcome_.appFileName) ? SaveResult::AppFileReadOnly : SaveResult::AppFileNotMade;
        if (!outcome_.archiver) return SaveResult::Copied;
        if (!outcome_.packProblem.empty()) return SaveResult::NotPacked;  // the search failed
        if (PackApplicationFile()) return SaveResult::Packed;
        // A failed move may have taken the application file with it.
        if (HoldsExactly(outcome_.appFileName, config_.bytes) || MakeApplicationFile()) return SaveResult::NotPacked;
        return SaveResult::AppFileNotMade;
    }

private:
    CommandResult Run(SaveStep& step, const ParsedCommand& command) {
        StepOutput output(frontEnd_.Output(), step);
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
        return Run(outcome_.copy, ParseCommandLine(copy)).Succeeded() && HoldsExactly(app, config_.bytes);
    }

    // False, with the reason kept for the outcome.
    bool Fails(std::string problem) {
        outcome_.packProblem = std::move(problem);
        return false;
    }
    bool FailsWithError(const std::string& what) { return Fails(what + ": " + std::strerror(errno)); }

    // The archiver, checked: true when it ended well and the archive it made
    // in the private folder holds the application file as it was made, and
    // that archive is now in place. A newly made archive is no more readable
    // than TANVERON.CFG; an updated one keeps its permissions. Stopped by the
    // user, packing has failed. Whatever happens, the archive of the folder
    // is the old one or the new one, never one half made.
    bool PackApplicationFile() {
        const Archiver& archiver = *outcome_.archiver;
        if (!MayWrite(archiver.archiveName)) return false;
        const auto appHost = FindHostName(outcome_.appFileName);
        if (!appHost) return false;
        const std::optional<std::string> existing = FindHostName(archiver.archiveName);
        struct stat old {};
        if (existing && ::stat(existing->c_str(), &old) != 0) return FailsWithError(*existing);
        const PrivateWork work(CreatePrivateFolderBeside(HostNameForNew(archiver.archiveName)));
        if (work.folder.empty())
            return FailsWithError("no folder could be made for " + Cp437ToUtf8(archiver.archiveName));
        const std::string madeApp = work.folder + "/" + LeafOf(*appHost);
        if (!CopyAsNewFile(*appHost, madeApp, config_.mode)) return FailsWithError(madeApp);
        if (existing && !CopyAsNewFile(*existing, work.folder + "/" + LeafOf(*existing), old.st_mode))
            return FailsWithError(work.folder + "/" + LeafOf(*existing));
        ParsedCommand command = ParseCommandLine(archiver.commandLine);
        command.programPath = archiver.programPath;
        command.workingFolder = work.folder;
        CommandResult run;
        {
            const NarrowedUmask narrowed(config_.mode);
            run = Run(outcome_.pack, command);
        }
        if (run.cancelled) StepOutput(frontEnd_.Output(), outcome_.pack).Write(kPackingFailed);
        if (!run.ran) {
            errno = run.startError != 0 ? run.startError : ENOENT;
            return FailsWithError(archiver.programPath + " could not be started");
        }
        if (!run.Succeeded()) return run.cancelled ? false : Fails(ArchiverEnd(run));
        // The archive as the archiver named it; it takes the place of the one
        // there, or that name when there was none.
        const std::vector<std::string> named = EntriesNamed(work.folder, Cp437NameToUtf8(archiver.archiveName));
        if (named.empty()) return Fails("the archiver made no " + Cp437ToUtf8(archiver.archiveName));
        const std::string made = work.folder + "/" + named.front();
        const std::string target = existing ? *existing : named.front();
        if (!IsRegularEntry(made) || !ArchiveHolds(archiver.format, made, outcome_.appFileName, config_.bytes))
            return Fails("the archive made does not hold " + Cp437ToUtf8(outcome_.appFileName) + " as written");
        const mode_t mode = existing ? old.st_mode & 07777 : FileMode(made) & 07777 & (config_.mode | ~0666u);
        if (::chmod(made.c_str(), mode) != 0 || !FlushFile(made)) return FailsWithError(made);
        if (!MoveIntoPlace(made, target)) return FailsWithError(target);
        // The archiver was asked to move the application file into the
        // archive: once the archive is in place, it goes from the folder too.
        if (!IsRegularEntry(madeApp)) ::unlink(appHost->c_str());
        return true;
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
    outcome.packProblem = std::move(search.problem);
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
