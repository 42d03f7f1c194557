// The line mode's console.
#include "line/console.h"

#include <optional>

#include "platform/charset/ascii_case.h"
#include "program/questions.h"

namespace tv {

namespace {

// A page when the terminal does not say how high it is, as the pager's pages
// on a screen of 25 rows.
constexpr int kUnknownPageLines = 22;

// The answer to a yes-or-no question: y or n (either case), as the key the
// screen takes, or the word yes or no; nothing for any other line.
std::optional<bool> YesOrNoLine(std::string_view typed) {
    if (typed.size() == 1) return YesOrNo(static_cast<std::uint8_t>(typed.front()));
    if (EqualsIgnoringCase(typed, "yes")) return true;
    if (EqualsIgnoringCase(typed, "no")) return false;
    return std::nullopt;
}

}  // namespace

std::string_view LineAnswer::Trimmed() const {
    std::string_view view = text;
    const std::size_t first = view.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return view.substr(first, view.find_last_not_of(" \t") - first + 1);
}

void LineConsole::Say(std::string_view cp437) {
    device_.Print(cp437);
    device_.EndLine();
}

LineAnswer LineConsole::Ask(std::string_view question) { return Ask(question, LineRule{.limit = kLineKept}); }

LineAnswer LineConsole::Ask(std::string_view question, LineRule rule, std::string_view initial) {
    if (!device_.EditsInitialText()) initial = {};
    const LineEvent e = device_.ReadLine({.prompt = question, .initial = initial, .rule = rule});
    switch (e.type) {
        case LineEvent::Type::Line:
            if (!device_.EchoesInput()) Say(e.escaped ? std::string_view("\x1b") : std::string_view(e.text));
            return {e.text, e.cut, e.escaped};
        case LineEvent::Type::Interrupt:
            if (!device_.EchoesInput()) device_.EndLine();  // the question's line is ended, as ^C ends it
            ThrowInterrupt(device_.CurrentCtrlCMode());
        case LineEvent::Type::End:
            if (!device_.EchoesInput()) device_.EndLine();
            throw EndRequested{e.signal};
        case LineEvent::Type::Closed:
            if (!device_.EchoesInput()) device_.EndLine();
            throw Disconnected{};
    }
    throw Disconnected{};
}

bool LineConsole::AskYesOrNo(std::string_view question) {
    const std::string asked = std::string(question) + "[y/n] ";
    for (;;) {
        if (const std::optional<bool> yes = YesOrNoLine(Ask(asked).Trimmed())) return *yes;
        Say("Please answer y or n.");
    }
}

Cancellation LineConsole::ProgramCancel() {
    LineDevice& device = device_;
    return {.requested = [&device] { return device.InterruptArrived(); },
            .wakeSources = [&device] { return device.InterruptWakeSources(); }};
}

int LineConsole::PageLines() {
    const int rows = device_.Rows();
    return rows > 1 ? rows - 1 : kUnknownPageLines;
}

}  // namespace tv
