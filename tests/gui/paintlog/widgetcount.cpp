// Part of the library the benchmarks preload into fieldconsole: on SIGUSR1 it
// appends the number of widgets alive to the file named by WIDGETCOUNT_FILE,
// one line each time. The count is taken in the event loop (the signal only
// wakes it), so a signal sent as "Init. Done" appears counts what start-up
// built. Nothing happens without the variable.
#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

int wakePipe[2] = {-1, -1};

void requestCount(int)
{
    const char byte = 1;
    (void)!write(wakePipe[1], &byte, 1);
}

void installWidgetCount()
{
    const char* path = std::getenv("WIDGETCOUNT_FILE");
    if (path == nullptr || *path == '\0' || pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    const std::string file = path;
    QObject::connect(notifier, &QSocketNotifier::activated, [file] {
        char byte;
        while (read(wakePipe[0], &byte, 1) == 1) {
        }
        if (std::FILE* out = std::fopen(file.c_str(), "a")) {
            std::fprintf(out, "%d\n", QApplication::allWidgets().size());
            std::fclose(out);
        }
    });
    struct sigaction action { };
    action.sa_handler = requestCount;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installWidgetCount)
