// Reading an application's bytes: a file saved by the program, the same with
// other line ends or trailing bytes, and files that are not applications.
#include <gtest/gtest.h>

#include "record/application_file.h"
#include "record/config_file.h"
#include "tests/record/config_fixture.h"
#include "tests/record/saved_config.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

// Hands ReadApplication byte strings and checks that it gives back either the record or a reason
// for refusing. Many inputs start from a record saved by the program, in which Replaced changes
// the line ends or WithLine a single line, so that a case differs from a good file in one respect.
// Together the tables fix what is tolerated, such as other line ends, bytes after the closing line
// and new header text, and what is not.
AppRecord SampleRecord() {
    AppRecord r;
    LoadDefaults(r);
    r.sysopName = "Ren\x82 Sysop";  // CP437 e acute
    r.voicePhone = "555-CALL-NOW";
    r.qwkId = "RUSTY01";
    r.features1 = "";  // answered with nothing
    return r;
}

// The bytes of TANVERON.CFG as the program saves the record.
std::string SavedBytes(const AppRecord& record) { return test::SavedConfigBytes(record); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on after the inserted text, so a replacement that contains the searched
    // text, such as LF by CR LF, would not be replaced again without end.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The lines of the saved file with one of them changed.
std::string WithLine(const std::string& saved, std::size_t lineNumber, const std::string& line) {
    std::string out;
    std::size_t start = 0;
    // Lines count from 1, and each must end in CR LF, as in a saved file.
    for (std::size_t n = 1; start < saved.size(); ++n) {
        const std::size_t end = saved.find("\r\n", start);
        // The new line may hold a CR LF of its own and so add a line to the file.
        out += (n == lineNumber ? line : saved.substr(start, end - start)) + "\r\n";
        start = end + 2;
    }
    return out;
}

TEST(ReadApplicationTest, TheSavedFileReadsBackInEveryLineEndAndWithBytesAfterIt) {
    const AppRecord record = SampleRecord();
    const std::string saved = SavedBytes(record);
    const std::string lfOnly = Replaced(saved, "\r\n", "\n");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"as saved (CR LF)", saved},
        {"LF only", lfOnly},
        {"no line end after the closing line", saved.substr(0, saved.size() - 2)},
        {"LF only, no last line end", lfOnly.substr(0, lfOnly.size() - 1)},
        {"a DOS end-of-file mark and mail lines after it", saved + "\x1A\r\n--- forwarded\r\n"},
        {"retouched header text", WithLine(saved, 3, "*" + std::string(76, '-') + "*")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ApplicationRead read = ReadApplication(c.bytes);
        // Stops the test here when there is no record, since the next line dereferences it.
        ASSERT_TRUE(read.record.has_value()) << read.problem;
        // The case with a retouched header must compare equal too: that line keeps its 78
        // characters and both side asterisks, and its wording is no part of the record.
        EXPECT_EQ(*read.record, record);
    }
}

TEST(ReadApplicationTest, FilesThatAreNotApplicationsAreRefusedWithTheReason) {
    AppRecord defaults;
    LoadDefaults(defaults);
    const std::string saved = SavedBytes(defaults);
    const std::string border(78, '*');
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"empty", "", test::LinesExpected(0)},
        {"a text file", "Dear coordinator,\r\nplease find my application.\r\n", test::LinesExpected(2)},
        {"one line short", saved.substr(0, saved.rfind(border)), test::LinesExpected(kConfigLines - 1)},
        {"the first line not all asterisks", WithLine(saved, 1, "*" + std::string(76, '=') + "*"), "at the top"},
        {"the header box narrower", WithLine(saved, 5, "* Please forward this *"), "box at the top is broken"},
        {"a header line without its right side", WithLine(saved, 9, "*" + std::string(77, ' ')),
         "box at the top is broken"},
        {"the eleventh line not a border", WithLine(saved, 11, "*" + std::string(76, ' ') + "*"), "at the top"},
        {"one line too many before the fields", WithLine(saved, 12, border + "\r\nextra"), "no closing line"},
        {"a field where the closing line belongs", WithLine(saved, kConfigLines, "Features 3"), "no closing line"},
        {"a ZIP archive's bytes", std::string("PK\x03\x04", 4) + std::string(200, '\0'), "expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ApplicationRead read = ReadApplication(c.bytes);
        EXPECT_FALSE(read.record.has_value());
        EXPECT_NE(read.problem.find("not an application"), std::string::npos) << read.problem;
        EXPECT_NE(read.problem.find(c.reason), std::string::npos) << read.problem;
    }
}

}  // namespace
}  // namespace tv
