// Text file services over small fixture files in a scratch folder: reading lines
// (line ends, limits, Ctrl-Z, read-buffer boundaries), writing lines, opening and
// closing, and DOS name matching on the host.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "dos/text_file.h"
#include "platform/os/host_files.h"
#include "platform/os/signals.h"
#include "tests/support/test_app.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FolderEntries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Printable form of a line for failure messages.
std::string Show(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out.size() > 60 ? out.substr(0, 60) + "...(" + std::to_string(s.size()) + ")" : out;
}

class TextFileTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
    TextFile file;
};

TEST_F(TextFileTest, ReadLineDeliversLinesAsTheFileHoldsThem) {
    const std::string x121(121, 'x'), y125(125, 'y'), z300(300, 'z');
    // A CR just before the end of the first read chunk, its LF just after it.
    const std::string acrossChunk = std::string(65535, 'a') + "\r\nnext\r\n";
    // A CR as the first byte of the second chunk.
    const std::string crStartsChunk = std::string(65536, 'b') + "\rXtail";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        // clang-format off
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF ends lines", "one\r\ntwo\r\n", {"one", "two"}},
        {"last line without CR LF", "one\r\nlast", {"one", "last"}},
        {"CR at the very end", "abc\r", {"abc"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"byte after CR skipped unseen", "a\rXb\r\n", {"a", "b"}},
        {"LF-only ends are line ends", "a\nb\nc\n", {"a", "b", "c"}},
        {"LF ends and CR LF ends mixed", "a\nb\r\n\nc", {"a", "b", "", "c"}},
        {"Ctrl-Z after an LF ends the text", "x\n\x1A" "end\n", {"x", "\x1A" "end"}},
        {"long line cut up to its LF", z300 + "\nnext", {std::string(121, 'z'), "next"}},
        {"TAB and Ctrl-Z stay", "a\tb\x1A" "c\r\n", {"a\tb\x1A" "c"}},
        {"Ctrl-Z line still readable", "x\r\n\x1A" "end\r\n", {"x", "\x1A" "end"}},
        {"NUL ends the copied text", std::string("ab\0cd\r\nz", 8), {"ab", "z"}},
        {"121 characters whole", x121 + "\r\nnext", {x121, "next"}},
        {"125 characters cut to 121", y125 + "\r\nnext", {std::string(121, 'y'), "next"}},
        {"longer line cut, rest skipped", z300 + "\r\nnext", {std::string(121, 'z'), "next"}},
        {"long last line without end", z300, {std::string(121, 'z')}},
        {"CR LF across read chunks", acrossChunk, {std::string(121, 'a'), "next"}},
        {"CR first in a read chunk", crStartsChunk, {std::string(121, 'b'), "tail"}},
    };
    // clang-format on
    // The same bytes held in memory read exactly as the file does.
    for (const auto& c : cases) {
        for (const bool fromMemory : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromMemory ? " (from memory)" : " (from the file)"));
            folder.Write("FIXTURE.TXT", c.bytes);
            ASSERT_TRUE(fromMemory ? OpenMemoryTextFile(file, c.bytes)
                                   : OpenTextFile(file, "FIXTURE.TXT", TextFile::Mode::Read));
            for (const std::string& expected : c.lines) {
                // Ctrl-Z at the start of the next line marks the end of the text,
                // although the line can still be read.
                EXPECT_EQ(AtEndOfFile(file), !expected.empty() && expected[0] == '\x1A');
                std::string line = "old";
                EXPECT_TRUE(ReadLine(file, line));
                EXPECT_EQ(Show(line), Show(expected));
            }
            for (int i = 0; i < 2; ++i) {
                EXPECT_TRUE(AtEndOfFile(file));
                std::string line = "old";
                EXPECT_FALSE(ReadLine(file, line));
                EXPECT_EQ(line, "");
            }
            EXPECT_TRUE(CloseTextFile(file));
            EXPECT_FALSE(file.isOpen);
        }
    }
}

