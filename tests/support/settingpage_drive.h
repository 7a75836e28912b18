#pragma once
// Helpers of the settings page tests: the page shown as its menu shows it, the
// rows' buttons found as the operator sees them, the rows' helps checked,
// datastore writes recorded (also of an unchanged value), and a picture check
// of a button's icon. Header only.
//
//   auto* page = showSettingPage<ConfigMachineAlarms>(f);
//   checkHelps(page, {{0, "Minimum Tank Content", "Range is 0 through"}, ...}, 3);
//   checkPressIgnored(page, ToolsViewWidgets::ToolsViewButtonBar::Next);
//   checkTouchesBeforeShow<ConfigMachineAlarms>(f.page(), {0, "Minimum Tank Content", "Range"});
//
// Where the bar's ways lead is checked once for every page, by the console
// walk (tests/gui/console_walk.h); the tests here check what else a way does.
#include <cstdint>
#include <utility>
#include <vector>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QString>
#include <QWidget>

#include <doctest/doctest.h>

#include "datastore.h"
#include "kestrompushbutton.h"
#include "qtelidedlabel.h"
#include "qtimagetools.h"
#include "screen_drive.h"
#include "screen_fixture.h"

// The page built over the stored items and shown full-screen, as its menu's
// stack shows it; the dispatcher calls of building it are taken.
template <class Page>
Page* showSettingPage(ScreenFixture& f)
{
    auto* page = new Page(f.page());
    f.placePage(page);
    takeProcessCalls();
    return page;
}

// Hidden and shown again, as its menu leaves and re-enters it.
inline void showAgain(QWidget* page)
{
    page->hide();
    pumpEvents();
    page->show();
    pumpEvents();
}

// The value button of a row (column 2, "hasBorder", id = row).
inline KestromPushButton* valueButton(QWidget* page, int row)
{
    for (KestromPushButton* button : page->findChildren<KestromPushButton*>())
        if (button->property("hasBorder").toBool() && button->id() == row && button->parentWidget() == page)
            return button;
    return nullptr;
}

// The help label button of a row (column 1, "transparent", id = row).
inline KestromPushButton* labelButton(QWidget* page, int row)
{
    for (KestromPushButton* button : page->findChildren<KestromPushButton*>())
        if (button->property("transparent").toBool() && button->id() == row && button->parentWidget() == page)
            return button;
    return nullptr;
}

inline QString pathwayText(QWidget* page)
{
    auto* label = page->findChild<QtElidedLabel*>();
    REQUIRE(label != nullptr);
    return label->text();
}

// True when the button's icon shows the picture at path.
inline bool showsIcon(const QAbstractButton* button, const char* path)
{
    const QSize size = button->iconSize();
    const QImage shown = button->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = QtImageTools::loadPixmap(path, size, false, Qt::KeepAspectRatio)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    return !expected.isNull() && shown == expected;
}

// Datastore set calls (item, value after the call), also of an unchanged value.
using StoreWrite = std::pair<uint32_t, uint32_t>;

inline std::vector<StoreWrite>& storeWriteList()
{
    static std::vector<StoreWrite> writes;
    return writes;
}

struct StoreWriteRecorder {
    StoreWriteRecorder()
    {
        datastoreSetObserver(record, 0, 0);
        storeWriteList().clear();
    }
    ~StoreWriteRecorder() { datastoreSetObserver(nullptr, 0, 0); }
    StoreWriteRecorder(const StoreWriteRecorder&) = delete;
    StoreWriteRecorder& operator=(const StoreWriteRecorder&) = delete;

    // The writes of one item since the last take.
    static std::vector<uint32_t> take(uint32_t item)
    {
        std::vector<uint32_t> values;
        for (const StoreWrite& write : storeWriteList())
            if (write.first == item)
                values.push_back(write.second);
        storeWriteList().clear();
        return values;
    }

private:
    static void record(uint32_t id, uint32_t, uint32_t)
    {
        if (id != 0)
            storeWriteList().emplace_back(id, static_cast<uint32_t>(datastoreGetAsInt32(id)));
    }
};

// The keypad's texts contain the title.
inline bool keypadTitled(NumericKeypadWidget* keypad, const QString& title)
{
    return keypad != nullptr && popupTexts(keypad).contains(title);
}

// A help of a page: its id, its title and a part of its text.
struct HelpCase {
    int id;
    const char* title;
    const char* textPart;
};

// The help pop-up on the screen shows the case's title and text; it is closed.
inline void checkShownHelp(const HelpCase& c)
{
    const QString texts = popupTexts(currentPopup()).join("|");
    CHECK(texts.contains(c.title));
    CHECK(texts.contains(c.textPart));
    tap(currentPopup());
    pumpEvents();
}

// The help pop-up on the screen is the empty one of an id without a help; it is closed.
inline void checkShownEmptyHelp()
{
    REQUIRE(currentPopup() != nullptr);
    CHECK(popupTexts(currentPopup()).isEmpty());
    tap(currentPopup());
    pumpEvents();
}

// A press the bar reports for a way the page does not have (next on a page
// without one) asks nothing of the page's holder.
template <class Page>
void checkPressIgnored(Page* page, int id)
{
    QSignalSpy back(page, &Page::goBack);
    QSignalSpy home(page, &Page::ShowHomeView);
    page->handleButtonBarPressed(id);
    CHECK(back.isEmpty());
    CHECK(home.isEmpty());
}

// Each case's help opened by a touch on its row's label.
inline void checkHelps(QWidget* page, const std::vector<HelpCase>& cases)
{
    for (const HelpCase& c : cases) {
        CAPTURE(c.id);
        tapButton(labelButton(page, c.id));
        checkShownHelp(c);
    }
}

// As above, then the empty help of an id without one (no label has it:
// opened through the page's help slot).
template <class Page>
void checkHelps(Page* page, const std::vector<HelpCase>& cases, int idWithoutHelp)
{
    checkHelps(static_cast<QWidget*>(page), cases);
    page->showHelp(idWithoutHelp);
    checkShownEmptyHelp();
}

// A help touch and a back touch on the bar, each reaching a page of its own
// that was never shown (a menu's or the signal hub's call while the page
// waits behind another): each builds what it needs of that page, which stays
// hidden, and does what it does on a shown page.
template <class Page>
void checkTouchesBeforeShow(QWidget* parent, const HelpCase& help)
{
    auto* helped = new Page(parent);
    REQUIRE(ownWidgets(helped) == 0);
    helped->showHelp(help.id);
    CHECK_FALSE(helped->isVisible());
    REQUIRE(currentPopup() != nullptr);
    checkShownHelp(help);
    delete helped;

    auto* backed = new Page(parent);
    REQUIRE(ownWidgets(backed) == 0);
    QSignalSpy back(backed, &Page::goBack);
    backed->handleButtonBarPressed(ToolsViewWidgets::ToolsViewButtonBar::Back);
    CHECK(back.count() == 1);
    CHECK(ownWidgets(backed) > 0);
    CHECK_FALSE(backed->isVisible());
    delete backed;
}
