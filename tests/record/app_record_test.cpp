// The application record and TANVERON.CFG: defaults, the file written on a
// save, loading well-formed, short, shifted and malformed files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "record/config_file.h"
#include "tests/record/config_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

using test::ConfigFileWith;

const std::string kShade = "\xB1";

std::string Shades(std::size_t n) { return std::string(n, '\xB1'); }

std::vector<std::string> DefaultFieldLines() {
    // Separators are real characters between the shades, which makes a phone mask 3+1+3+1+4 = 12
    // bytes and a date mask 8.
    const std::string phone = Shades(3) + "-" + Shades(3) + "-" + Shades(4);
    const std::string date = Shades(2) + "/" + Shades(2) + "/" + Shades(2);
    return {Shades(17), phone,      date,      Shades(25), Shades(15), Shades(2), Shades(5) + "-" + Shades(4),
            Shades(21), phone,      Shades(2), Shades(3),  Shades(2),  Shades(8), date,
            Shades(4),  Shades(19), "",        Shades(54), Shades(54)};
}

std::vector<std::string> FieldValues(const AppRecord& record) {
    std::vector<std::string> values;
    // Fields() yields pointers into the record, so the strings are copied to outlive later changes
    // to it.
    for (const std::string* field : record.Fields()) values.push_back(*field);
    return values;
}

class AppRecordTest : public ::testing::Test {
protected:
    // Loads the bytes as TANVERON.CFG into a fresh program and returns its fields.
    std::vector<std::string> LoadFile(const std::string& bytes) {
        folder.Write("TANVERON.CFG", bytes);
        return Load();
    }
    // A fresh record with its defaults, then the file read into it; the file
    // is always closed again.
    std::vector<std::string> Load() {
        // Starting from the masks matters: a field the file does not supply must end up empty, and
        // a mask left behind would show that it was not touched.
        loaded = AppRecord{};
        LoadDefaults(loaded);
        // The count of open descriptors is taken just before the read and must be the same after
        // it.
        const std::size_t descriptors = test::OpenDescriptors();
        EXPECT_EQ(ReadConfig(loaded), ConfigRead::Read);
        EXPECT_EQ(test::OpenDescriptors(), descriptors) << "file left open";
        return FieldValues(loaded);
    }

    test::ScratchFolder folder;
    AppRecord record;
    AppRecord loaded;
};

TEST_F(AppRecordTest, DefaultsAreTheShadeMasksInFileOrder) {
    LoadDefaults(record);
    EXPECT_EQ(FieldValues(record), DefaultFieldLines());
    EXPECT_EQ(record.Fields()[0], &record.sysopName);
    EXPECT_EQ(record.Fields()[30 - kConfigHeaderLines - 1], &record.features2) << "line 30";
}

TEST_F(AppRecordTest, FirstSaveWritesTheDefaultsByteForByte) {
    LoadDefaults(record);
    EXPECT_EQ(ReadConfig(record), ConfigRead::Missing);  // no file: nothing changed
    EXPECT_EQ(FieldValues(record), DefaultFieldLines());
    EXPECT_STREQ(kConfigName, "Tanveron.CFG");

    ASSERT_TRUE(WriteConfig(record));
    const std::string expected = ConfigFileWith(DefaultFieldLines());
    EXPECT_EQ(folder.Read("TANVERON.CFG"), expected);
    std::size_t fieldBytes = 0;
    for (const std::string& line : DefaultFieldLines()) fieldBytes += line.size();
    EXPECT_EQ(expected.size(), kConfigLines * 2 + (kConfigHeaderLines + 1) * kConfigBoxWidth + fieldBytes);
    // A second save of the same record gives the same file.
    ASSERT_TRUE(WriteConfig(record));
    EXPECT_EQ(folder.Read("TANVERON.CFG"), expected);
}

// clang-format off
TEST_F(AppRecordTest, SavedValuesReadBackExactlyAsTyped) {
    LoadDefaults(record);
    const std::vector<std::string> values = {
        "50%off",        "~7 files",      "100% sure",  "%PATH%",       "~<red>x",   "tab\there", "end%",
        "a%%b",          "%1",            "~65",        "\x1A" "zz",     "",          kShade + "x" + kShade, std::string(65, 'm'),
        " lead blank",   "trail blank ",  "spare!",     "<red>Hi",      "~"};
    // One value a field, in file order, the list begun again where it ends.
    std::vector<std::string> typed;
    auto fields = record.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) typed.push_back(*fields[i] = values[i % values.size()]);
    ASSERT_TRUE(WriteConfig(record));

    std::vector<std::string> expected = typed;
    expected[test::SpareLine()] = "";  // the spare line is always written empty
    EXPECT_EQ(Load(), expected);
}
// clang-format on

