// The process-core tests' shared set-up leaves nothing behind: the stand-in
// root it enters for the whole program is gone once the program has ended,
// whether it ends through exit() or without exit handlers.
#include <doctest/doctest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core_env.h"
#include "sysroot.h"
#include "test_capture.h"
#include "test_root.h"
#include "test_wait.h"
#include "toolsmisc.h"

namespace {

std::vector<std::string> entries(const std::string& dir)
{
    return globPaths(globEscape(dir) + "/*", true);
}

}  // namespace

TEST_CASE("the core tests' root is gone once their program has ended")
{
    std::string temporary = sysrootDir() + "/tmp/coreenv.XXXXXX";
    REQUIRE(mkdtemp(&temporary[0]) != nullptr);
    for (const bool throughExit : {true, false}) {
        CAPTURE(throughExit);
        std::string output;
        const int status = runInChild(
            [&] {
                setenv("TMPDIR", temporary.c_str(), 1);
                const std::string& work = coreTestWorkDir();
                if (work.rfind(temporary + "/consoleroot.", 0) != 0 || entries(temporary).size() != 1)
                    return 3;
                if (throughExit)
                    std::exit(0);
                return 0;
            },
            &output);
        CAPTURE(output);
        REQUIRE(status == 0);
        // Removed by a process that outlives the program: a moment after its end.
        CHECK(waitFor([&] { return entries(temporary).empty(); }, 10000));
    }
    CHECK(removeTree(temporary));
}
