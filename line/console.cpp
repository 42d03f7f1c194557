// The line mode's console.
#include "line/console.h"

#include <csignal>

namespace tv {

namespace {

// A page when the terminal does not say how high it is, as the pager's pages
// on a screen of 25 rows.
constexpr int kUnknownPageLines = 22;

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

LineAnswer LineConsole::Ask(std::string_view question) {
    device_.Print(question);
    LineEvent e = device_.ReadLine();
    while (e.type == LineEvent::Type::Resumed) {
        // Back from Ctrl+Z: the question once more, on a line of its own.
        device_.EndLine();
        device_.Print(question);
        e = device_.ReadLine();
    }
    switch (e.type) {
        case LineEvent::Type::Line:
            if (!device_.EchoesInput()) Say(e.text);
            return {e.text, e.cut};
        case LineEvent::Type::Interrupt:
            device_.EndLine();  // the question's line is ended, as ^C ends it on a terminal
            if (deliverInterrupts_) throw LineInterrupted{};
            throw LineEndRequested{SIGINT};
        case LineEvent::Type::End:
            device_.EndLine();
            throw LineEndRequested{e.signal};
        case LineEvent::Type::Resumed:  // taken above
        case LineEvent::Type::Closed:
            device_.EndLine();
            throw LineClosed{};
    }
    throw LineClosed{};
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
