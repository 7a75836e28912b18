#pragma once
// Driving a page by touch, as the operator does. Header only; each function
// fails the test (REQUIRE) when what it is to touch is not on the screen.
//
//   tapButton(button(page, "m_calibrateButton"));                     // by object name
//   tapButton(checkedMenuButton(menu, "m_oemButton", "OEM", 3));       // text, id, size checked
//   tapButtonBar(page, ToolsViewWidgets::ToolsViewButtonBar::Back);   // back, next, home
//   NumericKeypadWidget* keypad = shownKeypad();
//   keypadType(keypad, "12.5");  keypadAccept(keypad);  // or keypadCancel(keypad)
//   enterValue(valueButton(page, 1), "12.5");            // touched, typed and accepted
//   typeRefused(keypad, "101");                          // refusal's texts, closed with OK
//   refusedRangeMessage("101");                          // the same, then the keypad cancelled
//   ButtonGridWidget* grid = shownButtonGrid();          // or openGrid(valueButton(page, 2))
//   chooseGridOption(grid, 3);                           // pages on to it, then taps it
//   chooseOption(valueButton(page, 2), 3);               // the grid opened, then its option
//   showGridOption(grid, 3);                             // pages on to it only
//   COverlayInterface* popup = currentPopup();           // the overlay manager's shown pop-up
//   popupTexts(popup).contains("Invalid value!");  tapPopupButton(popup, "Yes");
//   UsbStick stick;                                      // a stick in the console while it lives
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QStringList>

#include <vector>

#include <doctest/doctest.h>

#include "buttongridwidget.h"
#include "coverlayinterface.h"
#include "coverlaymanager.h"
#include "cpopupmessage.h"
#include "greyfellcommon.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "toolsviewbuttonbar.h"

// The USB stick of the program's stand-in board: a directory at the mount path.
struct UsbStick {
    UsbStick() { REQUIRE(QDir().mkpath(GreyfellCommon::usbRootPath())); }
    ~UsbStick() { QDir(GreyfellCommon::usbRootPath()).removeRecursively(); }
};

// A touch on a button: pressed and released at its centre.
inline void tapButton(QAbstractButton* button)
{
    REQUIRE(button != nullptr);
    CAPTURE(button->objectName().toStdString());
    CAPTURE(button->accessibleName().toStdString());
    CAPTURE(button->text().toStdString());
    REQUIRE(button->isVisible());
    REQUIRE(button->isEnabled());
    tap(button);
    pumpEvents();
}

// The page's button of that object name; fails the test when there is none.
inline KestromPushButton* button(QWidget* page, const char* name)
{
    KestromPushButton* found = page->findChild<KestromPushButton*>(QString::fromLatin1(name));
    CAPTURE(name);
    REQUIRE(found != nullptr);
    return found;
}

// The text of the page's label of that object name; fails the test when there is none.
inline QString labelText(QWidget* page, const char* name)
{
    QLabel* label = page->findChild<QLabel*>(QString::fromLatin1(name));
    CAPTURE(name);
    REQUIRE(label != nullptr);
    return label->text();
}

// A menu's button of that name, checked: its text, its id (the page it opens)
// and a menu button's size.
inline KestromPushButton* checkedMenuButton(QWidget* top, const char* name, const QString& text, int id)
{
    KestromPushButton* found = button(top, name);
    CHECK(found->text() == text);
    CHECK(found->id() == id);
    CHECK(found->minimumSize() == GuiGeometry::menuButtonSize());
    return found;
}

// Where a page's own button bar is: a menu's bar is on its top page.
inline QWidget* barOwner(QWidget* page)
{
    auto* stack = page->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return stack != nullptr ? stack->widget(0) : page;
}

// The button of id (Back, Next, Home) on the page's button bar.
inline QAbstractButton* buttonBarButton(QWidget* page, int id)
{
    auto* bar = page->findChild<ToolsViewWidgets::ToolsViewButtonBar*>();
    REQUIRE(bar != nullptr);
    // A button that has not shown yet is made when asked for.
    return bar->button(id);
}

inline void tapButtonBar(QWidget* page, int id)
{
    tapButton(buttonBarButton(page, id));
}

