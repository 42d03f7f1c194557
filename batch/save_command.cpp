// The save from an answer file, step by step: read the file, take its answers
// over the folder's, refuse the lot if any answer or the packet id is
// refused, then save (or, on a dry run, say what the save would write). The
// save's words are the box's (package/save_notice.h), printed as lines.
#include "batch/save_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/answer_file.h"
#include "batch/answer_rules.h"
#include "package/application_files.h"
#include "package/save_notice.h"
#include "platform/charset/cp437.h"
#include "platform/os/locale.h"
#include "record/config_file.h"
#include "text/output_sink.h"

namespace tv {

namespace {

constexpr int kSaved = 0;
constexpr int kNotSaved = 1;
// An application's JSON takes a few kilobytes; a file far larger is no answer file.
constexpr std::size_t kAnswerFileMax = 1024 * 1024;

AnswerInput ReadAll(std::FILE* file) {
    AnswerInput input;
    char buffer[16384];
    for (;;) {
        const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
        input.bytes.append(buffer, count);
        if (input.bytes.size() > kAnswerFileMax) {
            input.problem = "too large for an answer file (more than " + std::to_string(kAnswerFileMax) + " bytes)";
            return input;
        }
        if (count == sizeof buffer) continue;
        if (std::ferror(file)) input.problem = std::strerror(errno);
        return input;
    }
}

// Messages on standard error, each one line: "tanveron: FILE:LINE: text".
class Messages {
public:
    Messages(std::FILE* err, const std::string& file) : err_(err), file_(file == "-" ? "standard input" : file) {}

    void About(const Remark& remark) const {
        std::string place = file_;
        if (remark.line > 0) place += ":" + std::to_string(remark.line);
        if (remark.column > 0) place += ":" + std::to_string(remark.column);
        Say(place + ": " + remark.text);
    }
    void AboutFile(const std::string& text) const { Say(file_ + ": " + text); }
    // A name, an answer or a path with a line end or an escape in it still
    // gives one line, its characters shown as the reader shows them.
    void Say(const std::string& text) const { std::fprintf(err_, "tanveron: %s\n", PrintableName(text).c_str()); }

private:
    std::FILE* err_;
    std::string file_;
};

// What the save says as it goes ("Path not found.", "Unable to run ...") and
// whatever a program it runs writes unredirected: on standard error, a line
// each, CP437 shown as its glyphs.
class MessageLines : public OutputSink {
public:
    explicit MessageLines(const Messages& messages) : messages_(messages) {}
    ~MessageLines() override {
        if (!line_.empty()) EndLine();
    }
    MessageLines(const MessageLines&) = delete;
    MessageLines& operator=(const MessageLines&) = delete;

    void Write(std::string_view text) override {
        for (char c : text) {
            if (c == '\n') EndLine();
            else if (c != '\r' && c != '\a' && c != '\b') line_ += c;
        }
    }
    void Tab() override { line_ += ' '; }
    void Show() override {}

private:
    void EndLine() {
        messages_.Say(Cp437ToUtf8(line_));
        line_.clear();
    }

