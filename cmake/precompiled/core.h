// The standard and system headers, and the few Qt Core value classes, that the
// sources of the platform, store, driver and process-core libraries read.
// Reading them is most of such a source's compile time, so the runtime library
// precompiles them once and the libraries above it reuse that
// (runtime/CMakeLists.txt). No QObject here: its keyword macros ("slots",
// "emit") would reach the C-style modules that use those words as names.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDateTime>
#include <QString>
