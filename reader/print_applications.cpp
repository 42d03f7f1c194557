// Printing applications: the answers in the order the two forms show them
// (the operator's seven, then the system's eleven; the spare line is no
// answer), CP437 turned into the output's glyphs on the way out. Each
// application is printed as it is read, so the reader's memory stays that of
// one application whatever the number of files.
#include "reader/print_applications.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/charset/cp437.h"
#include "platform/charset/printed_text.h"
#include "platform/os/environment.h"
#include "platform/os/locale.h"
#include "reader/streamed_output.h"
#include "record/field_table.h"

namespace tv {

namespace {

using Json = nlohmann::ordered_json;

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

Json ApplicationAsJson(const NamedApplication& application) {
    Json object;
    const bool inArchive = application.member.has_value();
    object[kJsonFileKey] = inArchive ? Json() : Json(application.file);
    object[kJsonArchiveKey] = inArchive ? Json(application.file) : Json();
    object[kJsonMemberKey] = inArchive ? Json(*application.member) : Json();
    for (const RecordField& answer : Answers()) {
        const std::string key(answer.jsonKey);
        if (IsUnanswered(application.record, answer)) object[key] = nullptr;
        else object[key] = Cp437ToUtf8(application.record.*answer.member);
    }
    return object;
}

// A file name that is not UTF-8 comes out with its odd bytes replaced.
std::string Dumped(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// One object of the array as the whole array's dump lays it out: two blanks
// further in. (A string in JSON holds no line end of its own.)
std::string ArrayElement(const NamedApplication& application) {
    const std::string object = Dumped(ApplicationAsJson(application), 2);
    std::string element = "  ";
    for (char c : object) {
        element += c;
        if (c == '\n') element += "  ";
    }
    return element;
}

constexpr const char* kCsvLineEnd = "\r\n";
constexpr const char* kCsvUnansweredKey = "unanswered";

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + "\"";
}

std::string CsvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i == 0 ? "" : ",") + CsvField(fields[i]);
    return row + kCsvLineEnd;
}

// A name in UTF-8, as the text form shows it.
std::string CsvName(const std::optional<std::string>& name) {
    static const OutputProfile kUtf8{};
    return name ? PrintableText(*name, kUtf8) : std::string();
}

// Prints the applications one by one in one of the forms.
class Printer {
public:
    Printer(PrintFormat format, std::FILE* out, const OutputProfile& profile)
        : format_(format), output_(out), profile_(profile) {
        if (format_ == PrintFormat::Json) output_.SetClosing("[]\n");
        if (format_ == PrintFormat::Csv) output_.Write(CsvHeader());
    }

    void Print(const NamedApplication& application) {
        switch (format_) {
            case PrintFormat::Text:
                output_.Write((printed_ ? "\n" : "") + ApplicationAsText(application, profile_));
                break;
            case PrintFormat::Json:
                output_.Write((printed_ ? ",\n" : "[\n") + ArrayElement(application));
                if (!printed_) output_.SetClosing("\n]\n");
                break;
            case PrintFormat::Csv:
                output_.Write(ApplicationAsCsv(application));
                break;
        }
        printed_ = true;
    }

    // Ends the output; false when anything could not be written.
    bool End() {
        if (format_ == PrintFormat::Json) output_.Write(printed_ ? "\n]\n" : "[]\n");
        output_.SetClosing("");
        return !output_.Failed();
    }

    bool Failed() const { return output_.Failed(); }

private:
    PrintFormat format_;
    StreamedOutput output_;
    OutputProfile profile_;
    bool printed_ = false;
};

}  // namespace

std::string ApplicationAsText(const NamedApplication& application, const OutputProfile& profile) {
    static const std::vector<std::string> labels = PaddedLabels();
    std::string text = PrintableText(PrintedName(application), profile) + "\n";
    for (std::size_t i = 0; i < Answers().size(); ++i) {
        const RecordField& answer = Answers()[i];
        const bool unanswered = IsUnanswered(application.record, answer);
        const std::string value =
            unanswered ? std::string(kUnansweredText) : PrintableAnswer(application.record.*answer.member, profile);
        std::string line = "  " + labels[i] + " " + value;
        if (line.back() == ' ') line.erase(line.find_last_not_of(' ') + 1);  // an empty answer
        text += line + "\n";
    }
    return text;
}

std::string ApplicationsAsText(const std::vector<NamedApplication>& applications, const OutputProfile& profile) {
    std::string text;
    for (const NamedApplication& application : applications)
        text += (text.empty() ? "" : "\n") + ApplicationAsText(application, profile);
    return text;
}

std::string ApplicationsAsJson(const std::vector<NamedApplication>& applications) {
    Json list = Json::array();
    for (const NamedApplication& application : applications) list.push_back(ApplicationAsJson(application));
    return Dumped(list, 2) + "\n";
}

std::vector<std::string> UnansweredKeys(const AppRecord& record) {
    std::vector<std::string> keys;
    for (const RecordField& answer : Answers())
        if (IsUnanswered(record, answer)) keys.emplace_back(answer.jsonKey);
    return keys;
}

std::string CsvHeader() {
    std::vector<std::string> keys(kJsonSourceKeys.begin(), kJsonSourceKeys.end());
    for (const RecordField& answer : Answers()) keys.emplace_back(answer.jsonKey);
    keys.emplace_back(kCsvUnansweredKey);
    return CsvRow(keys);
}

std::string ApplicationAsCsv(const NamedApplication& application) {
    const bool inArchive = application.member.has_value();
    std::vector<std::string> fields = {CsvName(inArchive ? std::nullopt : std::optional(application.file)),
                                       CsvName(inArchive ? std::optional(application.file) : std::nullopt),
                                       CsvName(application.member)};
    for (const RecordField& answer : Answers())
        fields.push_back(IsUnanswered(application.record, answer) ? std::string()
                                                                  : Cp437ToUtf8(application.record.*answer.member));
    std::string unanswered;
    for (const std::string& key : UnansweredKeys(application.record))
        unanswered += (unanswered.empty() ? "" : " ") + key;
    fields.push_back(std::move(unanswered));
    return CsvRow(fields);
}

int PrintApplications(const std::vector<std::string>& files, PrintFormat format, std::FILE* out, std::FILE* err,
                      const std::optional<std::string>& searchPath, const OutputProfile& profile) {
    if (files.empty()) {
        std::fprintf(err, "tanveron: --print needs the files to read\n");
        return 2;
    }
    ApplicationSource source(err, searchPath, profile);
    Printer printer(format, out, profile);
    for (const std::string& file : files) {
        if (printer.Failed()) break;  // nobody to print to: the rest is not read
        source.Read(file, [&printer](const NamedApplication& application) { printer.Print(application); });
    }
    const bool written = printer.End();
    if (!written) std::fprintf(err, "tanveron: the applications could not be printed\n");
    return source.Failed() || !written ? 1 : 0;
}

ReaderEnvironment ProcessReaderEnvironment() {
    const char* path = std::getenv("PATH");
    const Environment env = Environment::FromProcess(0, nullptr);
    const OutputProfile profile = LocaleTextProfile(env);
    return {path ? std::optional<std::string>(path) : std::nullopt, profile};
}

int PrintApplications(const std::vector<std::string>& files, PrintFormat format, std::FILE* out, std::FILE* err) {
    const ReaderEnvironment env = ProcessReaderEnvironment();
    return PrintApplications(files, format, out, err, env.searchPath, env.profile);
}

}  // namespace tv
