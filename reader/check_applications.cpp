// The check keeps every application read (the answers are needed to compare
// the copies of an id), reports what it finds in one application or one
// archive as soon as that is read, and what it finds across the files at the
// end.
#include "reader/check_applications.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <utility>

#include "package/packet_id.h"
#include "package/save_notice.h"
#include "platform/charset/ascii_case.h"
#include "platform/charset/cp437.h"
#include "platform/charset/printed_text.h"
#include "reader/application_source.h"
#include "reader/streamed_output.h"
#include "record/field_table.h"

namespace tv {

namespace {

using Json = nlohmann::ordered_json;

// What one check found: the applications it is about, a line of text (after
// the name it is said of, when there is one) and the JSON object's own keys.
struct Finding {
    const char* check;
    std::string name;                       // UTF-8: what the line is said of; empty for a finding across files
    std::string text;                       // UTF-8, CP437 answers turned into glyphs
    std::vector<std::size_t> applications;  // listed under the line when it is said of more than one
    Json details = Json::object();
};

Json AnswerKeys(const std::vector<const RecordField*>& answers) {
    Json list = Json::array();
    for (const RecordField* answer : answers)
        list.push_back({{"key", std::string(answer->jsonKey)}, {"label", LabelOf(*answer)}});
    return list;
}

std::string Labels(const std::vector<const RecordField*>& answers) {
    std::string labels;
    for (const RecordField* answer : answers) labels += (labels.empty() ? "" : ", ") + LabelOf(*answer);
    return labels;
}

const RecordField& QwkIdField() {
    for (const RecordField& answer : Answers())
        if (answer.member == &AppRecord::qwkId) return answer;
    std::abort();  // the field table always has it
}

// "1 application", "2 applications".
std::string Applications(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " application" : " applications");
}

// True when the application gives a packet id at all.
bool GivesId(const AppRecord& record) { return CheckPacketId(record.qwkId).problem != PacketIdProblem::NoAnswer; }

class Checker {
public:
    Checker(bool json, std::FILE* out, const OutputProfile& profile) : json_(json), output_(out), profile_(profile) {}

    void Take(const NamedApplication& application) {
        const std::size_t index = kept_.size();
        kept_.push_back(application);
        sentBack_.push_back(false);
        const AppRecord& record = application.record;
        std::vector<const RecordField*> unanswered;
        for (const RecordField& answer : Answers())
            if (IsUnanswered(record, answer)) unanswered.push_back(&answer);
        if (!unanswered.empty())
            Report({"unanswered",
                    PrintedName(application),
                    "not answered: " + Labels(unanswered),
                    {index},
                    {{"answers", AnswerKeys(unanswered)}}});
        const PacketIdCheck id = CheckPacketId(record.qwkId);
        const bool saidUnanswered = id.problem == PacketIdProblem::NoAnswer && IsUnanswered(record, QwkIdField());
        if (!id.Usable() && !saidUnanswered) {
            const std::string reason = PacketIdProblemSentence(id, record.qwkId);
            Report({"packetId",
                    PrintedName(application),
                    "the save would refuse the .QWK packet ID: " + PrintableAnswer(reason, profile_),
                    {index},
                    {{"qwkId", Cp437ToUtf8(record.qwkId)}, {"reason", Cp437ToUtf8(reason)}}});
        }
    }

    // The checks of one archive, once all of it is read: the applications
    // from first on are its.
    void EndOfFile(std::size_t first) {
        const std::size_t count = kept_.size() - first;
        if (count == 0 || !kept_[first].member) return;
        const std::string& archive = kept_[first].file;
        std::vector<std::size_t> held(count);
        for (std::size_t i = 0; i < count; ++i) held[i] = first + i;
        if (count > 1) {
            Report({"severalApplications", archive, "holds " + Applications(count), held, {{"archive", archive}}});
            return;
        }
        const AppRecord& record = kept_[first].record;
        const std::string id = Cp437ToUtf8(record.qwkId);
        const std::string stem = std::filesystem::path(archive).stem().string();
        if (GivesId(record) && !EqualsIgnoringCase(stem, id))
            Report(
                {"archiveName",
                 archive,
                 "named other than the packet ID of the application in it, " + PrintableAnswer(record.qwkId, profile_),
                 held,
                 {{"archive", archive}, {"qwkId", id}}});
    }

