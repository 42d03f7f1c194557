// The reader from the named files to what it prints: applications on their
// own and in ZIP and ARJ archives, files that are not applications among
// them, the text and the JSON forms, and that nothing is left on disk.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/charset/cp437.h"
#include "platform/os/process.h"
#include "reader/application_source.h"
#include "reader/archive_members.h"
#include "reader/print_applications.h"
#include "record/config_file.h"
#include "record/field_table.h"
#include "tests/reader/printed.h"
#include "tests/record/config_fixture.h"
#include "tests/record/saved_config.h"
#include "tests/support/fake_program.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// Tests that need the real program check first that this path exists. Its folder also becomes part
// of the search path handed to the reader, so changing the path here changes both.
constexpr const char* kArj = "/usr/bin/arj";

// Fields not set here keep their default masks, which the text form prints as "(not answered)" and
// the JSON form as null. The expectations below depend on which fields are set, so setting another
// one here means changing them too.
AppRecord SampleAnswers(const std::string& qwkId) {
    AppRecord r;
    LoadDefaults(r);
    r.sysopName = "Jane Q. Sysop";
    r.city = "Z\x81rich";  // CP437 u umlaut
    r.voicePhone = "555-CALL-NOW";
    r.bbsName = "The \xB1 Modem";  // a shade inside an answer is an answer
    r.qwkId = qwkId;
    // An empty string is an answer, unlike an untouched mask: the text form prints the bare label
    // "  Features 1:" with nothing after the colon, and the JSON form prints "" where features2
    // gives null.
    r.features1 = "";
    return r;
}

std::string ApplicationBytes(const AppRecord& record) { return test::SavedConfigBytes(record); }

// Dropping the carriage returns turns CRLF line ends into bare LF, which makes a saved config look
// as if it had passed through a Unix tool. The reader has to accept both.
std::string LfOnly(std::string text) {
    std::erase(text, '\r');
    return text;
}

using test::PrintAndRead;
using test::Printed;

using Members = std::vector<std::pair<std::string, std::string>>;

bool IsUtf8WithoutEscape(const std::string& name) {
    return IsValidUtf8(name) && name.find('\x1b') == std::string::npos;
}

// The archive is made in the working folder when the name is relative. An ASSERT that fails in
// here returns from this helper, not from the test that called it, so the test goes on and fails
// later at the absent archive.
void MakeZip(const std::string& name, const Members& members) {
    int error = 0;
    zip_t* archive = zip_open(name.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << error;
    for (const auto& [member, bytes] : members) {
        // A name that ends in a slash becomes a folder entry and its bytes are ignored, as with
        // {"sub/", ""}. The call to back() requires a name that is not empty.
        if (member.back() == '/') {
            ASSERT_GE(zip_dir_add(archive, member.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // libzip copies nothing: the bytes stay with the test until zip_close.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_NE(source, nullptr);
        // A name with controls libzip does not mark as UTF-8: it goes in as bytes.
        const zip_flags_t encoding = IsUtf8WithoutEscape(member) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW;
        ASSERT_GE(zip_file_add(archive, member.c_str(), source, encoding), 0) << zip_strerror(archive);
    }
    // libzip reads the buffers and writes the file here, so the members must stay alive and
    // unchanged up to this call. They do, because the caller's list outlives the reference.
    ASSERT_EQ(zip_close(archive), 0);
}

void MakeArj(const std::string& name, const Members& members) {
    std::vector<std::string> argv = {kArj, "a", name};
    for (const auto& [member, bytes] : members) {
        std::ofstream(member, std::ios::binary) << bytes;
        argv.push_back(member);
    }
    SpawnRequest request;
    request.path = kArj;
    request.argv = argv;
    ASSERT_EQ(SpawnAndWait(request), SpawnOutcome::Finished);
    for (const auto& member : members) fs::remove(member.first);
    ASSERT_TRUE(fs::exists(name));
}

// The names of the applications in the text form: the lines not indented.
std::vector<std::string> TextNames(const std::string& text) {
    // An application's name starts in the first column, its answers are indented by two spaces and
    // a blank line parts two applications. So "A.APP\n  Features 1:\n\nB.APP\n" gives A.APP and
    // B.APP. Text after the last line end is not looked at.
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] != ' ') names.push_back(line);
    }
    return names;
}

// Archive members are joined as "ONE.ZIP:RUSTY01.APP", the way the text form writes them, so that
// one list of expected names serves both forms. A missing key makes at() throw, which fails the
// test.
std::vector<std::string> JsonNames(const std::string& text) {
    std::vector<std::string> names;
    for (const auto& object : nlohmann::json::parse(text)) {
        if (object.at("file").is_null())
            names.push_back(std::string(object.at("archive")) + ":" + std::string(object.at("member")));
        else names.push_back(object.at("file"));
    }
    return names;
}

// Blank lines are kept, since the line counts below include them: "a\n\nb\n" gives three lines. A
// last line without its line end is dropped.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// A set, because the order in which a directory is walked is not specified and two listings must
// compare equal. It holds paths and not contents, so it shows files added or removed but not files
// rewritten.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.insert(entry.path().string());
    return names;
}

