// The limit of open descriptors a fleet raises before its ports open.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "os/open_files.h"

namespace {

// The test process's limit, put back after each case.
struct OpenFiles : ::testing::Test {
    struct rlimit saved {};
    void SetUp() override { ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0); }
    void TearDown() override { ::setrlimit(RLIMIT_NOFILE, &saved); }
    static rlim_t soft()
    {
        struct rlimit now {};
        ::getrlimit(RLIMIT_NOFILE, &now);
        return now.rlim_cur;
    }
};

TEST_F(OpenFiles, TheSoftLimitRisesToTheHardOneOnlyWhenNeededAndNoFurther)
{
    // The hard limit stays the machine's: lowered, it would not come back.
    const rlim_t hard = saved.rlim_max;
    if (hard == RLIM_INFINITY || hard < 200) GTEST_SKIP() << "the cases need a finite hard limit of 200 or more";
    struct Case {
        const char* name;
        std::size_t needed;
        rlim_t soft_after;
        std::string why;
    } cases[] = {
        {"within the soft limit", 50, 100, ""},
        {"at the soft limit", 100, 100, ""},
        {"past the soft limit", 101, hard, ""},
        {"at the hard limit", static_cast<std::size_t>(hard), hard, ""},
        {"past the hard limit", static_cast<std::size_t>(hard) + 1, 100,
         "this system lets a process open at most " + std::to_string(hard) + " files (ulimit -Hn)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct rlimit low = {100, hard};
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        EXPECT_EQ(os::allow_open_files(c.needed), c.why);
        EXPECT_EQ(soft(), c.soft_after);
    }
}

}  // namespace
