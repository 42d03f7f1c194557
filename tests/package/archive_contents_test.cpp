// Tests of reading an archive's directory: archives made by the pkzip tool and
// by ARJ list their entries with sizes and CRCs, and bytes cut short or of
// another kind are no archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "package/archive_contents.h"
#include "tests/support/fake_program.h"
#include "tests/support/scratch_folder.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

TEST(Crc32, StandardCheckValue) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
}

TEST(ArchiveContents, EntriesOfRealArchives) {
    struct Tool {
        ArchiveFormat format;
        std::vector<std::string> argv;
        const char* archive;
    } tools[] = {
        {ArchiveFormat::Zip, {test::PkzipTool().string(), "-ex", "T.ZIP", "A.APP", "sub/B.TXT"}, "T.ZIP"},
        {ArchiveFormat::Arj, {"/usr/bin/arj", "a", "T.ARJ", "A.APP", "sub/B.TXT"}, "T.ARJ"},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.archive);
        if (!fs::exists(tool.argv[0])) GTEST_SKIP() << tool.argv[0] << " is not there";
        test::ScratchFolder folder;
        const std::string a = "application\r\n", b(5000, 'b');
        folder.Write("A.APP", a);
        fs::create_directory("sub");
        folder.Write("sub/B.TXT", b);
        int status = -1;
        const std::string out = test::RunAndCapture(tool.argv, &status);
        ASSERT_EQ(status, 0) << out;
        const std::string bytes = folder.Read(tool.archive);
        const auto entries = ArchiveEntries(tool.format, bytes);
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), 2u);
        EXPECT_EQ((*entries)[0].name, "A.APP");
        EXPECT_EQ((*entries)[0].size, a.size());
        EXPECT_EQ((*entries)[0].crc, Crc32(a));
        EXPECT_EQ((*entries)[1].size, b.size());
        EXPECT_EQ((*entries)[1].crc, Crc32(b));

        const std::string host = (folder.Path() / tool.archive).string();
        EXPECT_TRUE(ArchiveHolds(tool.format, host, "a.app", a));
        EXPECT_TRUE(ArchiveHolds(tool.format, host, "B.TXT", b)) << "the folder part is not the name";
        EXPECT_FALSE(ArchiveHolds(tool.format, host, "A.APP", "application\r\r"));
        EXPECT_FALSE(ArchiveHolds(tool.format, host, "C.APP", a));
        EXPECT_FALSE(ArchiveHolds(tool.format == ArchiveFormat::Zip ? ArchiveFormat::Arj : ArchiveFormat::Zip, host,
                                  "A.APP", a));
        // Cut anywhere, it is no archive that holds both entries.
        for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
            const auto partial = ArchiveEntries(tool.format, std::string_view(bytes).substr(0, cut));
            EXPECT_TRUE(!partial || partial->size() < 2) << "cut at " << cut;
        }
    }
}

TEST(ArchiveContents, OtherBytesAreNoArchive) {
    for (const std::string& bytes :
         {std::string(), std::string("not an archive at all"), std::string(100, '\0'),
          std::string("PK\x05\x06") + std::string(18, '\xFF'), std::string("\x60\xEA\xFF\xFF", 4)}) {
        EXPECT_FALSE(ArchiveEntries(ArchiveFormat::Zip, bytes).has_value() &&
                     !ArchiveEntries(ArchiveFormat::Zip, bytes)->empty());
        EXPECT_FALSE(ArchiveEntries(ArchiveFormat::Arj, bytes));
    }
}

}  // namespace
}  // namespace tv
