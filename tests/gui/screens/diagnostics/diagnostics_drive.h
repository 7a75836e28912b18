#pragma once
// Helpers of the diagnostics page tests: the screen fixture over the real core
// on the program's stand-in board (the pages read the hardware through the
// drivers), the board's pins, the pages in a page stack as the diagnostics
// menu holds them, their widgets by object name, the rows' helps, and the
// events showing and hiding them leave. Header only.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <QLabel>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <doctest/doctest.h>

#include "core_inprocess.h"
#include "core_screen_fixture.h"
#include "cpopupmessage.h"
#include "core_record.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "kestrompushbutton.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "standin_fpgaio.h"
#include "sysroot.h"

// The screen fixture with the core running in the process: the core's ticks
// are run by the test (runCoreEvent).
using BoardFixture = CoreScreenFixture;

// The FPGA extender's pins of the program's stand-in board.
inline StandinFpga& boardPins()
{
    static StandinFpga pins(sysrootDir());
    return pins;
}

inline void showIndex(QStackedWidget* stack, int index)
{
    stack->setCurrentIndex(index);
    pumpEvents();
}

template <typename T = QWidget>
T* named(QWidget* page, const char* name)
{
    T* widget = page->findChild<T*>(name);
    CAPTURE(name);
    REQUIRE(widget != nullptr);
    return widget;
}

inline QString buttonText(QWidget* page, const char* name)
{
    return named<KestromPushButton>(page, name)->text();
}

// The help the row's label brings up shows exactly the title and the text;
// a touch closes it.
inline void checkRowHelp(QWidget* page, int row, const QString& title, const QString& text)
{
    tapButton(labelButton(page, row));
    auto* popup = qobject_cast<CPopupMessage*>(currentPopup());
    REQUIRE(popup != nullptr);
    CHECK(popupTexts(popup) == QStringList{title, text});
    tap(popup);
    pumpEvents();
    CHECK(currentPopup() == nullptr);
}

// A row's help on a page of the stack: the page's index and the page, the
// row, and the title and text its help shows.
struct RowHelp {
    int index;
    QWidget* page;
    int row;
    QString title;
    QString text;
};

// Each row's help, its page shown first.
inline void checkRowHelps(QStackedWidget* stack, const std::vector<RowHelp>& helps)
{
    for (const RowHelp& help : helps) {
        CAPTURE(help.title.toStdString());
        showIndex(stack, help.index);
        checkRowHelp(help.page, help.row, help.title, help.text);
    }
}

// The events of the list with one of the ids, in order.
inline std::vector<PostedEvent> onlyEvents(const std::vector<PostedEvent>& events, std::vector<uint32_t> ids)
{
    std::vector<PostedEvent> kept;
    for (const PostedEvent& e : events)
        if (std::find(ids.begin(), ids.end(), e.first) != ids.end())
            kept.push_back(e);
    return kept;
}

inline uint16_t pageMode()
{
    return datastoreGetUint16(DS_PAGE_MODE);
}
