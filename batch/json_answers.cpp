// Reading the JSON of an application event by event (nlohmann's SAX parser),
// so that every key is given the line it stands on: the parser reads the bytes
// through an iterator that records how far it has read.
#include "batch/json_answers.h"

#include <cstddef>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/charset/ascii_case.h"
#include "platform/charset/cp437.h"

namespace tv {

namespace {

using Json = nlohmann::json;

// The bytes as the parser reads them, each step recorded in `reached`.
class TrackedBytes {
public:
    // The names std::iterator_traits reads.
    // NOLINTBEGIN(readability-identifier-naming)
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    // NOLINTEND(readability-identifier-naming)

    TrackedBytes(const char* at, const char** reached) : at_(at), reached_(reached) {}
    reference operator*() const { return *at_; }
    TrackedBytes& operator++() {
        *reached_ = ++at_;
        return *this;
    }
    TrackedBytes operator++(int) {
        TrackedBytes before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedBytes& other) const { return at_ == other.at_; }

private:
    const char* at_;
    const char** reached_;
};

// Lines and columns of offsets into the bytes, counted once as the offsets
// grow (the parser only reads on).
class LineCounter {
public:
    explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}

    struct Place {
        int line;
        int column;
    };
    // The place of the byte at offset (the end of the bytes for one past it).
    Place PlaceOf(std::size_t offset) {
        offset = std::min(offset, bytes_.size());
        if (offset < counted_) *this = LineCounter(bytes_);
        for (; counted_ < offset; ++counted_) {
            if (bytes_[counted_] != '\n') continue;
            ++line_;
            lineStart_ = counted_ + 1;
        }
        return {line_, static_cast<int>(offset - lineStart_) + 1};
    }

private:
    std::string_view bytes_;
    std::size_t counted_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
};

// A text of the file shown in a message: as a JSON string, quoted, with every
// character outside printable ASCII escaped, so it prints safely anywhere.
std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', true, Json::error_handler_t::replace);
}

// The parser's message without its own prefix and position (the message gives
// the line and column in the form of the other messages) and without the
// bytes it last read; printable ASCII only.
std::string SyntaxMessage(std::string_view what) {
    const std::size_t column = what.find("column ");
    const std::size_t colon = what.find(": ", column == std::string_view::npos ? 0 : column);
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    what = what.substr(0, what.find("; last read"));
    std::string message(what);
    for (char& c : message)
        if (c < 0x20 || c > 0x7E) c = '?';
    return message;
}

// A string in CP437, or the first character that has no form there.
struct Conversion {
    std::string cp437;
    std::size_t badCharacter = 0;  // its number, from 1; 0: none
    std::string badText;           // its UTF-8 bytes
};

Conversion ToCp437(std::string_view utf8) {
    Conversion result;
    std::size_t number = 1;
    for (std::size_t at = 0; at < utf8.size(); ++number) {
        const int length = Utf8SequenceLength(static_cast<unsigned char>(utf8[at]));
        const std::string_view character = utf8.substr(at, length > 0 ? static_cast<std::size_t>(length) : 1);
        at += character.size();
        const std::string byte = Utf8ToCp437(character);
        if (byte.size() != 1) {
            result.badCharacter = number;
            result.badText = character;
            return result;
        }
        result.cp437 += byte;
    }
    return result;
}

// The key that a value belongs to.
struct PendingKey {
    enum class Kind { Answer, Source, Unknown };
    Kind kind = Kind::Unknown;
    const RecordField* field = nullptr;
    std::string name;
    int line = 0;
};

const RecordField* AnswerNamed(std::string_view name) {
    for (const RecordField& field : Answers())
        if (field.jsonKey == name) return &field;
    return nullptr;
}

bool IsSourceKey(std::string_view name) {
    for (std::string_view key : kJsonSourceKeys)
        if (key == name) return true;
    return false;
}

// A key that differs from an answer's key only in the case of its letters.
const RecordField* AnswerNamedIgnoringCase(std::string_view name) {
    for (const RecordField& field : Answers())
        if (EqualsIgnoringCase(field.jsonKey, name)) return &field;
    return nullptr;
}

// The answers, gathered as the parser reports the file's parts.
class AnswerHandler : public nlohmann::json_sax<Json> {
public:
    AnswerHandler(std::string_view bytes, const char* const& reached)
        : bytes_(bytes), reached_(reached), lines_(bytes) {}

