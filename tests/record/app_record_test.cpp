// The application record and TANVERON.CFG: defaults, the file written on a
// save, loading well-formed, short, shifted and malformed files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "record/app.h"
#include "tests/record/config_fixture.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

using test::Attr;
using test::ConfigFileWith;

const std::string B = "\xB1";

std::string Shades(std::size_t n) { return std::string(n, '\xB1'); }

std::vector<std::string> DefaultFieldLines() {
    const std::string phone = Shades(3) + "-" + Shades(3) + "-" + Shades(4);
    const std::string date = Shades(2) + "/" + Shades(2) + "/" + Shades(2);
    return {Shades(17), phone,    date,      Shades(25), Shades(15), Shades(2),  Shades(5) + "-" + Shades(4),
            Shades(21), phone,    Shades(2), Shades(3),  Shades(2),  Shades(8),  date,
            Shades(4),  Shades(19), "",      Shades(54), Shades(54)};
}

std::vector<std::string> FieldValues(App& app) {
    std::vector<std::string> values;
    for (const std::string* field : app.record.Fields()) values.push_back(*field);
    return values;
}

class AppRecordTest : public ::testing::Test {
protected:
    // Loads the bytes as TANVERON.CFG into a fresh program and returns its fields.
    std::vector<std::string> LoadFile(const std::string& bytes) {
        folder.Write("TANVERON.CFG", bytes);
        return Load();
    }
    std::vector<std::string> Load() {
        loaded = std::make_unique<test::TestApp>();
        LoadDefaults(loaded->app.record);
        LoadConfig(loaded->app);
        return FieldValues(loaded->app);
    }
    static bool ScreenUntouched(const test::TestApp& program) { return program.app.screen.Grid() == CellGrid{}; }

    test::ScratchFolder folder;
    test::TestApp t;
    std::unique_ptr<test::TestApp> loaded;
};

TEST_F(AppRecordTest, DefaultsAreTheShadeMasksInFileOrder) {
    LoadDefaults(t.app.record);
    EXPECT_EQ(FieldValues(t.app), DefaultFieldLines());
    EXPECT_EQ(t.app.record.Fields()[0], &t.app.record.SysopName);
    EXPECT_EQ(t.app.record.Fields()[18], &t.app.record.Features2);
}

TEST_F(AppRecordTest, FirstSaveWritesTheDefaultsByteForByte) {
    LoadDefaults(t.app.record);
    LoadConfig(t.app);  // no file: nothing shown, nothing changed
    EXPECT_TRUE(ScreenUntouched(t));
    EXPECT_EQ(t.app.ConfigName, "Tanveron.CFG");
    EXPECT_EQ(t.clock.slept, 0u);

    ASSERT_TRUE(WriteConfig(t.app));
    const std::string expected = ConfigFileWith(DefaultFieldLines());
    EXPECT_EQ(folder.Read("TANVERON.CFG"), expected);
    EXPECT_EQ(expected.size(), 31 * 2 + 11 * 78 + 78 + 17 + 12 + 8 + 25 + 15 + 2 + 10 + 21 + 12 + 2 + 3 + 2 + 8 + 8 +
                                   4 + 19 + 0 + 54 + 54);
    // A second save of the same record gives the same file.
    ASSERT_TRUE(WriteConfig(t.app));
    EXPECT_EQ(folder.Read("TANVERON.CFG"), expected);
}

TEST_F(AppRecordTest, SaveShowsTheNoticeAndKeepsTheScreenForRestoring) {
    LoadDefaults(t.app.record);
    t.app.screen.FillRect(7, 0, "\xB0", 25, 80, 1, 1);
    const CellGrid before = t.app.screen.Grid();
    ASSERT_TRUE(WriteConfig(t.app));

    EXPECT_EQ(t.Text(26, 5, 24), "\xDA" + std::string(22, '\xC4') + "\xBF");
    EXPECT_EQ(t.Text(26, 7, 24), "\xC0" + std::string(22, '\xC4') + "\xD9");
    EXPECT_EQ(t.Attr(26, 5), Attr(10, 1));
    EXPECT_EQ(t.Text(28, 6, 20), "Writing TANVERON.CFG");
    EXPECT_EQ(t.Attr(28, 6), Attr(15, 1));
    EXPECT_EQ(t.Attr(48, 6), Attr(0, 1));  // inside the box, blank
    for (auto [column, row] : {std::pair{50, 6}, {51, 8}, {28, 8}, {50, 7}}) {
        EXPECT_EQ(t.Char(column, row), 0xB0) << column << "," << row;
        EXPECT_EQ(t.Attr(column, row), Attr(8, 0)) << column << "," << row;
    }
    EXPECT_EQ(t.Attr(27, 8), Attr(7, 0));  // the shadow starts two columns in
    EXPECT_EQ(t.app.screen.CursorColumn(), 1);
    EXPECT_EQ(t.app.screen.CursorRow(), 7);
    EXPECT_EQ(t.clock.slept, TicksToMs(5));

    ASSERT_GE(t.app.SavedScreen, 0);
    t.app.screen.RestoreScreen(t.app.SavedScreen);
    EXPECT_EQ(t.app.screen.Grid().cells, before.cells);
}

