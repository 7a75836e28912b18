// What the test programs without widgets read besides their own sources and
// the libraries' headers: doctest and the standard and system headers.
// Precompiled once, in the first such program, and reused by the others
// (tests/CMakeLists.txt). No Qt here: a Qt keyword macro such as "slots" would
// reach sources that never include Qt.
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
#include <semaphore.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <doctest/doctest.h>
