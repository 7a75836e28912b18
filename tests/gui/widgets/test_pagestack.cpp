// A stack of pages laid out in its window measures the page it shows, not
// every page it holds.
#include "gui_test.h"
#include "pagestack.h"

#include <doctest/doctest.h>

#include <QVBoxLayout>

namespace {

// A page that counts how often it is measured.
class MeasuredPage : public QWidget {
public:
    explicit MeasuredPage(QSize hint) : mHint(hint) { }
    QSize sizeHint() const override
    {
        ++measured;
        return mHint;
    }
    QSize minimumSizeHint() const override
    {
        ++measured;
        return mHint / 2;
    }
    mutable int measured = 0;

private:
    QSize mHint;
};

}  // namespace

TEST_CASE("a page stack's size hints are those of its shown page, and hidden pages are not measured")
{
    WithGuiApplication app;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* stack = new PageStack;
    stack->setContentsMargins(2, 3, 4, 5);
    layout->addWidget(stack);
    auto* shown = new MeasuredPage(QSize(100, 60));
    auto* hidden = new MeasuredPage(QSize(400, 300));
    stack->addWidget(shown);
    stack->addWidget(hidden);

    window.resize(480, 272);
    window.show();
    pumpEvents();
    CHECK(shown->measured > 0);
    CHECK(hidden->measured == 0);
    CHECK(stack->sizeHint() == QSize(106, 68));
    CHECK(stack->minimumSizeHint() == QSize(56, 38));
    CHECK(stack->geometry().size() ==
          QSize(480, 272) - QSize(2 * layout->contentsMargins().left(), 2 * layout->contentsMargins().top()));

    stack->setCurrentWidget(hidden);
    CHECK(stack->sizeHint() == QSize(406, 308));
    CHECK(PageStack().sizeHint() == QStackedWidget().sizeHint());
}