// Compares the whole text, so that label widths, order and the absence of trailing spaces are all
// fixed. The CP437 bytes 0x81 and 0xB1 must come out as U+00FC and U+2592.
TEST(ApplicationsAsTextTest, TheAnswersUnderTheFormsLabelsMasksUnansweredInUtf8) {
    const std::string text = ApplicationsAsText({{"RUSTY01.ZIP", "RUSTY01.APP", SampleAnswers("RUSTY01")}});
    EXPECT_EQ(text,
              "RUSTY01.ZIP:RUSTY01.APP\n"
              "  Applying SysOp's Name:      Jane Q. Sysop\n"
              "  SysOp's Street Address:     (not answered)\n"
              "  SysOp's City of Residence:  Z\u00fcrich\n"
              "  SysOp's State of Residence: (not answered)\n"
              "  SysOp's ZIP Code:           (not answered)\n"
              "  SysOp's Voice Phone Number: 555-CALL-NOW\n"
              "  SysOp's Date of Birth:      (not answered)\n"
              "  BBS's Name:                 The \u2592 Modem\n"
              "  BBS's Phone Number:         (not answered)\n"
              "  BBS's Highest Modem speed:  (not answered)\n"
              "  BBS's Verification Process: (not answered)\n"
              "  BBS's Access Requirements:  (not answered)\n"
              "  Your BBS's .QWK packet ID:  RUSTY01\n"
              "  BBS's 'Online Since' Date:  (not answered)\n"
              "  Your BBS's Number of Users: (not answered)\n"
              "  Requested HUB System:       (not answered)\n"
              "  Features 1:\n"
              "  Features 2:                 (not answered)\n");
    // The blank line stands between applications and not after the last one: the first expectation
    // above ends right after Features 2.
    const std::string two =
        ApplicationsAsText({{"A.APP", std::nullopt, SampleAnswers("A")}, {"B.APP", std::nullopt, SampleAnswers("B")}});
    EXPECT_EQ(TextNames(two), (std::vector<std::string>{"A.APP", "B.APP"}));
    EXPECT_NE(two.find("  Features 2:                 (not answered)\n\nB.APP\n"), std::string::npos) << two;
}

TEST(ApplicationsAsJsonTest, OneObjectPerApplicationWithStableKeysAndNullForMasks) {
    // ordered_json keeps the keys in the order they were written. Plain json would sort them by
    // name, and the comparison of the key order below would then say nothing about the output.
    const auto list = nlohmann::ordered_json::parse(ApplicationsAsJson(
        {{"RUSTY01.APP", std::nullopt, SampleAnswers("RUSTY01")}, {"bad\xFFname.ZIP", "A.APP", SampleAnswers("X")}}));
    ASSERT_EQ(list.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& item : list[0].items()) keys.push_back(item.key());
    // The three keys that say where the application came from precede the 18 answers, 21 in all.
    // Both objects carry the full set, with null for what does not apply, so a program reading the
    // output need not test whether a key is there.
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "file",    "archive",    "member",      "sysopName", "streetAddress", "city",       "state",
                  "zipCode", "voicePhone", "birthDate",   "bbsName",   "bbsPhone",      "modemSpeed", "verification",
                  "access",  "qwkId",      "onlineSince", "userCount", "hubSystem",     "features1",  "features2"}));
    EXPECT_EQ(list[0]["file"], "RUSTY01.APP");
    EXPECT_TRUE(list[0]["archive"].is_null());
    EXPECT_TRUE(list[0]["member"].is_null());
    EXPECT_EQ(list[0]["sysopName"], "Jane Q. Sysop");
    EXPECT_EQ(list[0]["city"], "Z\u00fcrich");
    EXPECT_EQ(list[0]["bbsName"], "The \u2592 Modem");
    EXPECT_EQ(list[0]["features1"], "");
    EXPECT_TRUE(list[0]["streetAddress"].is_null());
    EXPECT_TRUE(list[0]["features2"].is_null());
    EXPECT_TRUE(list[1]["file"].is_null());
    EXPECT_EQ(list[1]["archive"], "bad\uFFFDname.ZIP") << "a name that is not UTF-8 still gives valid JSON";
    EXPECT_EQ(list[1]["member"], "A.APP");
    EXPECT_EQ(list[1].size(), list[0].size());
    // No applications still gives an array, so the output can be parsed even when each file was
    // refused.
    EXPECT_TRUE(ApplicationsAsJson({}) == "[]\n");
}

