// The Windows test program's main: GoogleTest's, leaving out the cases
// that are Linux's alone (EEP_LINUX_ONLY_CASES, a filter's negative part)
// whatever filter the command line gives.
#include <gtest/gtest.h>

#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string filter = ::testing::GTEST_FLAG(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    ::testing::GTEST_FLAG(filter) = filter + EEP_LINUX_ONLY_CASES;
    return RUN_ALL_TESTS();
}