TEST_F(AppRecordTest, ShortFileEmptiesTheMissingFieldsSilently) {
    std::vector<std::string> lines = test::ConfigHeader();
    for (int n = 12; n <= 20; ++n) lines.push_back("line " + std::to_string(n));
    const auto fields = LoadFile(test::CrLfLines(lines));
    std::vector<std::string> expected(kRecordFields);
    for (int n = 12; n <= 20; ++n) expected[static_cast<std::size_t>(n - 12)] = "line " + std::to_string(n);
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(loaded.bbsPhone, "line 20");
}

TEST_F(AppRecordTest, ExtraLineBeforeTheFieldsShiftsThemAll) {
    std::vector<std::string> fieldLines;
    for (std::size_t i = 0; i < kRecordFields; ++i) fieldLines.push_back("value " + std::to_string(i));
    std::vector<std::string> lines = test::ConfigHeader();
    lines.insert(lines.begin() + 4, "an extra line");
    lines.insert(lines.end(), fieldLines.begin(), fieldLines.end());
    lines.push_back(test::ConfigClosingLine());

    std::vector<std::string> expected = {test::ConfigClosingLine()};  // line 11 of the box
    expected.insert(expected.end(), fieldLines.begin(), fieldLines.end() - 1);
    EXPECT_EQ(LoadFile(test::CrLfLines(lines)), expected);
}

TEST_F(AppRecordTest, LinesPastTheClosingLineAreNeverRead) {
    std::vector<std::string> fieldLines = test::FieldLines("v");
    std::string bytes = ConfigFileWith(fieldLines) + "more text\r\n";
    folder.Write("TANVERON.CFG", bytes);
    // Followed by a gigabyte of nothing, which must not be read.
    ASSERT_EQ(::truncate("TANVERON.CFG", 1l << 30), 0);
    EXPECT_EQ(Load(), fieldLines);
}

// Only the first 16 MiB are read: a file of any size loads at once, and what
// lies beyond is no part of an application.
TEST_F(AppRecordTest, NothingPastTheFirstSixteenMegabytesIsRead) {
    std::vector<std::string> fieldLines = test::FieldLines("v");
    fieldLines[0] = std::string(17 << 20, 'n');
    std::vector<std::string> expected(kRecordFields);
    expected[0] = std::string(121, 'n');
    EXPECT_EQ(LoadFile(ConfigFileWith(fieldLines)), expected);

    // A first line without end, a terabyte long.
    folder.Write("TANVERON.CFG", "");
    ASSERT_EQ(::truncate("TANVERON.CFG", 1l << 40), 0);
    EXPECT_EQ(Load(), std::vector<std::string>(kRecordFields));
}

TEST_F(AppRecordTest, MalformedFilesLoadWhatTheirLinesHold) {
    std::mt19937 random(4);
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>(random() & 0xFF));
    // The file as a Unix editor leaves it: LF line ends, and one CR LF line.
    std::vector<std::string> lfFields;
    for (std::size_t i = 0; i < kRecordFields; ++i) lfFields.push_back("field " + std::to_string(i));
    std::string lfOnly;
    for (char ch : ConfigFileWith(lfFields))
        if (ch != '\r') lfOnly.push_back(ch);
    const std::string mixed =
        lfOnly.substr(0, lfOnly.find("field 3")) + "field 3\r\n" + lfOnly.substr(lfOnly.find("field 4"));
    const std::string longLine = std::string(5000, 'L') + "\r\n";
    std::vector<std::string> fieldLines = test::FieldLines("f");
    fieldLines[0] = std::string(123, 'c');

    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;  // empty: only the limits are checked
    } cases[] = {
        {"LF-only line ends", lfOnly, lfFields},
        {"LF and CR LF line ends mixed", mixed, lfFields},
        {"no line ends at all", std::string(3000, 'x'), std::vector<std::string>(kRecordFields)},
        {"only NUL bytes", std::string(4096, '\0'), std::vector<std::string>(kRecordFields)},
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
             std::vector<std::string> e(kRecordFields);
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
    }
}

}  // namespace
}  // namespace tv