// Points TMPDIR at a fresh, empty folder for the length of a test. Whatever the reader leaves in
// its temporary place then shows up as a folder that is not empty. Tests create files by relative
// name and look for them under folder.Path(), so the scratch folder has to be the working folder.
class PrintApplicationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a string of its own that it may
        // write to.
        std::string name = (fs::temp_directory_path() / "tanveron-tmpdir-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        tmpdir = name;
        const char* old = std::getenv("TMPDIR");
        // The value is copied before setenv runs, because the pointer from getenv may no longer be
        // valid afterwards. An empty optional means that TMPDIR was not set, which differs from
        // being set to nothing.
        if (old) oldTmpdir = old;
        setenv("TMPDIR", tmpdir.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the old state must come back or later
        // tests would use a folder that is gone. This also undoes a test that set TMPDIR again
        // itself.
        if (oldTmpdir) setenv("TMPDIR", oldTmpdir->c_str(), 1);
        else unsetenv("TMPDIR");
        fs::remove_all(tmpdir);
    }

    test::ScratchFolder folder;
    fs::path tmpdir;
    std::optional<std::string> oldTmpdir;
};

struct FileToMake {
    std::string name;
    enum { Plain, Zip } kind;
    Members members;  // Plain: one member, its bytes are the file's
};

TEST_F(PrintApplicationsTest, EachApplicationIsPrintedAndEachFileThatIsNoneNamedOnce) {
    const bool haveArj = fs::exists(kArj);
    const std::string a = ApplicationBytes(SampleAnswers("RUSTY01")), b = ApplicationBytes(SampleAnswers("SECOND"));
    const std::string notOne = "Please find my application attached.\r\n";
    const std::string huge(kMemberMax + 1, '*');
    const std::vector<FileToMake> files = {
        {"RUSTY01.APP", FileToMake::Plain, {{"", a}}},
        {"TANVERON.CFG", FileToMake::Plain, {{"", LfOnly(b)}}},
        {"LETTER.TXT", FileToMake::Plain, {{"", notOne}}},
        {"BROKEN.ZIP", FileToMake::Plain, {{"", std::string("PK\x03\x04", 4) + "not really"}}},
        {"BROKEN.ARJ", FileToMake::Plain, {{"", "\x60\xEA not really"}}},
        {"ONE.ZIP", FileToMake::Zip, {{"RUSTY01.APP", a}}},
        {"TWO.ZIP",
         FileToMake::Zip,
         {{"README.TXT", notOne}, {"RUSTY01.APP", a}, {"sub/", ""}, {"sub/tanveron.cfg", LfOnly(b)}}},
        {"MIXED.ZIP", FileToMake::Zip, {{"BAD.APP", notOne}, {"HUGE.APP", huge}, {"GOOD.APP", b}}},
        {"NONE.ZIP", FileToMake::Zip, {{"README.TXT", a}}},
    };
    if (haveArj) {  // first: arj takes its members from the working folder
        MakeArj("ONE.ARJ", {{"RUSTY01.APP", a}});
        MakeArj("TWO.ARJ", {{"B.CFG", b}, {"A.APP", a}, {"NOTE.TXT", notOne}});
    }
    for (const auto& f : files) {
        if (f.kind == FileToMake::Plain) folder.Write(f.name, f.members.front().second);
        if (f.kind == FileToMake::Zip) MakeZip(f.name, f.members);
    }
    fs::create_directory("SUB");

    const std::optional<std::string> withArj = "/nonexistent:" + fs::path(kArj).parent_path().string();
    const struct {
        const char* what;
        std::vector<std::string> files;
        bool needsArj;
        std::optional<std::string> searchPath;
        std::vector<std::string> printed;
        std::vector<std::string> errors;  // one line each, in order, as they start
        int status;
        // clang-format off
    } cases[] = {
        {"an APP", {"RUSTY01.APP"}, false, withArj, {"RUSTY01.APP"}, {}, 0},
        {"a CFG with LF line ends", {"TANVERON.CFG"}, false, withArj, {"TANVERON.CFG"}, {}, 0},
        {"a ZIP with one", {"ONE.ZIP"}, false, withArj, {"ONE.ZIP:RUSTY01.APP"}, {}, 0},
        {"a ZIP with two among other files",
         {"TWO.ZIP"}, false, withArj, {"TWO.ZIP:RUSTY01.APP", "TWO.ZIP:sub/tanveron.cfg"}, {}, 0},
        {"a ZIP with bad members among good ones",
         {"MIXED.ZIP"}, false, withArj, {"MIXED.ZIP:GOOD.APP"},
         {"tanveron: MIXED.ZIP:BAD.APP: not an application", "tanveron: MIXED.ZIP:HUGE.APP: too large"}, 1},
        {"a ZIP without applications", {"NONE.ZIP"}, false, withArj, {},
         {"tanveron: NONE.ZIP: holds no application"}, 1},
        {"a broken ZIP", {"BROKEN.ZIP"}, false, withArj, {}, {"tanveron: BROKEN.ZIP: not a ZIP archive"}, 1},
        {"not applications among applications",
         {"LETTER.TXT", "RUSTY01.APP", "MISSING.APP", "SUB", "ONE.ZIP"}, false, withArj,
         {"RUSTY01.APP", "ONE.ZIP:RUSTY01.APP"},
         {"tanveron: LETTER.TXT: not an application: " + test::LinesExpected(1),
          "tanveron: MISSING.APP: No such file or directory", "tanveron: SUB: a folder"}, 1},
        {"an ARJ with one", {"ONE.ARJ"}, true, withArj, {"ONE.ARJ:RUSTY01.APP"}, {}, 0},
        {"an ARJ with two among other files", {"TWO.ARJ"}, true, withArj, {"TWO.ARJ:A.APP", "TWO.ARJ:B.CFG"}, {}, 0},
        {"an ARJ without arj on PATH", {"ONE.ARJ", "ONE.ZIP"}, true, "/nonexistent", {"ONE.ZIP:RUSTY01.APP"},
         {"tanveron: ONE.ARJ: an ARJ archive, and there is no arj on PATH"}, 1},
        {"an ARJ without PATH", {"ONE.ARJ"}, true, std::nullopt, {}, {"tanveron: ONE.ARJ: an ARJ archive"}, 1},
        {"a broken ARJ", {"BROKEN.ARJ"}, true, withArj, {}, {"tanveron: BROKEN.ARJ: arj unpacked nothing"}, 1},
        {"no file at all", {}, false, withArj, {}, {"tanveron: --print needs the files to read"}, 2},
    };
    // clang-format on
    const auto before = Listing(folder.Path());
    for (const auto& c : cases) {
        if (c.needsArj && !haveArj) continue;
        for (const bool json : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (json ? " (JSON)" : " (text)"));
            const Printed printed = PrintAndRead(c.files, json, c.searchPath);
            EXPECT_EQ(printed.status, c.status);
            if (c.status != 2) {
                EXPECT_EQ(json ? JsonNames(printed.out) : TextNames(printed.out), c.printed) << printed.out;
            }
            const auto errors = Lines(printed.err);
            ASSERT_EQ(errors.size(), c.errors.size()) << printed.err;
            for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];
            EXPECT_EQ(Listing(folder.Path()), before) << "nothing written in the working folder";
            EXPECT_TRUE(fs::is_empty(tmpdir)) << "the private folder is removed";
        }
    }
    if (!haveArj) GTEST_SKIP() << "the ARJ cases need " << kArj;
}

