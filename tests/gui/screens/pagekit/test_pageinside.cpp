// A page's inside built at the page's first show: not before, once, laid out
// and visible in the same show (the first picture holds it), with what the
// build hid left hidden; built early by whoever needs it; and pages held in a
// built inside waiting for their own show.
#include "gui_test.h"
#include "pageinside.h"
#include "widgetinside.h"

#include <doctest/doctest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using ToolsViewWidgets::PageInside;
using ToolsViewWidgets::WidgetInside;

namespace {

class InsidePage : public QWidget {
public:
    explicit InsidePage(QWidget* parent = nullptr) : QWidget(parent), inside(this, &InsidePage::buildInside) { }

    int builds = 0;
    QLabel* label = nullptr;
    QLabel* hiddenLabel = nullptr;
    QStackedWidget* stack = nullptr;
    InsidePage* shownPage = nullptr;
    InsidePage* waitingPage = nullptr;
    QWidget* window = nullptr;
    bool holdsPages = false;
    WidgetInside inside;

private:
    void buildInside()
    {
        ++builds;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 20, 10, 20);
        label = new QLabel(QStringLiteral("inside"), this);
        hiddenLabel = new QLabel(QStringLiteral("hidden"), this);
        hiddenLabel->hide();
        layout->addWidget(label);
        layout->addWidget(hiddenLabel);
        // Made as a child and then made a window, as the keypads and grids are.
        window = new QWidget(this);
        window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        if (holdsPages) {
            stack = new QStackedWidget(this);
            shownPage = new InsidePage;
            waitingPage = new InsidePage;
            stack->addWidget(shownPage);
            stack->addWidget(waitingPage);
            layout->addWidget(stack);
        }
    }
};

// A screen with a blank page shown and the page under test waiting behind it.
struct Screen : WithGuiApplication {
    Screen()
    {
        screen.setGeometry(0, 0, 480, 272);
        auto* layout = new QVBoxLayout(&screen);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&stack);
        stack.addWidget(new QWidget);
        stack.addWidget(page);
        screen.show();
        pumpEvents();
    }

    QWidget screen;
    QStackedWidget stack{&screen};
    InsidePage* page = new InsidePage;
};

}  // namespace

TEST_CASE("a page's inside waits for the page's first show, then is built once, laid out and shown with it")
{
    Screen s;
    CHECK_FALSE(PageInside::isBuilt(s.page));
    CHECK(s.page->builds == 0);
    CHECK(s.page->findChildren<QWidget*>().isEmpty());

    s.stack.setCurrentWidget(s.page);
    // No event-loop pass: the show itself built, placed and showed the inside.
    CHECK(PageInside::isBuilt(s.page));
    CHECK(s.page->builds == 1);
    REQUIRE(s.page->label != nullptr);
    CHECK(s.page->label->isVisible());
    CHECK(s.page->label->geometry().topLeft() == QPoint(10, 20));
    CHECK(s.page->label->width() == 460);
    CHECK_FALSE(s.page->hiddenLabel->isVisible());
    // A window the build made during the stack's switch paints when it opens.
    CHECK(s.page->window->updatesEnabled());
    CHECK_FALSE(s.page->window->isVisible());

    s.stack.setCurrentIndex(0);
    s.stack.setCurrentWidget(s.page);
    pumpEvents();
    CHECK(s.page->builds == 1);
    CHECK(s.page->label->isVisible());
    CHECK_FALSE(s.page->hiddenLabel->isVisible());
}

TEST_CASE("a page's inside is built early for whoever needs it, and shown when the page is")
{
    Screen s;
    s.page->inside.build();
    CHECK(PageInside::isBuilt(s.page));
    CHECK(s.page->builds == 1);
    REQUIRE(s.page->label != nullptr);
    CHECK_FALSE(s.page->label->isVisible());

    s.page->inside.build();
    s.stack.setCurrentWidget(s.page);
    CHECK(s.page->builds == 1);
    CHECK(s.page->label->isVisible());
    CHECK(s.page->label->geometry().topLeft() == QPoint(10, 20));
    CHECK_FALSE(s.page->hiddenLabel->isVisible());
}

TEST_CASE("pages held in a built inside wait for their own show")
{
    Screen s;
    s.page->holdsPages = true;
    s.stack.setCurrentWidget(s.page);
    REQUIRE(s.page->stack != nullptr);
    CHECK(s.page->stack->isVisible());
    CHECK(s.page->shownPage->builds == 1);
    CHECK(s.page->shownPage->label->isVisible());
    CHECK(s.page->waitingPage->builds == 0);
    CHECK_FALSE(PageInside::isBuilt(s.page->waitingPage));

    s.page->stack->setCurrentWidget(s.page->waitingPage);
    CHECK(s.page->waitingPage->builds == 1);
    CHECK(s.page->waitingPage->label->isVisible());
}
