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

    // A line as typed: its bytes are keys, edited by the question's rule.
    void Line(std::string text) { script.push_back({Kind::Line, std::move(text), 0}); }
    void Interrupt() { script.push_back({Kind::Interrupt, {}, 0}); }
    void End(int signal) { script.push_back({Kind::End, {}, signal}); }

    // When the script has run out, the input has ended. The question is
    // shown, then the line as a terminal echoes it when the device echoes.
    LineEvent ReadLine(const LineRequest& request) override {
        ++reads;
        said += request.prompt;
        initials.emplace_back(request.initial);
        if (script.empty()) return LineEvent::Closed();
        const Scripted next = std::move(script.front());
        script.pop_front();
        switch (next.kind) {
            case Kind::Line: {
                LineEvent e = EditedLine(next.text, false, KeyDecoder::Charset::Cp437, request);
                if (echoes) said += (e.escaped ? std::string("\x1b") : e.text) + "\n";
                return e;
            }
            case Kind::Interrupt:
                if (echoes) said += "\n";
                return LineEvent::Interrupt();
            case Kind::End:
                if (echoes) said += "\n";
                return LineEvent::End(next.signal);
        }
        return LineEvent::Closed();
    }
    void Print(std::string_view cp437) override { said += cp437; }
    void EndLine() override { said += '\n'; }
    int Rows() override { return rows; }
    bool EchoesInput() const override { return echoes; }
    bool EditsInitialText() const override { return editsInitialText; }
    void SetCtrlCMode(CtrlCMode mode) override { ctrlCMode = mode; }
    CtrlCMode CurrentCtrlCMode() const override { return ctrlCMode; }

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

    enum class Kind { Line, Interrupt, End };
    struct Scripted {
        Kind kind;
        std::string text;
        int signal;
    };
    std::deque<Scripted> script;
    std::string said;
    int rows = 0;
    bool echoes = true;  // as a terminal does; false: as from a pipe
    bool editsInitialText = false;  // as a terminal with the line editor does
    std::vector<std::string> initials;  // the text each line was asked to start with
    int reads = 0;
    CtrlCMode ctrlCMode = CtrlCMode::InterruptsScreens;
};

}  // namespace tv::test