    // The checks across the files, then the totals (with how many files or
    // members could not be read, so that "all pass" is never said of files
    // that were not checked); false when anything could not be printed.
    bool End(std::size_t notRead) {
        ReportDuplicateIds();
        std::size_t sentBack = 0;
        for (bool s : sentBack_) sentBack += s;
        if (json_) {
            Json report;
            report["checked"] = kept_.size();
            report["sentBack"] = sentBack;
            report["notRead"] = notRead;
            report["findings"] = std::move(findings_);
            output_.Write(report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
        } else {
            std::string totals =
                Applications(kept_.size()) + " checked: " +
                (sentBack == 0 ? std::string("all pass") : std::to_string(sentBack) + " would be sent back");
            if (notRead != 0)
                totals += "; " + std::to_string(notRead) + (notRead == 1 ? " file or member" : " files or members") +
                          " not read";
            output_.Write(totals + "\n");
        }
        return !output_.Failed();
    }

    std::size_t Kept() const { return kept_.size(); }
    bool AnySentBack() const { return std::find(sentBack_.begin(), sentBack_.end(), true) != sentBack_.end(); }

private:
    void ReportDuplicateIds() {
        std::vector<std::string> ids;  // in the order they first come
        std::unordered_map<std::string, std::vector<std::size_t>> holders;
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            if (!GivesId(kept_[i].record)) continue;
            auto& held = holders[AsciiUpper(kept_[i].record.qwkId)];
            if (held.empty()) ids.push_back(AsciiUpper(kept_[i].record.qwkId));
            held.push_back(i);
        }
        for (const std::string& id : ids) {
            const std::vector<std::size_t>& held = holders[id];
            if (held.size() < 2) continue;
            std::vector<const RecordField*> differing;
            for (const RecordField& answer : Answers())
                for (std::size_t i : held)
                    if (kept_[i].record.*answer.member != kept_[held.front()].record.*answer.member) {
                        differing.push_back(&answer);
                        break;
                    }
            const std::string shown = PrintableAnswer(kept_[held.front()].record.qwkId, profile_);
            const std::string copies =
                Applications(held.size()) + ", " +
                (differing.empty() ? std::string("identical") : "differing in " + Labels(differing));
            Report({"duplicateId",
                    "",
                    "packet ID " + shown + ": " + copies,
                    held,
                    {{"qwkId", Cp437ToUtf8(kept_[held.front()].record.qwkId)},
                     {"identical", differing.empty()},
                     {"answers", AnswerKeys(differing)}}});
        }
    }

    Json Where(std::size_t index) const {
        const NamedApplication& a = kept_[index];
        const bool inArchive = a.member.has_value();
        return {{std::string(kJsonFileKey), inArchive ? Json() : Json(a.file)},
                {std::string(kJsonArchiveKey), inArchive ? Json(a.file) : Json()},
                {std::string(kJsonMemberKey), inArchive ? Json(*a.member) : Json()}};
    }

    void Report(Finding finding) {
        for (std::size_t i : finding.applications) sentBack_[i] = true;
        if (json_) {
            Json object = {{"check", finding.check}};
            object.update(finding.details);
            Json where = Json::array();
            for (std::size_t i : finding.applications) where.push_back(Where(i));
            object["applications"] = std::move(where);
            findings_.push_back(std::move(object));
            return;
        }
        std::string text =
            finding.name.empty() ? finding.text : PrintableText(finding.name, profile_) + ": " + finding.text;
        text += "\n";
        if (finding.applications.size() > 1)
            for (std::size_t i : finding.applications)
                text += "  " + PrintableText(PrintedName(kept_[i]), profile_) + "\n";
        output_.Write(text);
    }

    bool json_;
    StreamedOutput output_;
    OutputProfile profile_;
    std::vector<NamedApplication> kept_;
    std::vector<bool> sentBack_;
    Json findings_ = Json::array();
};

// The files named, each told apart by its device and inode, so that one file
// named again (by the same name, another name or a link to it, as globs that
// overlap name it) is read once and its applications are no copies of
// themselves. A name that cannot be looked at is read each time, for its
// problem to be said.
class FilesNamed {
public:
    bool NamedBefore(const std::string& name) {
        struct stat st {};
        return ::stat(name.c_str(), &st) == 0 && !seen_.emplace(st.st_dev, st.st_ino).second;
    }

private:
    std::set<std::pair<dev_t, ino_t>> seen_;
};

}  // namespace

int CheckApplications(const std::vector<std::string>& files, bool json, std::FILE* out, std::FILE* err,
                      const std::optional<std::string>& searchPath, const OutputProfile& profile) {
    if (files.empty()) {
        std::fprintf(err, "tanveron: --check needs the files to read\n");
        return 2;
    }
    ApplicationSource source(err, searchPath, profile);
    Checker checker(json, out, profile);
    FilesNamed named;
    for (const std::string& file : files) {
        if (named.NamedBefore(file)) continue;
        const std::size_t first = checker.Kept();
        source.Read(file, [&checker](const NamedApplication& application) { checker.Take(application); });
        checker.EndOfFile(first);
    }
    const bool written = checker.End(source.Failures());
    if (!written) std::fprintf(err, "tanveron: the report could not be printed\n");
    return checker.AnySentBack() || source.Failed() || !written ? 1 : 0;
}

}  // namespace tv