TEST_F(AppRecordTest, SavedValuesReadBackExactlyAsTyped) {
    LoadDefaults(t.app.record);
    t.env.Set("PATH", "/bin");
    const std::vector<std::string> typed = {
        "50%off",        "~7 files",      "100% sure",  "%PATH%",       "~<red>x",   "tab\there", "end%",
        "a%%b",          "%1",            "~65",        "\x1A" "zz",     "",          B + "x" + B, std::string(65, 'm'),
        " lead blank",   "trail blank ",  "spare!",     "<red>Hi",      "~"};
    auto fields = t.app.record.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = typed[i];
    ASSERT_TRUE(WriteConfig(t.app));

    std::vector<std::string> expected = typed;
    expected[16] = "";  // the spare line is always written empty
    EXPECT_EQ(Load(), expected);
    EXPECT_TRUE(ScreenUntouched(*loaded));
}

TEST_F(AppRecordTest, ShortFileEmptiesTheMissingFieldsSilently) {
    std::vector<std::string> lines = test::ConfigHeader();
    for (int n = 12; n <= 20; ++n) lines.push_back("line " + std::to_string(n));
    const auto fields = LoadFile(test::CrLfLines(lines));
    std::vector<std::string> expected(19);
    for (int n = 12; n <= 20; ++n) expected[static_cast<std::size_t>(n - 12)] = "line " + std::to_string(n);
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(loaded->app.record.BbsPhone, "line 20");
    EXPECT_TRUE(ScreenUntouched(*loaded));
    EXPECT_EQ(loaded->clock.slept, 0u);
    EXPECT_FALSE(loaded->app.ConfigFile.Open);
}

TEST_F(AppRecordTest, ExtraLineBeforeTheFieldsShiftsThemAll) {
    std::vector<std::string> fieldLines;
    for (int i = 0; i < 19; ++i) fieldLines.push_back("value " + std::to_string(i));
    std::vector<std::string> lines = test::ConfigHeader();
    lines.insert(lines.begin() + 4, "an extra line");
    lines.insert(lines.end(), fieldLines.begin(), fieldLines.end());
    lines.push_back(test::ConfigClosingLine());

    std::vector<std::string> expected = {test::ConfigClosingLine()};  // line 11 of the box
    expected.insert(expected.end(), fieldLines.begin(), fieldLines.end() - 1);
    EXPECT_EQ(LoadFile(test::CrLfLines(lines)), expected);
}

TEST_F(AppRecordTest, LinesPastTheClosingLineAreNeverRead) {
    std::vector<std::string> fieldLines(19, "v");
    std::string bytes = ConfigFileWith(fieldLines) + "more text\r\n";
    folder.Write("TANVERON.CFG", bytes);
    // Followed by a gigabyte of nothing, which must not be read.
    ASSERT_EQ(::truncate("TANVERON.CFG", 1l << 30), 0);
    EXPECT_EQ(Load(), fieldLines);
}

TEST_F(AppRecordTest, MalformedFilesLoadWhatTheirLinesHold) {
    std::mt19937 random(4);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>(random() & 0xFF));
    std::string lfOnly;
    for (int i = 0; i < 31; ++i) lfOnly += "line\n";
    const std::string longLine = std::string(5000, 'L') + "\r\n";
    std::vector<std::string> fieldLines(19, "f");
    fieldLines[0] = std::string(123, 'c');

    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;  // empty: only the limits are checked
    } cases[] = {
        {"LF-only line ends: one line", lfOnly, std::vector<std::string>(19)},
        {"no line ends at all", std::string(3000, 'x'), std::vector<std::string>(19)},
        {"only NUL bytes", std::string(4096, '\0'), std::vector<std::string>(19)},
        {"lines of thousands of characters", longLine + ConfigFileWith(fieldLines),
         [&] {
             std::vector<std::string> e = {test::ConfigClosingLine()};
             e.push_back(std::string(121, 'c'));
             e.insert(e.end(), fieldLines.begin() + 1, fieldLines.end() - 1);
             return e;
         }()},
        {"field of 123 characters cut to 121", ConfigFileWith(fieldLines),
         [&] {
             auto e = fieldLines;
             e[0].resize(121);
             return e;
         }()},
        {"NUL inside a field", ConfigFileWith({std::string("ab\0cd", 5)}),
         [] {
             std::vector<std::string> e(19);
             e[0] = "ab";
             e[1] = test::ConfigClosingLine();
             return e;
         }()},
        {"binary garbage", garbage, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fields = LoadFile(c.bytes);
        if (!c.expected.empty()) {
            EXPECT_EQ(fields, c.expected);
        }
        for (const auto& f : fields) {
            EXPECT_LE(f.size(), 121u);
            EXPECT_EQ(f.find('\0'), std::string::npos);
            EXPECT_EQ(f.find('\r'), std::string::npos);
        }
        EXPECT_TRUE(ScreenUntouched(*loaded));
        EXPECT_FALSE(loaded->app.ConfigFile.Open);
    }
}

}  // namespace
}  // namespace tv