TEST_F(PrintApplicationsTest, AnArchiveIsUnpackedOutsideTheWorkingFolderEvenWhenTmpdirIsInIt) {
    if (!fs::exists(kArj)) GTEST_SKIP() << "needs " << kArj;
    MakeArj("ONE.ARJ", {{"RUSTY01.APP", ApplicationBytes(SampleAnswers("RUSTY01"))}});
    fs::create_directory("tmp");
    // Replaces the folder that SetUp chose with one inside the working folder. The listing is
    // taken after "tmp" is made, so anything left in "tmp" or beside it makes the two listings
    // differ.
    setenv("TMPDIR", (folder.Path() / "tmp").c_str(), 1);
    const auto before = Listing(folder.Path());
    const Printed printed = PrintAndRead({"ONE.ARJ"}, false, "/usr/bin");
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(TextNames(printed.out), (std::vector<std::string>{"ONE.ARJ:RUSTY01.APP"}));
    EXPECT_EQ(Listing(folder.Path()), before);
}

TEST_F(PrintApplicationsTest, ArjIsLookedForAlongThePathAsTheSaveLooksForIt) {
    fs::create_directories("bin/plain");
    fs::create_directories(folder.Path() / "good");
    const auto program = [](const fs::path& path, bool executable) {
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
    };
    program("arj", true);             // in the working folder
    program("bin/arj", true);         // in a relative folder
    program("bin/plain/arj", false);  // not executable
    program(folder.Path() / "good" / "ARJ", true);
    const std::string here = fs::current_path().string();
    const std::string good = (folder.Path() / "good").string(), plain = (folder.Path() / "bin/plain").string();
    const struct {
        std::string path;
        std::optional<std::string> found;
    } cases[] = {
        {"/nonexistent", std::nullopt},
        {"", here + "/arj"},  // an empty element is the working folder
        {"/nonexistent::" + good, here + "/arj"},
        {"./:" + good, here + "/arj"},
        {"bin:" + good, here + "/bin/arj"},
        {"../" + fs::current_path().filename().string() + "/bin", here + "/bin/arj"},
        {plain + ":" + good, good + "/ARJ"},  // one that cannot be run is passed over
        {good, good + "/ARJ"},
    };
    for (const auto& c : cases) EXPECT_EQ(FindArj(c.path), c.found) << c.path;
}

