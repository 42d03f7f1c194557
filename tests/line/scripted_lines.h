// A line device for tests: the lines and events a test scripts, and every
// byte said kept as CP437 text (line ends as "\n").
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/line_terminal.h"

namespace tv::test {

class ScriptedLines : public LineDevice {
public:
    ScriptedLines() = default;
    explicit ScriptedLines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) Line(line);
    }

    void Line(std::string text) { events.push_back(LineEvent::Line(std::move(text))); }
    void Interrupt() { events.push_back(LineEvent::Interrupt()); }
    void End(int signal) { events.push_back(LineEvent::End(signal)); }
    void Resume() { events.push_back(LineEvent::Resumed()); }

    // When the script has run out, the input has ended. A line is shown as a
    // terminal echoes it, when the device echoes.
    LineEvent ReadLine() override {
        ++reads;
        if (events.empty()) return LineEvent::Closed();
        LineEvent e = std::move(events.front());
        events.pop_front();
        if (echoes && e.type == LineEvent::Type::Line) said += e.text + "\n";
        return e;
    }
    void Print(std::string_view cp437) override { said += cp437; }
    void EndLine() override { said += '\n'; }
    int Rows() override { return rows; }
    bool EchoesInput() const override { return echoes; }

    // The lines said, the last one even when it has no line end yet.
    std::vector<std::string> SaidLines() const {
        std::vector<std::string> lines;
        std::string line;
        for (const char c : said) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line.push_back(c);
            }
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    }
    bool Said(std::string_view text) const { return said.find(text) != std::string::npos; }

    std::deque<LineEvent> events;
    std::string said;
    int rows = 0;
    bool echoes = true;  // as a terminal does; false: as from a pipe
    int reads = 0;
};

}  // namespace tv::test