template <typename T>
T* shownWidget()
{
    for (QWidget* widget : QApplication::allWidgets())
        if (T* found = qobject_cast<T*>(widget))
            if (found->isVisible())
                return found;
    return nullptr;
}

// The keypad on the screen, or null.
inline NumericKeypadWidget* shownKeypad()
{
    return shownWidget<NumericKeypadWidget>();
}

// A character key by its accessible name: "0x30".."0x39", "0x2E" (point), "0x01000003" (<--).
inline QAbstractButton* keypadKey(NumericKeypadWidget* keypad, const QString& accessibleName)
{
    REQUIRE(keypad != nullptr);
    for (QAbstractButton* key : keypad->findChildren<QAbstractButton*>())
        if (key->accessibleName() == accessibleName)
            return key;
    return nullptr;
}

// Types digits and points with the keys.
inline void keypadType(NumericKeypadWidget* keypad, const QString& text)
{
    for (QChar c : text) {
        const QString name = QStringLiteral("0x") + QString::number(c.unicode(), 16).toUpper();
        QAbstractButton* key = keypadKey(keypad, name);
        CAPTURE(name.toStdString());
        tapButton(key);
    }
}

// The picture keys of the entry row: cancel on the left, accept on the right.
inline QAbstractButton* keypadPictureKey(NumericKeypadWidget* keypad, bool right)
{
    REQUIRE(keypad != nullptr);
    QAbstractButton* found = nullptr;
    for (QAbstractButton* key : keypad->findChildren<QAbstractButton*>()) {
        if (!key->accessibleName().isEmpty() || !key->text().isEmpty() || key->icon().isNull())
            continue;
        if (found == nullptr || (right ? key->x() > found->x() : key->x() < found->x()))
            found = key;
    }
    return found;
}

inline void keypadAccept(NumericKeypadWidget* keypad)
{
    tapButton(keypadPictureKey(keypad, true));
}

inline void keypadCancel(NumericKeypadWidget* keypad)
{
    tapButton(keypadPictureKey(keypad, false));
}

// Touches the value, types the text on the keypad it opens and accepts it.
inline void enterValue(QAbstractButton* value, const QString& typed)
{
    tapButton(value);
    NumericKeypadWidget* keypad = shownKeypad();
    REQUIRE(keypad != nullptr);
    keypadType(keypad, typed);
    keypadAccept(keypad);
}

// The button grid on the screen, or null.
inline ButtonGridWidget* shownButtonGrid()
{
    return shownWidget<ButtonGridWidget>();
}

// The grid's option of id, on whatever page it stands; its page in *page.
inline KestromPushButton* gridOption(ButtonGridWidget* grid, int id, int* page = nullptr)
{
    REQUIRE(grid != nullptr);
    for (int p = 1; p <= grid->pageCount(); ++p) {
        for (KestromPushButton* button : grid->pageButtons(p)) {
            if (button->id() == id && id != ButtonGridWidget::NextPageId) {
                if (page != nullptr)
                    *page = p;
                return button;
            }
        }
    }
    return nullptr;
}

// The grid's option ids, page after page, without the arrows.
inline std::vector<int> gridOptionIds(ButtonGridWidget* grid)
{
    std::vector<int> ids;
    for (int p = 1; p <= grid->pageCount(); ++p)
        for (KestromPushButton* button : grid->pageButtons(p))
            if (button->id() != ButtonGridWidget::NextPageId)
                ids.push_back(button->id());
    return ids;
}

// The grid's option texts, page after page.
inline QStringList gridOptionTexts(ButtonGridWidget* grid)
{
    QStringList texts;
    for (int id : gridOptionIds(grid))
        texts << gridOption(grid, id)->text();
    return texts;
}

// Push buttons alive in the program, with or without a parent, a grid's
// arrows aside: what a grid's first opening makes shows as their growth.
inline int optionButtonsAlive()
{
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<KestromPushButton*>(widget);
        count += button != nullptr && button->id() != ButtonGridWidget::NextPageId ? 1 : 0;
    }
    return count;
}

