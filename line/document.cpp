// The line mode's pager. It reads one line at a time, as the full-screen pager
// does, so a document of any size costs the same memory.
#include "line/document.h"

#include "dos/text_file.h"
#include "line/teletype_row.h"
#include "platform/charset/key_codes.h"
#include "program/packet_folder.h"
#include "program/pager_prompts.h"
#include "text/colour_tags.h"
#include "text/expand_text.h"

namespace tv {

namespace {

template <std::size_t N>
std::string Joined(const PromptPiece (&pieces)[N]) {
    std::string text;
    for (const PromptPiece& piece : pieces) text += piece.text;
    return text;
}

DocumentEnd EndedBy(const LineAnswer& answer) { return answer.IsEscape() ? DocumentEnd::Escaped : DocumentEnd::Done; }

DocumentEnd ShowNotFound(LineConsole& console, std::string_view dosName) {
    console.Say(std::string(dosName) + kNotFound);
    console.Blank();
    return EndedBy(console.Ask(std::string(kPressAnyKey) + " "));
}

// Asks between two pages; the answer's first character is the key pressed.
MoreAnswer AskMore(LineConsole& console) {
    const LineAnswer answer = console.Ask(Joined(kMorePrompt) + " ");
    if (answer.IsEscape()) return MoreAnswerFor(keys::kEscape);
    const std::string_view typed = answer.Trimmed();
    if (typed.empty()) return MoreAnswer::Continue;
    return MoreAnswerFor(static_cast<std::uint8_t>(typed.front()));
}

}  // namespace

namespace {

// Writes a line of a document into the row as plain text; the expansion's
// buffer is kept from line to line.
void WritePlain(TeletypeRow& row, std::string_view line, const Environment& env, std::string& buffer) {
    const std::string_view expanded = ExpandTextView(line.substr(0, kShownWidth), env, buffer);
    ReadTaggedText(
        expanded, [&](std::string_view run) { row.Write(run); }, [](const ColourTag&) {});
    row.EndLine();
}

}  // namespace

std::vector<std::string> PlainLines(std::string_view line, const Environment& env) {
    std::vector<std::string> lines;
    TeletypeRow row([&lines](std::string_view plain) { lines.emplace_back(plain); });
    std::string buffer;
    WritePlain(row, line, env, buffer);
    return lines;
}

DocumentEnd ShowDocument(LineConsole& console, const Environment& env, std::string_view dosName) {
    TextFile file;
    if (!OpenDocument(env, file, dosName)) return ShowNotFound(console, dosName);
    bool nonStop = false;
    int linesOnPage = 0;
    int pageLines = 0;
    std::string line;
    std::string buffer;
    TeletypeRow row([&console](std::string_view plain) { console.Say(plain); });
    for (bool stop = false; !stop;) {
        // The page is as high as the terminal is when it begins.
        if (linesOnPage == 0) pageLines = console.PageLines();
        ReadLine(file, line);  // a failed read shows as an empty line
        WritePlain(row, line, env, buffer);
        if (++linesOnPage >= pageLines) {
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
