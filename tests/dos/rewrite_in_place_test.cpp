// Rewriting a file in place behind a copy of its old contents: the file stays
// the same file, the copy goes once the new contents are on disk, and a
// rewrite that was cut off (its copy left behind) is put right by the next
// run, whatever file of its folder it was: the old contents back, unless the
// rewrite had finished or the file has been changed since.
#include "dos/rewrite_in_place.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

class RewriteInPlaceTest : public ::testing::Test {
protected:
    RewriteInPlaceTest() { ::setenv("XDG_STATE_HOME", (folder.Path() / "state").c_str(), 1); }
    ~RewriteInPlaceTest() override { ::unsetenv("XDG_STATE_HOME"); }

    fs::path Copies() const { return folder.Path() / "state" / "tanveron"; }
    // The copy a rewrite of the file keeps while it writes, as it leaves it
    // when it is cut off: the old contents, then the new.
    void LeaveCopy(const std::string& name, const std::string& oldContents, const std::string& newContents) {
        struct stat st {};
        ASSERT_EQ(::stat(name.c_str(), &st), 0);
        fs::create_directories(Copies());
        std::ofstream copy(Copies() / ("rewrite-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino)),
                           std::ios::binary);
        copy << "tanveron rewrite in place 1\n"
             << oldContents.size() << " " << newContents.size() << "\n"
             << oldContents << newContents;
    }

    test::ScratchFolder folder;
};

TEST_F(RewriteInPlaceTest, TheSameFileGetsTheNewContentsAndTheCopyGoes) {
    for (const char* contents : {"longer than the old contents\r\n", "short"}) {
        SCOPED_TRACE(contents);
        folder.Write("DATA.TXT", "old contents, thirty bytes...\r\n");
        fs::create_hard_link("DATA.TXT", "LINK.TXT");
        struct stat before {
        }, after{};
        ::stat("DATA.TXT", &before);
        ASSERT_TRUE(RewriteInPlace((folder.Path() / "DATA.TXT").string(), contents));
        ::stat("DATA.TXT", &after);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(folder.Read("DATA.TXT"), contents);
        EXPECT_EQ(folder.Read("LINK.TXT"), contents);
        EXPECT_TRUE(fs::is_empty(Copies()));
        fs::remove("LINK.TXT");
    }
}

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's own mappings need room beyond any small limit
// The memory a rewrite and a recovery ask for goes by the file's size: with
// a few megabytes to spare, far less than the most a file may hold, a small
// file is rewritten, and a cut-off rewrite of it is put right.
TEST_F(RewriteInPlaceTest, ASmallFileNeedsLittleMemory) {
    const std::string oldContents(1000, 'o');
    folder.Write("DATA.TXT", "n" + oldContents.substr(1));
    LeaveCopy("DATA.TXT", oldContents, "new");
    const std::string report = test::InChild(false, [this, &oldContents]() -> std::string {
        // The room is counted from what the child has mapped, none of it free
        // memory kept by the allocator from the tests before.
        ::malloc_trim(0);
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        const rlim_t room = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + 4 * 1024 * 1024;
        const rlimit limit{room, room};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return "no limit set";
        try {
            FinishInterruptedRewrites();
            if (folder.Read("DATA.TXT") != oldContents) return "not put right";
            return RewriteInPlace("DATA.TXT", "new") ? "" : "not rewritten";
        } catch (const std::bad_alloc&) {
            return "out of memory";
        }
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(folder.Read("DATA.TXT"), "new");
}
#endif

TEST_F(RewriteInPlaceTest, WithoutAPlaceForTheCopyNothingIsWritten) {
    folder.Write("DATA.TXT", "old");
    ::setenv("XDG_STATE_HOME", (folder.Path() / "DATA.TXT").c_str(), 1);  // a file, no folder
    EXPECT_FALSE(RewriteInPlace((folder.Path() / "DATA.TXT").string(), "new"));
    EXPECT_EQ(folder.Read("DATA.TXT"), "old");
}

// What the next reading makes of a file whose rewrite left its copy behind.
TEST_F(RewriteInPlaceTest, ACutOffRewriteLeavesTheOldContentsOrTheNew) {
    const std::string oldContents = "old answers: AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n";
    const std::string newContents = "new answers: BBBBBBBBBB\r\n";
    const std::string mixture = newContents.substr(0, 12) + oldContents.substr(12);
    const struct Case {
        const char* name;
        std::string left;      // the file as the cut-off rewrite left it
        std::string expected;  // after the next reading
    } cases[] = {
        {"cut off before the file was touched", oldContents, oldContents},
        {"cut off half way", mixture, oldContents},
        {"cut off before the file was cut to its length", newContents + oldContents.substr(newContents.size()),
         oldContents},
        {"cut off once the file was written", newContents, newContents},
        {"changed since by someone else", "edited by hand\r\n", "edited by hand\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("TANVERON.CFG", c.left);
        LeaveCopy("TANVERON.CFG", oldContents, newContents);
        FinishInterruptedRewrites();
        EXPECT_EQ(folder.Read("TANVERON.CFG"), c.expected);
        EXPECT_TRUE(fs::is_empty(Copies())) << "the copy is dropped";
    }
    // A copy that is not whole is dropped, and the file left as it is.
    folder.Write("TANVERON.CFG", mixture);
    LeaveCopy("TANVERON.CFG", oldContents, newContents);
    fs::resize_file(fs::directory_iterator(Copies())->path(), 40);
    FinishInterruptedRewrites();
    EXPECT_EQ(folder.Read("TANVERON.CFG"), mixture);
    EXPECT_TRUE(fs::is_empty(Copies()));
}

// Every file of the folder a rewrite was cut off in is put right, whatever
// its name, and the file a link of the folder points to; a copy for a file
// of another folder is left for a run there.
TEST_F(RewriteInPlaceTest, EveryFileOfTheFolderCutOffIsPutRight) {
    const std::string oldContents = "old contents: AAAAAAAAAAAAAAAAAAAA\r\n";
    const std::string newContents = "new contents: BBBBBBBBBBBBBBBBBBBB\r\n";
    const std::string mixture = newContents.substr(0, 20) + oldContents.substr(20);
    fs::create_directory("elsewhere");
    for (const char* name : {"TANVERON.CFG", "OLD-12.APP", "elsewhere/LINKED.CFG", "elsewhere/OTHER.CFG"}) {
        folder.Write(name, mixture);
        LeaveCopy(name, oldContents, newContents);
    }
    fs::create_symlink("elsewhere/LINKED.CFG", "LINK.CFG");
    FinishInterruptedRewrites();
    for (const char* name : {"TANVERON.CFG", "OLD-12.APP", "elsewhere/LINKED.CFG"})
        EXPECT_EQ(folder.Read(name), oldContents) << name;
    EXPECT_EQ(folder.Read("elsewhere/OTHER.CFG"), mixture);
    EXPECT_EQ(std::distance(fs::directory_iterator(Copies()), fs::directory_iterator()), 1)
        << "only the copy for the file elsewhere stays";
}

}  // namespace
}  // namespace tv
