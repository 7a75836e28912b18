// A menu's top page made at its first show: nothing of it before, built once,
// laid out as a top page made with its menu (same button texts and places),
// built at once for whoever asks for the kit, and a hub event that arrives
// before the first show still does what it does.
#include "eventsignals.h"
#include "gui_test.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"
#include "qtelidedlabel.h"
#include "settingpagekit.h"

#include <doctest/doctest.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

using ToolsViewWidgets::PageMenu;
using ToolsViewWidgets::SettingPageKit;

// The geometry a widget had when it was shown.
class ShownGeometry : public QObject {
public:
    explicit ShownGeometry(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            geometry = static_cast<QWidget*>(watched)->geometry();
        return false;
    }
    QRect geometry;
};

class HeldPage : public QWidget {
    Q_OBJECT
signals:
    void goBack();
    void ShowHomeView(int id);
};

// A menu whose top page sizes its two columns by their buttons' texts, as the
// calibrations menu does; made with the menu (eager) or at its first show.
class TopPageMenu : public QWidget {
    Q_OBJECT
public:
    explicit TopPageMenu(bool eager, QWidget* parent = nullptr) : QWidget(parent)
    {
        if (eager)
            menu = new PageMenu<TopPageMenu>(this, "testTopPage");
        else
            menu = new PageMenu<TopPageMenu>(this, "testTopPage", [this] { buildTopPage(); });
        held = new HeldPage;
        heldIndex = menu->addPage(held);
        // The save's result leads to the held page wherever the operator is.
        connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::eventTripCntCsvSaved, this,
                [this] { menu->stack()->setCurrentIndex(heldIndex); });
        if (eager)
            buildTopPage();
    }

    PageMenu<TopPageMenu>* menu;
    HeldPage* held;
    int heldIndex = 0;
    int builds = 0;
    std::vector<KestromPushButton*> buttons;
    std::vector<ShownGeometry*> shown;

signals:
    void ShowHomeView();

public slots:
    void showTopPage() { menu->showTopPage(); }
    void handleButtonBarPressed(int id) { menu->barPressed(id); }

private:
    void buildTopPage()
    {
        ++builds;
        SettingPageKit* kit = menu->kit();
        auto* left = new QVBoxLayout;
        auto* right = new QVBoxLayout;
        const char* const texts[] = {"Implement Speed Sensor", "Flow Sensor", "Liquid Pressure Sensor"};
        for (const char* text : texts) {
            KestromPushButton* button = menu->addButton(heldIndex, "m_testButton");
            button->setText(QString::fromLatin1(text));
            // Small enough that the texts size the columns on this bare screen.
            button->setMinimumSize(60, 40);
            shown.push_back(new ShownGeometry(button));
            (buttons.empty() ? left : right)->addWidget(button);
            buttons.push_back(button);
        }
        left->addStretch(10);
        right->addStretch(10);
        auto* columns = new QHBoxLayout;
        columns->addLayout(left);
        columns->addLayout(right);
        kit->column()->addLayout(columns);
        kit->column()->addStretch(10);
    }
};

namespace {

// A screen with a blank page shown and the menu under test waiting behind it.
struct Screen : WithGuiApplication {
    explicit Screen(bool eager) : menu(new TopPageMenu(eager))
    {
        screen.setGeometry(0, 0, 480, 272);
        auto* layout = new QVBoxLayout(&screen);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&stack);
        stack.addWidget(new QWidget);
        stack.addWidget(menu);
        screen.show();
        pumpEvents();
    }

    QWidget* top() const { return menu->menu->topPage(); }

    QWidget screen;
    QStackedWidget stack{&screen};
    TopPageMenu* menu;
};

}  // namespace

TEST_CASE("a menu's top page waits for its first show, is built once and looks as one made with its menu")
{
    Screen eager(true);
    Screen lazy(false);
    CHECK(lazy.menu->builds == 0);
    CHECK_FALSE(lazy.menu->menu->topPageBuilt());
    CHECK(lazy.top()->findChildren<QWidget*>().isEmpty());
    // The held pages are there from the start.
    CHECK(lazy.menu->menu->stack()->widget(lazy.menu->heldIndex) == lazy.menu->held);

    eager.stack.setCurrentWidget(eager.menu);
    lazy.stack.setCurrentWidget(lazy.menu);
    CHECK(lazy.menu->builds == 1);
    CHECK(lazy.menu->menu->topPageBuilt());
    pumpEvents();
    REQUIRE(lazy.menu->buttons.size() == eager.menu->buttons.size());
    for (size_t i = 0; i < eager.menu->buttons.size(); ++i) {
        CAPTURE(eager.menu->buttons[i]->text());
        CHECK(lazy.menu->buttons[i]->isVisible());
        // Shown where the layout places it on a menu made at once: a button
        // fits its text to the width it has when it shows, and a text broken
        // for a width the layout had not given yet narrows its column for good.
        CHECK(lazy.menu->shown[i]->geometry == eager.menu->shown[i]->geometry);
        CHECK(lazy.menu->buttons[i]->text() == eager.menu->buttons[i]->text());
        CHECK(lazy.menu->buttons[i]->geometry() == eager.menu->buttons[i]->geometry());
    }
    CHECK(lazy.menu->menu->kit()->pathwayLabel()->isVisible());

    // Back and forth: the same top page again.
    lazy.stack.setCurrentIndex(0);
    lazy.stack.setCurrentWidget(lazy.menu);
    lazy.menu->menu->stack()->setCurrentWidget(lazy.menu->held);
    lazy.menu->showTopPage();
    pumpEvents();
    CHECK(lazy.menu->builds == 1);
    CHECK(lazy.top()->findChildren<KestromPushButton*>(QStringLiteral("m_testButton")).size() == 3);
}

TEST_CASE("a menu's kit asked for before the first show builds the top page, shown with the menu")
{
    Screen s(false);
    SettingPageKit* kit = s.menu->menu->kit();
    REQUIRE(kit != nullptr);
    CHECK(s.menu->builds == 1);
    CHECK(kit->page() == s.top());
    CHECK(kit->owner() == s.menu);
    CHECK_FALSE(s.menu->buttons.front()->isVisible());

    // The bar reaches the menu from the start.
    s.menu->menu->stack()->setCurrentWidget(s.menu->held);
    emit kit->buttonBar()->buttonTouched(ToolsViewWidgets::ToolsViewButtonBar::Home);
    CHECK(s.menu->menu->stack()->currentIndex() == 0);

    s.stack.setCurrentWidget(s.menu);
    pumpEvents();
    CHECK(s.menu->builds == 1);
    CHECK(s.menu->buttons.front()->isVisible());
    CHECK(kit->pathwayLabel()->isVisible());
}

TEST_CASE("a hub event before the menu's first show does its part; the top page waits for its own show")
{
    Screen s(false);
    emit EvSignal::EventSignals::instance()->eventTripCntCsvSaved(true);
    CHECK(s.menu->menu->stack()->currentWidget() == s.menu->held);

    s.stack.setCurrentWidget(s.menu);
    pumpEvents();
    CHECK(s.menu->held->isVisible());
    CHECK(s.menu->builds == 0);
    CHECK_FALSE(s.menu->menu->topPageBuilt());

    s.menu->showTopPage();
    CHECK(s.menu->builds == 1);
    CHECK(s.menu->buttons.front()->isVisible());
}

#include "test_menutoppage.moc"