// A byte of the reader's output that a terminal would act on: a control other
// than the line ends the output is made of, DEL, or a C1 control in UTF-8; in
// ASCII output, any byte above 0x7F.
bool ActedOnByteIn(const std::string& text, bool ascii) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and the
        // comparisons below wrong.
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b < 0x20 && b != '\n') || b == 0x7F || (ascii && b >= 0x80)) return true;
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, so U+009B, which starts a terminal
        // sequence, is caught as C2 9B. From C2 A0 on the characters are printable.
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
    }
    return false;
}

TEST_F(PrintApplicationsTest, NamesAndAnswersThatHoldControlsAreShownNeverActedOn) {
    AppRecord escaping = SampleAnswers("ESCAPE1");
    escaping.sysopName = "Jane\x1b[2J\x1b]0;owned\x07";
    const std::string app = ApplicationBytes(escaping);
    const std::string forging = "A.APP\n  Applying SysOp's Name:      Forged\nB.APP";
    MakeZip("NAMES.ZIP", {{forging, app}, {"C\u009b2J\x1b[41m.APP", app}, {"BAD\r\n.APP", "not one"}});
    std::vector<std::string> files = {"NAMES.ZIP"};
    std::size_t applications = 2;
    if (fs::exists(kArj)) {
        // arj takes no '[' in a name it is given; the others it keeps.
        MakeArj("NAMES.ARJ", {{"\x1b]0;owned\x07\x1b"
                               "c\nE.APP",
                               app}});
        files.push_back("NAMES.ARJ");
        ++applications;
    }
    for (const bool ascii : {false, true}) {
        SCOPED_TRACE(ascii ? "ASCII" : "UTF-8");
        const Printed printed =
            PrintAndRead(files, false, "/usr/bin",
                         OutputProfile{ascii ? OutputProfile::Glyphs::Ascii : OutputProfile::Glyphs::Utf8});
        EXPECT_EQ(printed.status, 1);
        EXPECT_FALSE(ActedOnByteIn(printed.out, ascii)) << printed.out;
        EXPECT_FALSE(ActedOnByteIn(printed.err, ascii)) << printed.err;
        EXPECT_EQ(TextNames(printed.out).size(), applications) << printed.out;
        EXPECT_EQ(Lines(printed.out).size(), applications * (Answers().size() + 2) - 1)
            << "a name and the answers each, a blank between";
        EXPECT_EQ(Lines(printed.err).size(), 1u) << printed.err;
        EXPECT_EQ(printed.err.rfind("tanveron: NAMES.ZIP:BAD", 0), 0u) << printed.err;
    }
}

TEST_F(PrintApplicationsTest, AnArchiveIsReadUpToItsLimitOfApplications) {
    Members members;
    for (std::size_t i = 0; i <= kArchiveApplicationsMax; ++i)
        members.push_back({"M" + std::to_string(1000 + i) + ".APP", "x"});
    MakeZip("MANY.ZIP", members);
    std::vector<std::string> files = {"MANY.ZIP"};
    if (fs::exists(kArj)) {
        MakeArj("MANY.ARJ", members);
        files.push_back("MANY.ARJ");
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Printed printed = PrintAndRead({file}, false, "/usr/bin");
        const auto errors = Lines(printed.err);
        ASSERT_EQ(errors.size(), kArchiveApplicationsMax + 1) << printed.err;
        EXPECT_EQ(errors.front(), "tanveron: " + file + ":M1000.APP: not an application: " + test::LinesExpected(1));
        EXPECT_EQ(errors.back(), "tanveron: " + file + ": more than " + std::to_string(kArchiveApplicationsMax) +
                                     " applications in it: the rest were not read");
        EXPECT_TRUE(fs::is_empty(tmpdir));
    }
}

// The sizes of what arj unpacked, as a wrapper around it reports them.
std::vector<std::uintmax_t> ReportedSizes(const fs::path& report) {
    std::vector<std::uintmax_t> sizes;
    std::ifstream in(report);
    // Stops at the end of the file or at the first thing that is not a number. A report that was
    // never written gives an empty list.
    for (std::uintmax_t size; in >> size;) sizes.push_back(size);
    return sizes;
}

