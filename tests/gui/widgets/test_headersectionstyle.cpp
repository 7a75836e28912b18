// The header style hands every header section of the same colours one palette
// (one identity, under which the base style keeps its picture of the
// section), and a section of other colours a palette of its own; everything
// else reaches the base style untouched.
#include "gui_test.h"
#include "headersectionstyle.h"

#include <doctest/doctest.h>

#include <QCommonStyle>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOption>
#include <QTableView>

#include <utility>
#include <vector>

namespace {

// A base style that notes the palette identity of what it is asked to draw.
class PaletteProbe : public QCommonStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter*, const QWidget*) const override
    {
        drawn.emplace_back(element, option->palette.cacheKey());
    }
    mutable std::vector<std::pair<ControlElement, qint64>> drawn;
};

// A palette of its own (its own identity) in the given button colour.
QPalette paletteIn(QColor button)
{
    QPalette palette;
    palette.setColor(QPalette::Button, button);
    return palette;
}

}  // namespace

TEST_CASE("header sections of equal colours are drawn under one palette, other colours under another")
{
    WithGuiApplication app;
    auto* probe = new PaletteProbe;
    HeaderSectionStyle style(probe);
    QPixmap target(40, 20);
    QPainter painter(&target);

    QStyleOptionHeader first;
    first.palette = paletteIn(Qt::gray);
    QStyleOptionHeader second;
    second.palette = paletteIn(Qt::gray);
    QStyleOptionHeader other;
    other.palette = paletteIn(Qt::darkGreen);
    REQUIRE(first.palette.cacheKey() != second.palette.cacheKey());

    for (const QStyleOptionHeader* section : {&first, &second, &other})
        style.drawControl(QStyle::CE_HeaderSection, section, &painter, nullptr);
    style.drawControl(QStyle::CE_HeaderLabel, &first, &painter, nullptr);

    REQUIRE(probe->drawn.size() == 4);
    CHECK(probe->drawn[0].second == probe->drawn[1].second);
    CHECK(probe->drawn[2].second != probe->drawn[1].second);
    CHECK(probe->drawn[3] == std::make_pair(QStyle::CE_HeaderLabel, first.palette.cacheKey()));
}

TEST_CASE("an installed header style belongs to its header")
{
    WithGuiApplication app;
    auto* table = new QTableView;
    HeaderSectionStyle::install(table->horizontalHeader());
    auto* style = table->horizontalHeader()->findChild<HeaderSectionStyle*>();
    REQUIRE(style != nullptr);
    CHECK(table->horizontalHeader()->style() == style);
    QPointer<HeaderSectionStyle> owned = style;
    delete table;
    CHECK(owned.isNull());
}
