// A check that fails while a test sends the standard output into a file is
// reported on the standard output the test program started with, not lost in
// that file with what the code under test printed.
#include "test_capture.h"
#include "test_root.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

TEST_CASE("child: a check fails while the standard output is captured" * doctest::skip())
{
    TestRoot root;
    StdoutCapture capture(root.path("/tmp/captured.txt"));
    std::printf("printed under the capture\n");
    const int sum = 1 + 1;
    CHECK(sum == 3);
}

TEST_CASE("a check that fails while the standard output is captured is reported")
{
    char self[4096] = {};
    REQUIRE(readlink("/proc/self/exe", self, sizeof self - 1) > 0);
    std::string output;
    const int status = runInChild(
        [&] {
            execl(self, self, "--no-skip", "--test-case=child: a check fails while the standard output is captured",
                  static_cast<char*>(nullptr));
            return 127;
        },
        &output);
    CAPTURE(output);
    CHECK(status == 1);
    CHECK(output.find("CHECK( sum == 3 ) is NOT correct!") != std::string::npos);
    CHECK(output.find("values: CHECK( 2 == 3 )") != std::string::npos);
    CHECK(output.find("printed under the capture") == std::string::npos);
}