    const Messages& messages_;
    std::string line_;
};

class BatchFrontEnd : public SaveFrontEnd {
public:
    explicit BatchFrontEnd(const Messages& messages) : output_(messages) {}
    OutputSink& Output() override { return output_; }

private:
    MessageLines output_;
};

// Writes the whole text; false (said on standard error) when it could not be.
bool WriteOut(std::FILE* out, const std::string& text, const Messages& messages) {
    std::fputs(text.c_str(), out);
    if (std::fflush(out) == 0 && !std::ferror(out)) return true;
    messages.Say(std::string("write error: ") + std::strerror(errno));
    return false;
}

// A line of the box as plain text: its names and glyphs in UTF-8.
std::string PlainLine(const NoticeLine& line) { return Cp437ToUtf8(TextOf(line)); }

std::string PlainLines(const std::vector<NoticeLine>& lines) {
    std::string text;
    for (const NoticeLine& line : lines) text += PlainLine(line) + "\n";
    return text;
}

// The folder's answers, and the same with the file's taken over them.
struct AnswersBeforeAndAfter {
    AppRecord before;  // the folder's
    AppRecord after;   // with the file's taken over them
};

// The packet id as the save would refuse it, said where the file gives it.
std::optional<Remark> IdProblem(const std::vector<GivenAnswer>& given, const std::string& id) {
    const PacketIdCheck check = CheckPacketId(id);
    if (check.Usable()) return std::nullopt;
    Remark remark{0, 0, "qwkId (kept from TANVERON.CFG): "};
    for (const GivenAnswer& answer : given) {
        if (answer.field->member != &AppRecord::qwkId) continue;
        remark = {answer.line, 0, "qwkId: "};
    }
    remark.text += Cp437ToUtf8(PacketIdProblemSentence(check, id));
    return remark;
}

// Every answer as TANVERON.CFG would hold it, those the file changes marked.
std::string AnswersReport(const AnswersBeforeAndAfter& answers) {
    std::size_t width = 0;
    for (const RecordField& field : Answers()) width = std::max(width, LabelOf(field).size() + 1);
    std::string report;
    int changed = 0;
    for (const RecordField& field : Answers()) {
        const bool changes = answers.after.*field.member != answers.before.*field.member;
        changed += changes;
        std::string label = LabelOf(field) + ":";
        label.resize(width, ' ');
        const std::string value = IsUnanswered(answers.after, field) ? std::string(kUnansweredText)
                                                                     : Cp437ToUtf8(answers.after.*field.member);
        report += (changes ? "* " : "  ") + label + " " + value + "\n";
    }
    return "TANVERON.CFG would hold these answers, " + std::to_string(changed) + " of them changed (*):\n" + report;
}

std::string ArchiverName(const Archiver& archiver) {
    const std::string name = archiver.format == ArchiveFormat::Zip ? "pkzip" : "arj";
    return archiver.bundled ? "the " + name + " that comes with tanveron" : name;
}

int DryRun(const AnswersBeforeAndAfter& answers, const Environment& env, const Messages& messages, std::FILE* out) {
    const std::string& id = answers.after.qwkId;
    std::string report = AnswersReport(answers);
    const ArchiverSearch search = FindArchiver(env, id);
    {
        MessageLines said(messages);
        said.Write(search.printed);
    }
    report += Cp437ToUtf8(AppFileNameOf(id)) + " would be copied from it";
    if (search.archiver)
        report += " and packed into " + Cp437ToUtf8(search.archiver->archiveName) + " by " +
                  ArchiverName(*search.archiver) + ".\n";
    else report += "; no archiver was found, so it would not be packed.\n";
    report += "Nothing was written (--dry-run).\n";
    return WriteOut(out, report, messages) ? kSaved : kNotSaved;
}

int Save(const AppRecord& record, const Environment& env, const Messages& messages, std::FILE* out) {
    SaveOutcome outcome;
    {
        BatchFrontEnd frontEnd(messages);
        outcome = SaveApplicationFiles(record, env, frontEnd);
    }
    if (!outcome.ConfigWritten()) {
        messages.Say(std::string(kWriteError) + ": nothing was saved");
        return kNotSaved;
    }
    std::string said = PlainLines(SaveNotice(outcome, record.qwkId));
    if (outcome.result == SaveResult::Copied) said += "It was not packed: no archiver was found.\n";
    if (!outcome.packProblem.empty()) messages.Say(PackProblemLine(outcome));
    // The status says what the save made, whether or not it could be told.
    WriteOut(out, said, messages);
    return outcome.MadeTheFileToForward() ? kSaved : kNotSaved;
}

}  // namespace

AnswerInput ReadAnswerInput(const std::string& name, std::FILE* in) {
    AnswerInput input;
    if (name == "-") {
        input = ReadAll(in);
    } else if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
        input = ReadAll(file);
        std::fclose(file);
    } else {
        input.problem = std::strerror(errno);
    }
    input.name = name;
    return input;
}

int SaveFromFile(const AnswerInput& input, bool dryRun, const Environment& env, std::FILE* out, std::FILE* err) {
    const Messages messages(err, input.name);
    if (!input.problem.empty()) {
        messages.AboutFile(input.problem);
        return kNotSaved;
    }
    const AnswerFile file = ReadAnswerFile(input.bytes);
    AnswersBeforeAndAfter answers;
    LoadDefaults(answers.before);
    if (ReadConfig(answers.before) == ConfigRead::Unreadable) {
        messages.Say(
            "TANVERON.CFG cannot be read, so the answers the file leaves out are not known: "
            "nothing was written");
        return kNotSaved;
    }
    answers.after = answers.before;
    TakenAnswers taken = TakeAnswers(file.answers, answers.after);
    std::vector<Remark> problems = file.problems;
    problems.insert(problems.end(), taken.problems.begin(), taken.problems.end());
    if (problems.empty())
        if (auto id = IdProblem(file.answers, answers.after.qwkId)) problems.push_back(*id);
    if (!problems.empty()) {
        std::stable_sort(problems.begin(), problems.end(),
                         [](const Remark& a, const Remark& b) { return a.line < b.line; });
        for (const Remark& problem : problems) messages.About(problem);
        messages.Say("the answers were refused: nothing was written");
        return kNotSaved;
    }
    for (const Remark& note : taken.notes) messages.About(note);
    if (dryRun) return DryRun(answers, env, messages, out);
    return Save(answers.after, env, messages, out);
}

}  // namespace tv
