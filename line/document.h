// The line mode's pager: a document of the network printed as plain text, a
// More prompt after every page of the terminal's height (the same answers:
// Continue, Stop, Nonstop), then the closing prompt.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "line/console.h"
#include "platform/os/environment.h"

namespace tv {

enum class DocumentEnd {
    Done,
    Escaped,  // the last prompt was answered with Esc
};

DocumentEnd ShowDocument(LineConsole& console, const Environment& env, std::string_view dosName);

// A line of a document as plain text: its first 79 characters expanded, the
// colour tags left out, and the controls the screen acts on worked out as it
// works them out on one line (a tab blanks to the next stop of eight columns,
// backspace and CR move back, a bell is left out); an LF goes on in a line
// of its own. Blanks at the end of each line are left out.
std::vector<std::string> PlainLines(std::string_view line, const Environment& env);

}  // namespace tv