TEST_F(PrintApplicationsTest, ArjRunsUnderItsBoundsAndLeavesNothingBehind) {
    const fs::path report = folder.Path() / "report", helperPid = folder.Path() / "helper.pid";
    const std::string dest = "\"$5\"";  // arj e -y -jcN ARCHIVE DEST/ PATTERNS...
    const std::string cutArj = "CUT.ARJ", bigArj = "BIG.ARJ";
    const bool haveArj = fs::exists(kArj);
    if (haveArj) {
        // A box of asterisks and a line per field in an archive of a five-letter
        // name, cut where arj spins on it.
        std::string box;
        for (int i = 0; i < 11; ++i) box += std::string(78, '*') + "\r\n";
        for (std::size_t i = 0; i < kRecordFields; ++i) box += "field " + std::to_string(i) + "\r\n";
        box += std::string(78, '*') + "\r\n";
        MakeArj("R.ARJ", {{"R.APP", box}});
        folder.Write(cutArj, folder.Read("R.ARJ").substr(0, 120));
        MakeArj(bigArj, {{"BIG.APP", std::string(1 << 20, '\0')}});
    } else {
        folder.Write(cutArj, "\x60\xEA");
    }
    const ArjBounds quick{1, 400}, spinning{1, 4000};
    const struct {
        const char* what;
        std::string program;  // empty: the real arj
        std::string archive;
        ArjBounds bounds;
        std::vector<std::string> lines;  // the start of each line, in order
        std::uintmax_t largestWritten;   // 0: not reported
        // clang-format off
    } cases[] = {
        {"an arj that sleeps, with a helper of its own",
         "sleep 30 &\necho $! > '" + helperPid.string() + "'\nexec sleep 30", cutArj, quick,
         {"arj was still at it after 0.4 s and was stopped"}, 0},
        {"an arj that spins", "while :; do :; done", cutArj, spinning, {"arj used up its 1 s of processor time"}, 0},
        {"an arj that ends, leaving a helper of its own",
         "sleep 30 &\necho $! > '" + helperPid.string() + "'", cutArj, quick, {}, 0},
        {"an arj that writes past the limit",
         "head -c 1048576 /dev/zero > " + dest + "BIG.APP\nwc -c < " + dest + "BIG.APP > '" + report.string() + "'",
         cutArj, quick, {"BIG.APP: too large (more than 65536 bytes)"}, kMemberMax + 1},
        {"the first 120 bytes of a real ARJ", "", cutArj, spinning, {"arj used up its 1 s of processor time"}, 0},
        {"a real ARJ of a 1 MiB member", "", bigArj, quick,
         {"BIG.APP: too large", "arj was stopped at a member larger than 65536 bytes"}, 0},
        {"the same, its sizes reported", std::string(kArj) + " \"$@\"\nstatus=$?\nwc -c < " + dest + "BIG.APP > '" +
                                             report.string() + "'\nexit $status",
         bigArj, quick, {"BIG.APP: too large", "arj could not read all of it (exit status 153)"}, kMemberMax + 1},
    };
    // clang-format on
    // clang-format off
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.program.find(kArj) != std::string::npos || c.program.empty())
            if (!haveArj) continue;
        std::string arj = kArj;
        if (!c.program.empty()) {
            arj = (folder.Path() / "arj").string();
            test::WriteScript(arj, c.program);
        }
        std::vector<std::string> lines;
        const auto start = std::chrono::steady_clock::now();
        const std::string problem = ReadArjMembers(c.archive, arj, [&lines](const ArchiveMember& member) {
            lines.push_back(member.name + ": " + (member.problem.empty() ? "read" : member.problem));
        }, c.bounds);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        if (!problem.empty()) lines.push_back(problem);
        ASSERT_EQ(lines.size(), c.lines.size()) << ::testing::PrintToString(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
        if (c.largestWritten != 0) {
            const auto sizes = ReportedSizes(report);
            ASSERT_FALSE(sizes.empty());
            EXPECT_LE(*std::max_element(sizes.begin(), sizes.end()), c.largestWritten);
        }
        EXPECT_TRUE(fs::is_empty(tmpdir)) << "the private folder is removed";
        fs::remove(report);
        // A helper arj started was ended with it (a pidfd becomes readable
        // when it has ended; none opens once it is gone).
        if (!fs::exists(helperPid)) continue;
        const int helper = static_cast<int>(::syscall(SYS_pidfd_open, std::stoi(folder.Read("helper.pid")), 0));
        if (helper >= 0) {
            pollfd ended{helper, POLLIN, 0};
            EXPECT_EQ(::poll(&ended, 1, 5000), 1) << "the helper arj left still runs";
            ::close(helper);
        }
        fs::remove(helperPid);
    }
    // clang-format on
    if (!haveArj) GTEST_SKIP() << "the real ARJ cases need " << kArj;
}