    bool null() override { return Value(std::nullopt); }
    bool boolean(bool /*value*/) override { return WrongType("true or false"); }
    bool number_integer(number_integer_t /*value*/) override { return WrongType("a number"); }
    bool number_unsigned(number_unsigned_t /*value*/) override { return WrongType("a number"); }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return WrongType("a number"); }
    bool binary(binary_t& /*value*/) override { return WrongType("binary data"); }
    bool string(string_t& text) override { return Value(text); }

    bool start_object(std::size_t /*elements*/) override { return Open(Level::Application, "an object"); }
    bool start_array(std::size_t /*elements*/) override { return Open(Level::List, "an array"); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        if (levels_.back() != Level::Application) return true;
        pending_ = PendingKey{PendingKey::Kind::Unknown, AnswerNamed(name), name, CurrentLine()};
        if (pending_.field) pending_.kind = PendingKey::Kind::Answer;
        else if (IsSourceKey(name)) pending_.kind = PendingKey::Kind::Source;
        if (pending_.kind == PendingKey::Kind::Unknown) {
            const RecordField* near = AnswerNamedIgnoringCase(name);
            Problem(pending_.line, "unknown key " + Quoted(name) +
                                       (near ? " (did you mean \"" + std::string(near->jsonKey) + "\"?)" : ""));
            return true;
        }
        const auto [first, isNew] = seen_.emplace(name, pending_.line);
        if (!isNew) {
            Problem(pending_.line, name + ": given twice (first on line " + std::to_string(first->second) + ")");
            pending_.kind = PendingKey::Kind::Unknown;  // its value is not looked at
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*lastToken*/, const Json::exception& error) override {
        const LineCounter::Place place = lines_.PlaceOf(position > 0 ? position - 1 : 0);
        file_.problems.push_back({place.line, place.column, "not valid JSON: " + SyntaxMessage(error.what())});
        parsed_ = false;
        return false;
    }

    AnswerFile Result() && {
        if (parsed_ && applications_ == 0 && file_.problems.empty())
            Problem(0, "holds no application (an empty array)");
        return std::move(file_);
    }

private:
    // What the value being read stands in: the whole file, the
    // array of applications, the application's object, or a value already
    // refused, whose parts are passed over.
    enum class Level { Top, List, Application, Skipped };

    // The line of the last byte read.
    int CurrentLine() {
        const auto read = static_cast<std::size_t>(reached_ - bytes_.data());
        return lines_.PlaceOf(read > 0 ? read - 1 : 0).line;
    }

    void Problem(int line, std::string text) { file_.problems.push_back({line, 0, std::move(text)}); }

    bool Open(Level level, const char* what) {
        switch (levels_.back()) {
            case Level::Top:
                if (level == Level::Application) ++applications_;
                levels_.push_back(level);
                return true;
            case Level::List:
                if (level == Level::Application && ++applications_ == 1) {
                    levels_.push_back(level);
                    return true;
                }
                if (level == Level::Application && applications_ == 2)
                    Problem(CurrentLine(), "more than one application: --save takes one");
                else if (level != Level::Application)
                    Problem(CurrentLine(), std::string("an application's object expected in the array, not ") + what);
                break;
            case Level::Application:
                WrongType(what);
                break;
            case Level::Skipped:
                break;
        }
        levels_.push_back(Level::Skipped);
        return true;
    }

    bool Close() {
        levels_.pop_back();
        return true;
    }

    bool Value(const std::optional<std::string>& text) {
        switch (levels_.back()) {
            case Level::Top:
                if (!text) return Refused("null");
                return Refused("a string");
            case Level::List:
                Problem(CurrentLine(), std::string("an application's object expected in the array, not ") +
                                           (text ? "a string" : "null"));
                return true;
            case Level::Skipped:
                return true;
            case Level::Application:
                break;
        }
        if (pending_.kind != PendingKey::Kind::Answer) return true;  // where it came from, or refused already
        if (!text) {
            file_.answers.push_back({pending_.field, std::nullopt, pending_.line});
            return true;
        }
        const Conversion converted = ToCp437(*text);
        if (converted.badCharacter != 0) {
            Problem(pending_.line, pending_.name + ": character " + std::to_string(converted.badCharacter) + ", " +
                                       Quoted(converted.badText) + ", is not in the DOS character set (code page 437)");
            return true;
        }
        file_.answers.push_back({pending_.field, converted.cp437, pending_.line});
        return true;
    }

    bool WrongType(const char* what) {
        switch (levels_.back()) {
            case Level::Top:
                return Refused(what);
            case Level::List:
                Problem(CurrentLine(), std::string("an application's object expected in the array, not ") + what);
                return true;
            case Level::Skipped:
                return true;
            case Level::Application:
                break;
        }
        if (pending_.kind != PendingKey::Kind::Unknown)
            Problem(pending_.line, pending_.name + ": a string or null expected, not " + what);
        return true;
    }

    // A file that is one value, not an application.
    bool Refused(const char* what) {
        Problem(CurrentLine(), std::string("an application's object expected, not ") + what);
        return true;
    }

    std::string_view bytes_;
    const char* const& reached_;
    LineCounter lines_;
    std::vector<Level> levels_{Level::Top};
    PendingKey pending_;
    std::map<std::string, int, std::less<>> seen_;  // the keys taken so far, with their lines
    int applications_ = 0;
    bool parsed_ = true;
    AnswerFile file_;
};

}  // namespace

AnswerFile ReadJsonAnswers(std::string_view bytes) {
    const char* reached = bytes.data();
    AnswerHandler handler(bytes, reached);
    const TrackedBytes begin(bytes.data(), &reached), end(bytes.data() + bytes.size(), &reached);
    Json::sax_parse(begin, end, &handler, Json::input_format_t::json, true, false);
    return std::move(handler).Result();
}

}  // namespace tv
