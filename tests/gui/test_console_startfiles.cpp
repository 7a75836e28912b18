// The console on the stand-in board with the simulated sprayer, started and
// ended again on its own store, with what the share directory holds at start:
// the total operating time file the console keeps there, and a named pipe in
// the place of the installer's file.
#include "console_field.h"
#include "gui_test.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

std::string sharePath(const ConsoleField& field, const std::string& name)
{
    return field.root.path("/usr/local/velmar/share/" + name);
}

bool spraying(ConsoleField& field)
{
    const SprayerDrive d = field.sprayer->drive();
    return d.master && d.openSections != 0 && field.sprayer->model().flowLpm() > 0.0;
}

}  // namespace

TEST_CASE("the total operating time file follows the stored total across starts")
{
    WithGuiApplication app;
    ConsoleField field;
    const std::string totalFile = sharePath(field, "tottime.dat");
    for (int start = 0; start < 4; ++start) {
        CAPTURE(start);
        REQUIRE(field.start());
        INFO(field.output.toStdString());
        REQUIRE(field.waitFor([&] { return spraying(field); }, 30000));
        field.pause(12000);
        REQUIRE(field.end(SIGTERM));
        REQUIRE(field.console.exitCode() == 0);
        const StoreFile store(field.storePath());
        REQUIRE(store.valid());
        const long long stored = store.trip(DS_COUNTER_20_STATE);
        const long long recorded = std::stoll("0" + readTextFile(totalFile));
        CAPTURE(stored);
        CAPTURE(recorded);
        REQUIRE(stored > 10 * (start + 1));
        // Rewritten every 5 s from the total counted half-secondly: at most that behind.
        CHECK(recorded <= stored);
        CHECK(recorded >= stored - 6);
    }
}

TEST_CASE("a named pipe in the place of the installer's file holds up neither the first start nor its end")
{
    WithGuiApplication app;
    ConsoleField field;
    const std::string config = sprayerConfigPath(field.root.dir());
    REQUIRE(unlink(config.c_str()) == 0);
    REQUIRE(mkfifo(config.c_str(), 0644) == 0);
    REQUIRE(field.start(60000));
    INFO(field.output.toStdString());
    REQUIRE(field.end(SIGTERM, 30000));
    CHECK(field.console.exitCode() == 0);
    CHECK(StoreFile(field.storePath()).valid());
}