TEST_F(TextFileTest, ClosedOrWritingRecordsDeliverNothing) {
    std::string line = "old";
    EXPECT_FALSE(ReadLine(file, line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(AtEndOfFile(file));
    EXPECT_FALSE(WriteLine(file, "x", kWriteLineMax));
    EXPECT_FALSE(CloseTextFile(file));

    ASSERT_TRUE(OpenTextFile(file, "OUT.TXT", TextFile::Mode::Write));
    line = "old";
    EXPECT_FALSE(ReadLine(file, line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(AtEndOfFile(file));
    EXPECT_TRUE(CloseTextFile(file));

    folder.Write("IN.TXT", "line\r\n");
    ASSERT_TRUE(OpenTextFile(file, "IN.TXT", TextFile::Mode::Read));
    EXPECT_FALSE(WriteLine(file, "x", kWriteLineMax));
    EXPECT_TRUE(CloseTextFile(file));
    EXPECT_EQ(folder.Read("IN.TXT"), "line\r\n");
}

TEST_F(TextFileTest, WriteLineWritesTheTextAsItStandsCutAndEndedWithCrLf) {
    const std::string long200(200, 'w');
    struct Case {
        const char* name;
        std::string text;
        std::string written;
    } cases[] = {
        {"plain", "hello", "hello\r\n"},
        {"empty", "", "\r\n"},
        {"percent signs and tildes as they stand", "50%off ~7 files %PATH%", "50%off ~7 files %PATH%\r\n"},
        {"cut at 128", long200, std::string(128, 'w') + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenTextFile(file, "OUT.TXT", TextFile::Mode::Write));
        EXPECT_TRUE(WriteLine(file, c.text, kWriteLineMax));
        EXPECT_EQ(file.size, c.written.size());
        EXPECT_EQ(file.position, c.written.size());
        ASSERT_TRUE(CloseTextFile(file));
        EXPECT_EQ(folder.Read("OUT.TXT"), c.written);
    }
}

TEST_F(TextFileTest, SaveReplacesTheOldFileOnlyOnClose) {
    folder.Write("DATA.TXT", "old contents\r\n");
    ::chmod("DATA.TXT", 0640);
    ASSERT_TRUE(OpenTextFile(file, "DATA.TXT", TextFile::Mode::Write));
    EXPECT_TRUE(WriteLine(file, "new", kWriteLineMax));
    EXPECT_EQ(folder.Read("DATA.TXT"), "old contents\r\n");
    ASSERT_TRUE(CloseTextFile(file));
    EXPECT_EQ(folder.Read("DATA.TXT"), "new\r\n");
    EXPECT_EQ(fs::status("DATA.TXT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string>{"DATA.TXT"});

    // Opened for writing and closed with nothing written: the file is empty.
    ASSERT_TRUE(OpenTextFile(file, "DATA.TXT", TextFile::Mode::Write));
    ASSERT_TRUE(CloseTextFile(file));
    EXPECT_EQ(folder.Read("DATA.TXT"), "");
}

TEST_F(TextFileTest, NewFileGetsTheUsualPermissions) {
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(OpenTextFile(file, "NEW.TXT", TextFile::Mode::Write));
    ASSERT_TRUE(CloseTextFile(file));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat("NEW.TXT", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TextFileTest, AbandonedWriteLeavesOldFileAndNoTemporaryFile) {
    folder.Write("DATA.TXT", "keep me\r\n");
    {
        TextFile abandoned;
        ASSERT_TRUE(OpenTextFile(abandoned, "DATA.TXT", TextFile::Mode::Write));
        WriteLine(abandoned, "lost", kWriteLineMax);
    }
    EXPECT_EQ(folder.Read("DATA.TXT"), "keep me\r\n");
    EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string>{"DATA.TXT"});
}

// A signal that ends the program in the middle of a save (at once, or when
// the grace for a hang-up has passed) removes the temporary file.
TEST_F(TextFileTest, AnEndInTheMiddleOfASaveLeavesNoTemporaryFile) {
    folder.Write("DATA.TXT", "keep me\r\n");
    for (int sig : {SIGUSR1, SIGHUP}) {
        SCOPED_TRACE(sig);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!signals::Install()) ::_exit(3);
            signals::DeliverEndRequests(true);
            TextFile saving;
            if (!OpenTextFile(saving, "DATA.TXT", TextFile::Mode::Write)) ::_exit(4);
            WriteLine(saving, "half", kWriteLineMax);
            ::raise(sig);
            for (int i = 0; i < 50; ++i) ::usleep(100000);  // the hang-up's grace ends it meanwhile
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(folder.Read("DATA.TXT"), "keep me\r\n");
        EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string>{"DATA.TXT"});
    }
}

TEST_F(TextFileTest, WritingThroughASymbolicLinkKeepsTheLink) {
    fs::create_directory("real");
    folder.Write("real/TARGET.TXT", "old\r\n");
    fs::create_symlink("real/TARGET.TXT", "LINK.TXT");
    ASSERT_TRUE(OpenTextFile(file, "LINK.TXT", TextFile::Mode::Write));
    WriteLine(file, "new", kWriteLineMax);
    ASSERT_TRUE(CloseTextFile(file));
    EXPECT_TRUE(fs::is_symlink("LINK.TXT"));
    EXPECT_EQ(folder.Read("real/TARGET.TXT"), "new\r\n");
}

// The program's own files: a link of that name is never read through, and a
// save replaces the link itself with a new regular file; a folder or a FIFO of
// that name is left alone.
TEST_F(TextFileTest, FilesKeptInTheFolderItselfNeverGoThroughALink) {
    fs::create_directory("elsewhere");
    folder.Write("elsewhere/TARGET.TXT", "not the program's\r\n");
    fs::create_symlink("elsewhere/TARGET.TXT", "LINK.TXT");
    EXPECT_FALSE(OpenTextFile(file, "LINK.TXT", TextFile::Mode::Read, TextFile::Links::Never));
    EXPECT_FALSE(file.isOpen);

    ASSERT_TRUE(OpenTextFile(file, "link.txt", TextFile::Mode::Write, TextFile::Links::Never));
    WriteLine(file, "answers", kWriteLineMax);
    ASSERT_TRUE(CloseTextFile(file));
    EXPECT_FALSE(fs::is_symlink("LINK.TXT"));
    EXPECT_EQ(folder.Read("LINK.TXT"), "answers\r\n") << "the entry of that name, whatever its case";
    EXPECT_EQ(folder.Read("elsewhere/TARGET.TXT"), "not the program's\r\n");
    EXPECT_EQ(FolderEntries(folder.Path()), (std::set<std::string>{"LINK.TXT", "elsewhere"}));

    ASSERT_TRUE(OpenTextFile(file, "LINK.TXT", TextFile::Mode::Read, TextFile::Links::Never));
    std::string line;
    EXPECT_TRUE(ReadLine(file, line));
    EXPECT_EQ(line, "answers");
    CloseTextFile(file);

    fs::create_directory("FOLDER.TXT");
    ASSERT_EQ(::mkfifo("PIPE.TXT", 0644), 0);
    for (const char* name : {"FOLDER.TXT", "PIPE.TXT"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(OpenTextFile(file, name, TextFile::Mode::Read, TextFile::Links::Never));
        EXPECT_FALSE(OpenTextFile(file, name, TextFile::Mode::Write, TextFile::Links::Never));
    }
    EXPECT_TRUE(fs::is_directory("FOLDER.TXT"));
    EXPECT_TRUE(fs::is_fifo("PIPE.TXT"));
    EXPECT_EQ(FolderEntries(folder.Path()), (std::set<std::string>{"FOLDER.TXT", "LINK.TXT", "PIPE.TXT", "elsewhere"}));
}

TEST_F(TextFileTest, ReadingStopsWhereTheCallerSays) {
    folder.Write("DATA.TXT", "first\r\nsecond\r\nthird\r\n");
    ASSERT_TRUE(OpenTextFile(file, "DATA.TXT", TextFile::Mode::Read));
    ReadNoFurtherThan(file, 11);  // in the middle of the second line
    std::string line;
    EXPECT_TRUE(ReadLine(file, line));
    EXPECT_EQ(line, "first");
    EXPECT_TRUE(ReadLine(file, line));
    EXPECT_EQ(line, "seco");
    EXPECT_TRUE(AtEndOfFile(file));
    EXPECT_FALSE(ReadLine(file, line));
}

// Skipping one long line goes through all of it in one call: the caller's
// check runs meanwhile, and what it throws ends the reading.
TEST_F(TextFileTest, ALongReadLetsTheCallerActMeanwhile) {
    folder.Write("LONG.TXT", std::string(5 << 20, 'A') + "\r\nnext\r\n");
    ASSERT_TRUE(OpenTextFile(file, "LONG.TXT", TextFile::Mode::Read));
    int checks = 0;
    file.whileReading = [&checks] { ++checks; };
    std::string line;
    ASSERT_TRUE(ReadLine(file, line));
    EXPECT_EQ(line, std::string(121, 'A'));
    EXPECT_GE(checks, 4);
    ASSERT_TRUE(ReadLine(file, line));
    EXPECT_EQ(line, "next");
    CloseTextFile(file);

    struct Stop {};
    ASSERT_TRUE(OpenTextFile(file, "LONG.TXT", TextFile::Mode::Read));
    file.whileReading = [] { throw Stop{}; };
    EXPECT_THROW(ReadLine(file, line), Stop);
    EXPECT_TRUE(CloseTextFile(file));
}

TEST_F(TextFileTest, OpenFailuresLeaveTheRecordReusable) {
    EXPECT_FALSE(OpenTextFile(file, "MISSING.TXT", TextFile::Mode::Read));
    EXPECT_FALSE(file.isOpen);
    EXPECT_FALSE(OpenTextFile(file, "NOFOLDER/X.TXT", TextFile::Mode::Write));
    EXPECT_FALSE(file.isOpen);

    folder.Write("A.TXT", "a\r\n");
    folder.Write("B.TXT", "b\r\n");
    ASSERT_TRUE(OpenTextFile(file, "A.TXT", TextFile::Mode::Read));
    EXPECT_EQ(file.name, "A.TXT");
    EXPECT_EQ(file.size, 3u);
    // Already open: refused, and the record still reads its own file.
    EXPECT_FALSE(OpenTextFile(file, "B.TXT", TextFile::Mode::Read));
    std::string line;
    EXPECT_TRUE(ReadLine(file, line));
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(CloseTextFile(file));
    ASSERT_TRUE(OpenTextFile(file, "B.TXT", TextFile::Mode::Read));
    EXPECT_TRUE(ReadLine(file, line));
    EXPECT_EQ(line, "b");
}

TEST_F(TextFileTest, WhatCountsAsAFile) {
    folder.Write("PLAIN.TXT", "x");
    folder.Write("LOCKED.TXT", "x");
    ::chmod("LOCKED.TXT", 0444);
    fs::create_directory("FOLDER.TXT");
    ASSERT_EQ(::mkfifo("PIPE.TXT", 0644), 0);
    fs::create_symlink("GONE.TXT", "DANGLING.TXT");
    struct Case {
        const char* name;
        bool exists;
        bool opens;
    } cases[] = {
        {"PLAIN.TXT", true, true}, {"LOCKED.TXT", true, true},     {"FOLDER.TXT", false, false},
        {"PIPE.TXT", true, false}, {"DANGLING.TXT", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(c.name), c.exists);
        // A FIFO fails at once instead of waiting for a writer.
        EXPECT_EQ(OpenTextFile(file, c.name, TextFile::Mode::Read), c.opens);
        CloseTextFile(file);
    }
    // Nor can such an entry be replaced by a save.
    EXPECT_FALSE(OpenTextFile(file, "FOLDER.TXT", TextFile::Mode::Write));
    EXPECT_FALSE(OpenTextFile(file, "PIPE.TXT", TextFile::Mode::Write));
    EXPECT_TRUE(fs::is_fifo("PIPE.TXT"));
}

TEST_F(TextFileTest, DosNamesOnTheHost) {
    folder.Write("tanveron.cfg", "lower\r\n");
    folder.Write("%BASE%.CFG", "percent\r\n");
    struct Case {
        const char* dosName;
        bool exists;
    } cases[] = {
        {"Tanveron.CFG", true},    {"TANVERON.CFG", true}, {"TANVERON.CF", false}, {"./TANVERON.CFG", true},
        {".\\TANVERON.CFG", true}, {"%base%.cfg", true},  // a name is taken as it stands, never expanded
        {"%BASE%X.CFG", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.dosName), c.exists) << c.dosName;
    fs::remove("%BASE%.CFG");

    // Saving under any spelling reuses the existing entry.
    ASSERT_TRUE(OpenTextFile(file, "Tanveron.CFG", TextFile::Mode::Write));
    ASSERT_TRUE(CloseTextFile(file));
    EXPECT_EQ(FolderEntries(folder.Path()), std::set<std::string>{"tanveron.cfg"});

    // A new file gets the upper-case name, CP437 letters as their UTF-8 glyphs.
    ASSERT_TRUE(OpenTextFile(file, "Form\xB1\xB1.app", TextFile::Mode::Write));
    ASSERT_TRUE(CloseTextFile(file));
    EXPECT_TRUE(FolderEntries(folder.Path()).count("FORM\u2592\u2592.APP"));
    EXPECT_TRUE(FileExists("form\xB1\xB1.APP"));

    // When several spellings exist, the exact one wins.
    folder.Write("TANVERON.CFG", "upper\r\n");
    EXPECT_EQ(FindHostName("TANVERON.CFG"), "TANVERON.CFG");
    EXPECT_EQ(FindHostName("tanveron.cfg"), "tanveron.cfg");
    EXPECT_EQ(FindHostName("Tanveron.Cfg"), "TANVERON.CFG");  // first in byte order
    EXPECT_EQ(HostNameForNew("new.txt"), "NEW.TXT");
}

TEST_F(TextFileTest, GigabyteFileIsReadWithoutLoadingIt) {
    const std::uint64_t size = 1ull << 30;
    {
        folder.Write("HUGE.TXT", "");
        ASSERT_EQ(::truncate("HUGE.TXT", static_cast<off_t>(size)), 0);
    }
    ASSERT_TRUE(OpenTextFile(file, "HUGE.TXT", TextFile::Mode::Read));
    EXPECT_EQ(file.size, size);
    EXPECT_FALSE(AtEndOfFile(file));
    std::string line = "old";
    EXPECT_TRUE(ReadLine(file, line));  // one line of NULs: the copied text ends at once
    EXPECT_EQ(line, "");
    EXPECT_TRUE(AtEndOfFile(file));
    EXPECT_FALSE(ReadLine(file, line));
    EXPECT_LE(file.readBuffer.capacity(), 1u << 20);
}

}  // namespace
}  // namespace tv
