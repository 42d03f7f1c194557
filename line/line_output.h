// The line mode's teletype: what the save says and what the programs it runs
// write that is not redirected, said line by line on the console.
#pragma once
#include <string_view>

#include "line/console.h"
#include "line/teletype_row.h"
#include "text/output_sink.h"

namespace tv {

class LineOutput : public OutputSink {
public:
    explicit LineOutput(LineConsole& console) : row_([&console](std::string_view line) { console.Say(line); }) {}
    void Write(std::string_view text) override { row_.Write(text); }
    void Tab() override { row_.Tab(); }
    // A line begun and not yet ended is said as it stands.
    void Show() override {
        if (row_.Pending()) row_.EndLine();
    }

private:
    TeletypeRow row_;
};

}  // namespace tv
