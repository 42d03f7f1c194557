// Running out of memory ends the program with status 8 and one line of text.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "shell/fatal.h"

namespace tv {
namespace {

#if !defined(__SANITIZE_ADDRESS__)
TEST(OutOfMemoryDeathTest, EndsWithStatusEightAndOneLine) {
    EXPECT_EXIT(
        {
            InstallOutOfMemoryHandler();
            volatile std::size_t huge = static_cast<std::size_t>(1) << 62;
            char* p = new char[huge];
            p[0] = 1;
        },
        ::testing::ExitedWithCode(8), "^tanveron: not enough memory, the program has to end\\.\n$");
}
#endif

}  // namespace
}  // namespace tv
