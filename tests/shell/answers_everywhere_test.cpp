// One table of answers taken by every front end: typed into the full screen's
// form (the terminal's bytes through the key decoder, on the headless
// screen), typed into the line mode on a terminal and piped into it, and
// given to --save. Every way of typing stores the same TANVERON.CFG; --save
// stores it too, or refuses the answer and writes nothing. Every file saved
// reads back with every answer in its field.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "batch/save_command.h"
#include "form/operator_form.h"
#include "line/console.h"
#include "line/field_question.h"
#include "platform/charset/cp437.h"
#include "platform/term/key_decoder.h"
#include "platform/term/line_terminal.h"
#include "record/config_file.h"
#include "record/field_table.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

const std::string k65(65, 'x'), k66(66, 'y'), k121(121, 'z');

struct Row {
    const char* name;
    std::string typed;  // the bytes a terminal sends (UTF-8), the answer's end included
    std::string given;  // the answer as --save is given it (CP437)
    std::string typedStores;
    std::optional<std::string> givenStores;  // nothing: refused
    // Where the line mode on a terminal stores otherwise: there the cursor
    // moves in the line (Left, Right, Home, Delete), elsewhere Left erases.
    std::optional<std::string> editedStores = std::nullopt;
};

constexpr const char* kKept = "Old Town";  // the city the folder's TANVERON.CFG holds

// clang-format off
const Row kRows[] = {
    {"plain", "Lanternfield\r", "Lanternfield", "Lanternfield", "Lanternfield"},
    {"a tab and CP437 letters", "caf\xc3\xa9\t\xe2\x96\x92!\r", "caf\x82\t\xB1!", "caf\x82\t\xB1!", "caf\x82\t\xB1!"},
    {"blanks kept where they stand", "  two  words  \r", "  two  words  ", "  two  words  ", "  two  words  "},
    {"\xe2\x97\x99 typed is not taken; given, it is a line end", "a\xe2\x97\x99" "b\r", "a\nb", "ab", std::nullopt},
    {"Ctrl+J ends the answer as Enter does", "ab\n", "ab\n", "ab", std::nullopt},
    {"CR LF is one Enter; CR given is a line end", "ab\r\n", "a\rb", "ab", std::nullopt},
    {"Esc keeps the value; given, ESC is refused", "abc\x1b", "abc\x1b", kKept, std::nullopt},
    {"arrow keys are keys: Left and Backspace erase; on a terminal Left moves", "abc\x1b[DX\x7fY\x1b[A\x1b[C\x1b[3~\x1b[H\r",
     "abc\x1b[DY", "abY", std::nullopt, "abYc"},
    {"65 characters", k65 + "\r", k65, k65, k65},
    {"66: typing stops at 65, a line of the file holds more", k66 + "\r", k66, k66.substr(0, 65), k66},
    {"121: as much as a line of the file keeps", k121 + "\r", k121, k121.substr(0, 65), k121},
    {"122: more than a line of the file keeps", k121 + "z\r", k121 + "z", k121.substr(0, 65), std::nullopt},
};
// clang-format on

const RecordField& City() {
    for (const RecordField& field : kFieldTable)
        if (field.member == &AppRecord::city) return field;
    throw std::logic_error("no city");
}

class AnswersEverywhereTest : public ::testing::Test {
protected:
    AnswersEverywhereTest() {
        LoadDefaults(base);
        base.sysopName = "Jo Sysop";
        base.city = kKept;
        base.qwkId = "ROWS";
        std::filesystem::create_directory(folder.Path() / "bin");
        env.Set("PATH", (folder.Path() / "bin").string());
        env.Set("LANG", "C.UTF-8");
    }

    // The folder's TANVERON.CFG as it was before each front end takes the answer.
    void Reset() const {
        std::filesystem::remove(folder.Path() / "ROWS.APP");
        EXPECT_TRUE(WriteConfig(base));
    }
    std::string Saved(AppRecord record) const {
        EXPECT_TRUE(WriteConfig(record));
        return folder.Read("TANVERON.CFG");
    }

