#pragma once
// Fixtures of the calibration page tests: the page in a stack of its own, as
// the calibrations menu holds it, so that showing and leaving it are the
// program's own page switches; a calibration menu with its pages. Header only.
//
//   CalibrationPage<ConfigMachineCalImplSpeedSensor> f(UNIT_SYSTEM_US);
//   f.leave();  f.enter();                       // hide and show again
//   tapButton(f.button("m_doneButton"));
#include <vector>

#include <QStackedWidget>
#include <QString>

#include <doctest/doctest.h>

#include "core_record.h"
#include "screen_drive.h"
#include "screen_fixture.h"

template <class Page>
struct CalibrationPage : ScreenFixture {
    explicit CalibrationPage(uint32_t system = UNIT_SYSTEM_METRIC, void (*before)() = nullptr) : ScreenFixture(system)
    {
        if (before)
            before();
        page = new Page;
        stack = placeStack({page});
        other = stack->widget(0);
        enter();
    }
    void enter()
    {
        stack->setCurrentWidget(page);
        pumpEvents();
        takeProcessCalls();
        takePostedEvents();
    }
    void leave()
    {
        stack->setCurrentWidget(other);
        pumpEvents();
    }
    KestromPushButton* button(const char* name) const { return ::button(page, name); }
    QStackedWidget* stack;
    QWidget* other;
    Page* page;
};

// A calibration menu on the screen, its sub-pages in its own page stack; its
// pop-ups closed at the end. The test sets its items, then calls show().
template <class Menu>
struct CalibrationMenu {
    explicit CalibrationMenu(uint32_t system = UNIT_SYSTEM_METRIC) : f(system) { }
    ~CalibrationMenu() { dismissPopups(); }
    CalibrationMenu(const CalibrationMenu&) = delete;
    CalibrationMenu& operator=(const CalibrationMenu&) = delete;

    // The menu built over the stored items; the dispatcher calls of building it taken.
    void show()
    {
        menu = new Menu;
        f.placePage(menu);
        stack = menu->pageStack();
        takeProcessCalls();
    }
    void open(const char* menuButton) { tapButton(button(stack->widget(0), menuButton)); }
    QWidget* shown() const { return stack->currentWidget(); }

    ScreenFixture f;
    Menu* menu = nullptr;
    QStackedWidget* stack = nullptr;
};

// The posted events of one id, in order.
inline std::vector<PostedEvent> eventsOf(const std::vector<PostedEvent>& events, uint32_t id)
{
    std::vector<PostedEvent> found;
    for (const PostedEvent& e : events)
        if (e.first == id)
            found.push_back(e);
    return found;
}

// The flow-meter pair as the calibrations menu holds it: nextPage() of either
// page shows the other one while one of them is current, goBack() and
// ShowHomeView(int) return to the menu (the stack's other page).
template <class First, class Second>
struct FlowPair : ScreenFixture {
    explicit FlowPair(uint32_t system = UNIT_SYSTEM_METRIC, void (*before)() = nullptr) : ScreenFixture(system)
    {
        if (before)
            before();
        first = new First;
        second = new Second;
        stack = placeStack({first, second});
        menu = stack->widget(0);
        QObject::connect(first, &First::nextPage, [this] { showNext(); });
        QObject::connect(second, &Second::nextPage, [this] { showNext(); });
        QObject::connect(first, &First::goBack, [this] { stack->setCurrentWidget(menu); });
        QObject::connect(second, &Second::goBack, [this] { stack->setCurrentWidget(menu); });
        QObject::connect(first, &First::ShowHomeView, [this](int id) {
            stack->setCurrentWidget(menu);
            homes.push_back(id);
        });
        QObject::connect(second, &Second::ShowHomeView, [this](int id) {
            stack->setCurrentWidget(menu);
            homes.push_back(id);
        });
        stack->setCurrentWidget(first);
        pumpEvents();
        takeProcessCalls();
        takePostedEvents();
    }
    void showNext()
    {
        if (stack->currentWidget() == first)
            stack->setCurrentWidget(second);
        else if (stack->currentWidget() == second)
            stack->setCurrentWidget(first);
    }
    QWidget* current() const { return stack->currentWidget(); }
    QStackedWidget* stack;
    QWidget* menu;
    First* first;
    Second* second;
    std::vector<int> homes;
};
