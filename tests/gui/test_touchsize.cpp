// Every key and option a finger touches in the console's pop-up editors is at
// least the kit's touch size, under each colour scheme: the keypads, the
// calculator and the button grids (every page of each) of the whole console,
// built by the main window with the process core in this process
// (console_walk.h), each at the size its page gives it. No window grows past
// that size to make room for its keys, and each goes through the screenshot
// check in each scheme (its texts inside their keys).
#include "buttongridwidget.h"
#include "colourschemes.h"
#include "console_walk.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "screen_check.h"

#include <doctest/doctest.h>

#include <QApplication>
#include <QFile>

namespace {

QString describe(const QWidget* window, const QAbstractButton* button)
{
    QString owner = window->objectName();
    for (const QWidget* up = window->parentWidget(); owner.isEmpty() && up != nullptr; up = up->parentWidget())
        owner = up->objectName();
    if (owner.isEmpty())
        owner =
            QString::fromLatin1(window->parentWidget() != nullptr ? window->parentWidget()->metaObject()->className()
                                                                  : window->metaObject()->className());
    return QStringLiteral("%1 of %2: key \"%3\" (%4) is %5x%6")
        .arg(QString::fromLatin1(window->metaObject()->className()), owner,
             button->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
             QString::number(qobject_cast<const KestromPushButton*>(button) != nullptr
                                 ? static_cast<const KestromPushButton*>(button)->id()
                                 : -1))
        .arg(button->width())
        .arg(button->height());
}

// The keys of a window that are shown, each at least the touch size and inside the window.
void measureKeys(QWidget* window, const QList<KestromPushButton*>& keys, QStringList& problems)
{
    const QSize touch = GuiGeometry::touchSize();
    for (KestromPushButton* key : keys) {
        if (!key->isVisible())
            continue;
        if (key->width() < touch.width() || key->height() < touch.height())
            problems << describe(window, key);
        if (!window->rect().contains(QRect(key->mapTo(window, QPoint(0, 0)), key->size())))
            problems << describe(window, key) + QStringLiteral(", outside its window");
    }
}

// Shows the window as its page does, lets measure() look at it, and checks
// that it kept its size and stays on the screen.
template <typename Measure>
void openAndMeasure(QWidget* screen, const QString& name, QWidget* window, QStringList& problems, Measure measure)
{
    const QSize given = window->size();
    window->move(GuiGeometry::centeredPosition(given.width(), given.height()));
    window->show();
    pumpEvents();
    if (window->size() != given)
        problems << QStringLiteral("%1 grew from %2x%3 to %4x%5 for its keys")
                        .arg(QString::fromLatin1(window->metaObject()->className()))
                        .arg(given.width())
                        .arg(given.height())
                        .arg(window->width())
                        .arg(window->height());
    measure();
    for (const std::string& line : screenProblems(screen, name))
        problems << QString::fromStdString(line);
    window->close();
    pumpEvents();
    window->resize(given);
}

bool applyScheme(int scheme)
{
    QFile sheet(ColourSchemes::sheetPath(scheme));
    if (!sheet.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    pumpEvents();
    return true;
}

}  // namespace

TEST_CASE("every key of every keypad, calculator and button grid is at least the touch size in each scheme")
{
    ConsoleWalk walk;
    const QSize touch = GuiGeometry::touchSize();
    // A finger's pad on the 480x272 panel; the keypads' keys were 32 px high.
    CHECK(touch.height() >= 37);
    CHECK(touch.width() >= 37);
    REQUIRE(ColourSchemes::count() == 6);
    for (int scheme = 0; scheme < ColourSchemes::count(); ++scheme) {
        CAPTURE(scheme);
        REQUIRE(applyScheme(scheme));
        QStringList problems;
        int keypads = 0;
        int calculators = 0;
        int grids = 0;
        int gridPages = 0;
        int shown = 0;
        const auto name = [&](const char* kind) {
            return QStringLiteral("scheme%1_%2_%3").arg(scheme + 1).arg(QLatin1String(kind)).arg(++shown);
        };
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* keypad = qobject_cast<NumericKeypadWidget*>(widget)) {
                ++keypads;
                openAndMeasure(walk.window(), name("keypad"), keypad, problems,
                               [&] { measureKeys(keypad, keypad->findChildren<KestromPushButton*>(), problems); });
            } else if (widget->inherits("CalculatorWidget")) {
                ++calculators;
                // The tools menu gives it its size when it opens it.
                widget->resize(GuiGeometry::popupOffset());
                openAndMeasure(walk.window(), name("calculator"), widget, problems,
                               [&] { measureKeys(widget, widget->findChildren<KestromPushButton*>(), problems); });
            } else if (auto* grid = qobject_cast<ButtonGridWidget*>(widget)) {
                if (grid->pageButtons(1).isEmpty())
                    continue;  // filled by its page when it opens
                ++grids;
                openAndMeasure(walk.window(), name("grid"), grid, problems, [&] {
                    for (int page = 1; page <= grid->pageCount(); ++page) {
                        ++gridPages;
                        REQUIRE(grid->currentPage() == page);
                        const QList<KestromPushButton*> buttons = grid->pageButtons(page);
                        measureKeys(grid, buttons, problems);
                        for (KestromPushButton* button : buttons)
                            if (button->id() == ButtonGridWidget::NextPageId && button->isVisible())
                                tap(button);
                    }
                    CHECK(grid->currentPage() == 1);
                });
            }
        }
        CHECK(keypads >= 20);
        CHECK(calculators == 1);
        CHECK(grids >= 20);
        CHECK(gridPages >= grids);
        CHECK_MESSAGE(problems.isEmpty(), problems.join(QStringLiteral("\n  ")).toStdString());
    }
}