    std::string TypedOnTheScreen(const Row& row) {
        Reset();
        test::TestApp t;
        t.input.Key('c');  // the City's hot key in the operator form
        KeyDecoder decoder(0, KeyDecoder::Charset::Utf8);
        std::vector<InputEvent> keys = decoder.Feed(row.typed, 0);
        for (const InputEvent& e : decoder.Check(1)) keys.push_back(e);
        for (const InputEvent& e : keys) t.input.Key(e.key);
        AppRecord record = base;
        t.RunScreen([&] { OperatorForm(t.ui, record); });  // it waits in the form afterwards
        return Saved(record);
    }

    // In the line mode on a terminal (a pseudo-terminal), or piped in.
    std::string TypedInTheLineMode(const Row& row, bool onATerminal) {
        Reset();
        int in = -1, out = -1, other = -1, shown = -1;
        if (onATerminal) {
            EXPECT_EQ(openpty(&other, &in, nullptr, nullptr, nullptr), 0);
            out = in;
        } else {
            int fds[2], outFds[2];
            EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
            EXPECT_EQ(pipe2(outFds, O_CLOEXEC), 0);
            in = fds[0];
            other = fds[1];
            out = outFds[1];
            shown = outFds[0];  // what is said stays unread: a few lines
        }
        // On a terminal the line starts with the answer there: Ctrl+U clears it.
        std::string bytes = onATerminal ? "\x15" + row.typed : row.typed;
        if (!onATerminal && bytes.back() == '\x1b') bytes += '\n';  // a piped line ends
        AppRecord record = base;
        {
            std::string error;
            auto terminal = LineTerminal::Open(in, out, env, error);
            EXPECT_NE(terminal, nullptr) << error;
            // Typed once the terminal is in the program's modes, as a person
            // types at the question (before, the terminal's own line editing
            // would take Ctrl+U).
            EXPECT_EQ(write(other, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            LineConsole console(*terminal);
            try {
                AskField(console, record, City());
            } catch (const Disconnected&) {
                ADD_FAILURE() << row.name << ": the output went before the answer was read";
            }
        }
        close(other);
        close(in);
        if (out != in) close(out);
        if (shown >= 0) close(shown);
        return Saved(record);
    }

    // Returns the TANVERON.CFG --save left and whether it saved.
    std::pair<std::string, bool> GivenToSave(const Row& row) {
        Reset();
        const nlohmann::json answers = {{"city", Cp437ToUtf8(row.given)}};
        const AnswerInput input{.name = "answers.json", .bytes = answers.dump(), .problem = {}};
        std::FILE* sink = std::tmpfile();
        const int status = SaveFromFile(input, false, env, sink, sink);
        std::fclose(sink);
        return {folder.Read("TANVERON.CFG"), status == 0};
    }

    test::ScratchFolder folder;
    Environment env;
    AppRecord base;
};

TEST_F(AnswersEverywhereTest, EveryFrontEndStoresTheSameFileOrTheSameRefusal) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        AppRecord expected = base;
        expected.city = row.typedStores;
        const std::string typedFile = Saved(expected);

        EXPECT_EQ(TypedOnTheScreen(row), typedFile) << "the full screen";
        expected.city = row.editedStores.value_or(row.typedStores);
        EXPECT_EQ(TypedInTheLineMode(row, true), Saved(expected)) << "the line mode on a terminal";
        EXPECT_EQ(TypedInTheLineMode(row, false), typedFile) << "the line mode from a pipe";

        const auto [givenFile, saved] = GivenToSave(row);
        EXPECT_EQ(saved, row.givenStores.has_value()) << "--save";
        expected.city = row.givenStores.value_or(kKept);
        EXPECT_EQ(givenFile, Saved(expected)) << "--save: refused, it leaves the file as it was";
        if (row.givenStores == row.typedStores) {
            EXPECT_EQ(givenFile, typedFile) << "--save stores what typing stores";
        }

        // Every file read back holds every answer in its field.
        const std::pair<const std::string*, std::string> files[] = {{&typedFile, row.typedStores},
                                                                    {&givenFile, row.givenStores.value_or(kKept)}};
        for (const auto& [file, city] : files) {
            AppRecord read;
            LoadDefaults(read);
            EXPECT_EQ(ReadConfigBytes(*file, read).shape, ConfigShape::AsWritten);
            AppRecord written = base;
            written.city = city;
            EXPECT_EQ(read, written);
        }
    }
}

}  // namespace
}  // namespace tv
