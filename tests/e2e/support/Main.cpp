// The end-to-end program's entry: GoogleTest's, except that a filter which selects no test fails,
// so a group renamed in the sources but not in CMake cannot pass by running nothing.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "e2e: the filter selects no test\n");
        return 1;
    }
    return status;
}
