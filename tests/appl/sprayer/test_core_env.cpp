// The process-core tests' shared set-up leaves nothing behind: the stand-in
// root it enters for the whole program is gone once the program has ended,
// whether it ends through exit() or without exit handlers.
#include <doctest/doctest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core_env.h"
#include "sysroot.h"
#include "test_capture.h"
#include "test_root.h"
#include "toolsmisc.h"

namespace {

std::vector<std::string> entries(const std::string& dir)
{
    return globPaths(globEscape(dir) + "/*", true);
}

// The root goes once the program has ended, removed by a process that
// outlives it: waits for that, up to a limit.
std::vector<std::string> entriesOnceSettled(const std::string& dir)
{
    for (int waited = 0; waited < 10000 && !entries(dir).empty(); waited += 20)
        usleep(20 * 1000);
    return entries(dir);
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
        CHECK(entriesOnceSettled(temporary).empty());
    }
    CHECK(removeTree(temporary));
}
