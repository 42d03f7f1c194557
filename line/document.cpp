// The line mode's pager. It reads one line at a time, as the full-screen pager
// does, so a document of any size costs the same memory.
#include "line/document.h"

#include "dos/text_file.h"
#include "program/packet_folder.h"
#include "program/pager_prompts.h"
#include "text/colour_tags.h"
#include "text/expand_text.h"

namespace tv {

namespace {

constexpr std::size_t kTabStop = 8;

template <std::size_t N>
std::string Joined(const PromptPiece (&pieces)[N]) {
    std::string text;
    for (const PromptPiece& piece : pieces) text += piece.text;
    return text;
}

// A teletype one line wide: characters written at a column, which the
// controls move.
class PlainRow {
public:
    explicit PlainRow(std::vector<std::string>& lines) : lines_(lines) {}
    void Write(std::string_view run) {
        for (const char c : run) Put(c);
    }
    void Finish() { EndRow(); }

private:
    void Put(char c) {
        switch (c) {
            case '\a':
                return;
            case '\b':
                if (column_ > 0) --column_;
                return;
            case '\t':
                do Store(' ');
                while (column_ % kTabStop != 0);
                return;
            case '\n': {
                const std::size_t column = column_;
                EndRow();
                row_.assign(column, ' ');  // a line feed keeps the column
                column_ = column;
                return;
            }
            case '\r':
                column_ = 0;
                return;
            default:
                Store(c);
        }
    }
    void Store(char c) {
        if (column_ < row_.size()) row_[column_] = c;
        else row_.append(column_ - row_.size(), ' ').push_back(c);
        ++column_;
    }
    void EndRow() {
        const std::size_t end = row_.find_last_not_of(' ');
        row_.resize(end == std::string::npos ? 0 : end + 1);
        lines_.push_back(std::move(row_));
        row_.clear();
        column_ = 0;
    }

    std::vector<std::string>& lines_;
    std::string row_;
    std::size_t column_ = 0;
};

DocumentEnd EndedBy(const LineAnswer& answer) { return answer.IsEscape() ? DocumentEnd::Escaped : DocumentEnd::Done; }

DocumentEnd ShowNotFound(LineConsole& console, std::string_view dosName) {
    console.Say(std::string(dosName) + kNotFound);
    console.Blank();
    return EndedBy(console.Ask(std::string(kPressAnyKey) + " "));
}

// Asks between two pages; false when the answer stops the document.
MoreAnswer AskMore(LineConsole& console) {
    const LineAnswer answer = console.Ask(Joined(kMorePrompt) + " ");
    const std::string_view typed = answer.Trimmed();
    if (answer.IsEscape() || typed.empty()) return MoreAnswer::Continue;
    return MoreAnswerFor(static_cast<std::uint8_t>(typed.front()));
}

}  // namespace

std::vector<std::string> PlainLines(std::string_view line, const Environment& env) {
    std::vector<std::string> lines;
    PlainRow row(lines);
    const std::string expanded = ExpandText(line.substr(0, kShownWidth), env);
    ReadTaggedText(
        expanded, [&](std::string_view run) { row.Write(run); }, [](const ColourTag&) {});
    row.Finish();
    return lines;
}

DocumentEnd ShowDocument(LineConsole& console, const Environment& env, std::string_view dosName) {
    TextFile file;
    if (!OpenDocument(env, file, dosName)) return ShowNotFound(console, dosName);
    bool nonStop = false;
    int linesOnPage = 0;
    std::string line;
    for (bool stop = false; !stop;) {
        ReadLine(file, line);  // a failed read shows as an empty line
        for (const std::string& plain : PlainLines(line, env)) console.Say(plain);
        if (++linesOnPage >= console.PageLines()) {
            linesOnPage = 0;
            if (!nonStop) {
                const MoreAnswer answer = AskMore(console);
                stop = answer == MoreAnswer::Stop;
                nonStop = answer == MoreAnswer::NonStop;
            }
        }
        // The page-full test comes first: a full last page still gets its prompt.
        if (AtEndOfFile(file)) stop = true;
    }
    CloseTextFile(file);
    console.Blank();
    return EndedBy(console.Ask(Joined(kClosingPrompt) + " "));
}

}  // namespace tv
