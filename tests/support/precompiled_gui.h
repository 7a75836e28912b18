// What the test programs of the GUI read besides their own sources: doctest,
// Qt's test library and the headers of the GUI libraries and the screen checks.
// Precompiled once, in the first such program, and reused by the others
// (tests/CMakeLists.txt).
#include "../../cmake/precompiled/qtwidgets.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QtMath>

#include <doctest/doctest.h>