// The widgets a page shows on itself: all but its windows and what is in them.
inline int ownWidgets(QWidget* page)
{
    int own = 0;
    for (QWidget* widget : page->findChildren<QWidget*>())
        own += widget->window() == page->window() ? 1 : 0;
    return own;
}

// Pages on to the option's page with the arrows and returns the option, shown.
inline KestromPushButton* showGridOption(ButtonGridWidget* grid, int id)
{
    int page = 0;
    KestromPushButton* option = gridOption(grid, id, &page);
    CAPTURE(id);
    REQUIRE(option != nullptr);
    for (int turns = 0; grid->currentPage() != page && turns < grid->pageCount(); ++turns) {
        KestromPushButton* arrow = nullptr;
        for (KestromPushButton* button : grid->pageButtons(grid->currentPage()))
            if (button->id() == ButtonGridWidget::NextPageId)
                arrow = button;
        tapButton(arrow);
    }
    REQUIRE(grid->currentPage() == page);
    return option;
}

// Pages on to the option's page with the arrows, then touches the option.
inline void chooseGridOption(ButtonGridWidget* grid, int id)
{
    tapButton(showGridOption(grid, id));
}

// Touches the value and returns the grid it opens.
inline ButtonGridWidget* openGrid(QAbstractButton* value)
{
    tapButton(value);
    ButtonGridWidget* grid = shownButtonGrid();
    REQUIRE(grid != nullptr);
    return grid;
}

// Touches the page's value button of that name; the grid it opens, and in
// *made the option buttons its opening made.
inline ButtonGridWidget* openCounting(QWidget* page, const char* value, int* made)
{
    const int before = optionButtonsAlive();
    ButtonGridWidget* grid = openGrid(button(page, value));
    *made = optionButtonsAlive() - before;
    return grid;
}

// Touches the value, then the option of id on the grid it opens.
inline void chooseOption(QAbstractButton* value, int id)
{
    chooseGridOption(openGrid(value), id);
}

// The pop-up the overlay manager shows now, or null.
inline COverlayInterface* currentPopup()
{
    COverlayManager* manager = COverlayManager::instance();
    return manager != nullptr ? manager->currentOverlay() : nullptr;
}

// Closes every pop-up on the screen.
inline void dismissPopups()
{
    for (int i = 0; i < 8 && currentPopup() != nullptr; ++i) {
        if (auto* message = qobject_cast<CPopupMessage*>(currentPopup()))
            message->dismiss();
        else
            currentPopup()->requestClose();
        pumpEvents();
    }
}

// The visible label and button texts of a pop-up, in the order of its widgets.
inline QStringList popupTexts(QWidget* popup)
{
    QStringList texts;
    if (popup == nullptr)
        return texts;
    for (QWidget* widget : popup->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (QLabel* label = qobject_cast<QLabel*>(widget)) {
            if (!label->text().isEmpty())
                texts.append(label->text());
        } else if (QAbstractButton* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!button->text().isEmpty())
                texts.append(button->text());
        }
    }
    return texts;
}

inline void tapPopupButton(QWidget* popup, const QString& text)
{
    REQUIRE(popup != nullptr);
    QAbstractButton* found = nullptr;
    for (QAbstractButton* button : popup->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text() == text)
            found = button;
    CAPTURE(text.toStdString());
    tapButton(found);
}

// Types an entry the keypad is to refuse and accepts it: the texts of the
// refusal, whose pop-up is closed with OK (the keypad stays for another try).
inline QStringList typeRefused(NumericKeypadWidget* keypad, const QString& typed)
{
    REQUIRE(keypad != nullptr);
    keypadType(keypad, typed);
    keypadAccept(keypad);
    QWidget* refusal = currentPopup();
    REQUIRE(refusal != nullptr);
    const QStringList texts = popupTexts(refusal);
    tapPopupButton(refusal, "OK");
    return texts;
}

// The shown keypad's refusal of the entry, as one text; the keypad is cancelled.
inline QString refusedRangeMessage(const QString& typed)
{
    const QString message = typeRefused(shownKeypad(), typed).join(" ");
    keypadCancel(shownKeypad());
    return message;
}