TEST_F(PrintApplicationsTest, TheJsonPrintedOneByOneIsTheArrayOfThemAll) {
    const AppRecord a = SampleAnswers("RUSTY01"), b = SampleAnswers("SECOND");
    folder.Write("A.APP", ApplicationBytes(a));
    MakeZip("B.ZIP", {{"B.APP", ApplicationBytes(b)}});
    const Printed printed = PrintAndRead({"A.APP", "B.ZIP"}, true, std::nullopt);
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, ApplicationsAsJson({{"A.APP", std::nullopt, a}, {"B.ZIP", "B.APP", b}}));
}

// A CSV line split at its commas, quoted fields taken as they stand.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line.substr(0, line.size() - 2)) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

TEST(ApplicationAsCsvTest, TheJsonsKeysAndValuesWithTheUnansweredNamedLast) {
    AppRecord r = SampleAnswers("RUSTY01");
    r.streetAddress = "1 Main St, Apt \"B\"";
    r.features2 = "";
    const NamedApplication application{"IN,BOX.ZIP", "RUSTY01.APP", r};
    const auto json = nlohmann::ordered_json::parse(ApplicationsAsJson({application}))[0];
    std::vector<std::string> keys, values, unanswered;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
        values.push_back(value.is_null() ? "" : std::string(value));
        if (value.is_null() && key != "file") unanswered.push_back(key);
    }
    std::string named;
    for (const std::string& key : unanswered) named += (named.empty() ? "" : " ") + key;
    keys.push_back("unanswered");
    values.push_back(named);

    const std::string header = CsvHeader(), row = ApplicationAsCsv(application);
    ASSERT_TRUE(header.ends_with("\r\n") && row.ends_with("\r\n"));
    EXPECT_EQ(CsvFields(header), keys);
    // A field with a comma or a quote is quoted, its quotes doubled.
    values[1] = "\"IN,BOX.ZIP\"";
    values[4] = "\"1 Main St, Apt \"\"B\"\"\"";
    EXPECT_EQ(CsvFields(row), values) << row;
    EXPECT_EQ(json["features2"], "");
    EXPECT_EQ(named.find("features2"), std::string::npos) << "an empty answer is not named as unanswered";
    EXPECT_NE(named.find("state"), std::string::npos);
}

// The check on a handful of files: what each check finds, and what it lets be.
TEST_F(PrintApplicationsTest, TheCheckFindsWhatWouldBeSentBackAndNothingElse) {
    const auto answered = [](const std::string& id) {
        AppRecord r = SampleAnswers(id);
        for (const RecordField& answer : Answers())
            if (IsUnanswered(r, answer)) r.*answer.member = "x";
        return r;
    };
    AppRecord unanswered = answered("NOPHONE1");
    LoadDefaults(unanswered);
    unanswered.sysopName = "Jane";
    AppRecord blankId = answered("X"), longId = answered("WAYTOOLONGID"), changed = answered("TWICE");
    blankId.qwkId = "   ";
    changed.city = "Elsewhere";
    MakeZip("GOOD1.ZIP", {{"GOOD1.APP", ApplicationBytes(answered("GOOD1"))}});
    fs::create_hard_link("GOOD1.ZIP", "LINKED.ZIP");
    MakeZip("good2.zip", {{"GOOD2.APP", ApplicationBytes(answered("GOOD2"))}});
    folder.Write("ANYNAME.APP", ApplicationBytes(answered("GOOD3")));
    folder.Write("MASKS.APP", ApplicationBytes(unanswered));
    folder.Write("MASKS2.APP", ApplicationBytes(unanswered));
    folder.Write("BLANK.APP", ApplicationBytes(blankId));
    folder.Write("LONG.APP", ApplicationBytes(longId));
    MakeZip("SAME.ZIP", {{"SAME.APP", ApplicationBytes(answered("SAME"))}});
    MakeZip("SAME2.ZIP", {{"SAME.APP", ApplicationBytes(answered("SAME"))}});
    folder.Write("TWICE.APP", ApplicationBytes(answered("TWICE")));
    folder.Write("TWICE2.APP", ApplicationBytes(changed));
    folder.Write("LETTER.TXT", "not an application\r\n");
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> lines;  // what is printed, the totals last
        int status;
        // clang-format off
    } cases[] = {
        {"good ones, an archive's name in any case, an application file of any name",
         {"GOOD1.ZIP", "good2.zip", "ANYNAME.APP"}, {"3 applications checked: all pass"}, 0},
        {"questions never answered, the packet id among them: said once, and no id to compare",
         {"MASKS.APP", "MASKS2.APP"},
         {"MASKS.APP: not answered: SysOp's Street Address, SysOp's City of Residence, SysOp's State of Residence, "
          "SysOp's ZIP Code, SysOp's Voice Phone Number, SysOp's Date of Birth, BBS's Name, BBS's Phone Number, "
          "BBS's Highest Modem speed, BBS's Verification Process, BBS's Access Requirements, "
          "Your BBS's .QWK packet ID, BBS's 'Online Since' Date, Your BBS's Number of Users, Requested HUB System, "
          "Features 1, Features 2",
          "MASKS2.APP: not answered: SysOp's Street Address, SysOp's City of Residence, SysOp's State of Residence, "
          "SysOp's ZIP Code, SysOp's Voice Phone Number, SysOp's Date of Birth, BBS's Name, BBS's Phone Number, "
          "BBS's Highest Modem speed, BBS's Verification Process, BBS's Access Requirements, "
          "Your BBS's .QWK packet ID, BBS's 'Online Since' Date, Your BBS's Number of Users, Requested HUB System, "
          "Features 1, Features 2",
          "2 applications checked: 2 would be sent back"}, 1},
        {"ids the save refuses, with its reasons",
         {"BLANK.APP", "LONG.APP"},
         {"BLANK.APP: the save would refuse the .QWK packet ID: packet ID has not been answered. Please give it 1 to "
          "8 letters or digits in the System Information form and save again.",
          "LONG.APP: the save would refuse the .QWK packet ID: packet ID is longer than the 8 characters of a DOS "
          "file name. Please change it in the System Information form and save again.",
          "2 applications checked: 2 would be sent back"}, 1},
        {"an id twice, the copies the same",
         {"SAME.ZIP", "SAME2.ZIP"},
         {"SAME2.ZIP: named other than the packet ID of the application in it, SAME",
          "packet ID SAME: 2 applications, identical", "  SAME.ZIP:SAME.APP", "  SAME2.ZIP:SAME.APP",
          "2 applications checked: 2 would be sent back"}, 1},
        {"an id twice, the copies different; one file named again by its name, a path and a hard link: read once",
         {"TWICE.APP", "TWICE2.APP", "GOOD1.ZIP", "GOOD1.ZIP", "./GOOD1.ZIP", "LINKED.ZIP"},
         {"packet ID TWICE: 2 applications, differing in SysOp's City of Residence", "  TWICE.APP", "  TWICE2.APP",
          "3 applications checked: 2 would be sent back"}, 1},
        {"a file that is no application", {"LETTER.TXT", "GOOD1.ZIP"},
         {"1 application checked: all pass; 1 file or member not read"}, 1},
        {"no file", {}, {}, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Printed printed = test::CheckAndRead(c.files, false, std::nullopt);
        EXPECT_EQ(printed.status, c.status) << printed.err;
        EXPECT_EQ(Lines(printed.out), c.lines);
        // A line on standard error for the letter, or for the missing files.
        const auto letters = std::count(c.files.begin(), c.files.end(), "LETTER.TXT");
        EXPECT_EQ(Lines(printed.err).size(), c.files.empty() ? 1u : static_cast<std::size_t>(letters)) << printed.err;
        const Printed json = test::CheckAndRead(c.files, true, std::nullopt);
        EXPECT_EQ(json.status, c.status);
        if (c.status == 2) continue;
        const auto report = nlohmann::json::parse(json.out);
        std::size_t findings = 0;  // lines of the text that start a finding
        for (const std::string& line : c.lines) findings += !line.starts_with("  ");
        EXPECT_EQ(report.at("findings").size(), findings - 1) << json.out;
        EXPECT_EQ(report.at("notRead"), letters) << json.out;
    }
}

TEST_F(PrintApplicationsTest, ArjIsLookedForOnceARun) {
    if (!fs::exists(kArj)) GTEST_SKIP() << "needs " << kArj;
    MakeArj("ONE.ARJ", {{"RUSTY01.APP", ApplicationBytes(SampleAnswers("RUSTY01"))}});
    // A folder ahead of arj's on PATH that has no arj when the first archive
    // comes, and one that cannot unpack anything by the second.
    const fs::path later = folder.Path() / "later";
    ApplicationSource source(stderr, later.string() + ":" + fs::path(kArj).parent_path().string(), {});
    std::vector<std::string> read;
    const auto take = [&read](const NamedApplication& application) { read.push_back(PrintedName(application)); };
    EXPECT_EQ(source.Read("ONE.ARJ", take), 1u);
    fs::create_directory(later);
    std::ofstream(later / "arj") << "#!/bin/sh\nexit 2\n";
    fs::permissions(later / "arj", fs::perms::owner_all);
    EXPECT_EQ(source.Read("ONE.ARJ", take), 1u);
    EXPECT_EQ(read, (std::vector<std::string>{"ONE.ARJ:RUSTY01.APP", "ONE.ARJ:RUSTY01.APP"}));
    EXPECT_FALSE(source.Failed());
}

}  // namespace
}  // namespace tv
