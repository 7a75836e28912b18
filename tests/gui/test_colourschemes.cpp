// A colour scheme applied over another: the application's sheet is the new
// scheme's, every widget (shown, hidden, in a window of its own) looks as it
// does where the new scheme was the first, and each widget is restyled the
// same number of times however deep it lies.
#include "colourschemes.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"

#include <doctest/doctest.h>

#include <QColor>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

// Reads the scheme's sheet file as Latin-1; the tests expect the application's sheet to equal this
// text after apply.
QString sheetText(int scheme)
{
    QFile file(ColourSchemes::sheetPath(scheme));
    REQUIRE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll());
}

// Every test calls this first: it makes the application, sets design and display type 3, and
// installs the sheet font before any scheme is applied.
void prepare()
{
    guiApplication();
    GuiGeometry::setDesignType(3);
    GuiGeometry::setDisplayType(3);
    ColourSchemes::installSheetFont();
}

// A page of what the sheets style, nested a few boxes deep: plain, bordered,
// highlighted, font-stepped, transparent and disabled buttons (the last with
// a sheet of its own), labels with steps and a sheet of their own, a group
// box and both progress bars. A part stays hidden until `revealed`.
struct StyledPage {
    StyledPage()
    {
        window.setFixedSize(480, 272);
        QWidget* box = &window;
        // Four nested plain widgets, each in a layout of its parent, put the styled widgets five
        // levels below the window, so a scheme change must reach deep children.
        for (int depth = 0; depth < 4; ++depth) {
            auto* inner = new QWidget(box);
            (new QVBoxLayout(box))->addWidget(inner);
            box = inner;
        }
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        // Property and value pairs for the six buttons; the null first entry leaves button 0
        // plain.
        const char* properties[][2] = {
            {nullptr, nullptr},      {"hasBorder", "true"},   {"hasHighlightedBorder", "true"},
            {"fontsize", "large-1"}, {"transparent", "true"}, {"fontsize", "small"}};
        auto* row = new QHBoxLayout;
        column->addLayout(row);
        for (int n = 0; n < 6; ++n) {
            auto* button = new KestromPushButton(n, box);
            button->setText(QStringLiteral("Key %1").arg(n));
            if (properties[n][0] != nullptr)
                button->setProperty(properties[n][0], QString::fromLatin1(properties[n][1]));
            row->addWidget(button);
        }
        auto* disabled = new KestromPushButton(7, box);
        disabled->setText(QStringLiteral("Off"));
        disabled->setEnabled(false);
        row->addWidget(disabled);

        auto* labels = new QHBoxLayout;
        column->addLayout(labels);
        // An empty step leaves the fontsize property unset, for a label at the default size.
        for (const char* step : {"", "verysmall", "medium"}) {
            auto* label = new QLabel(QStringLiteral("Label %1").arg(step), box);
            if (*step != '\0')
                label->setProperty("fontsize", step);
            labels->addWidget(label);
        }
        auto* own = new QLabel(QStringLiteral("Own sheet"), box);
        // A sheet of the label's own, which a change of the application's sheet must keep while
        // still restyling the label.
        own->setStyleSheet(QStringLiteral("text-align: left"));
        labels->addWidget(own);

        hidden = new QGroupBox(QStringLiteral("Group"), box);
        auto* inside = new QVBoxLayout(hidden);
        auto* bar = new QProgressBar(hidden);
        bar->setValue(40);
        inside->addWidget(bar);
        auto* tall = new QProgressBar(hidden);
        tall->setOrientation(Qt::Vertical);
        tall->setValue(60);
        tall->setFixedHeight(60);
        inside->addWidget(tall);
        column->addWidget(hidden);
        // Hidden from the start, so a scheme change can happen while it is not shown; revealed()
        // shows it for comparison.
        hidden->hide();

        // A separate top-level window, not a child of window, covers widgets in a window of their
        // own.
        popup.setFixedSize(200, 100);
        auto* popupColumn = new QVBoxLayout(&popup);
        auto* popupButton = new KestromPushButton(9, &popup);
        popupButton->setText(QStringLiteral("Pop-up"));
        popupButton->setProperty("hasBorder", true);
        popupColumn->addWidget(popupButton);
        popupColumn->addWidget(new QLabel(QStringLiteral("In a window"), &popup));
    }

    // Shown, the hidden part and the pop-up once too, as a page in use is.
    void use()
    {
        // Showing and then hiding once polishes the hidden part and the pop-up under the current
        // scheme, as a page already in use would be.
        window.show();
        hidden->show();
        popup.show();
        pumpEvents();
        hidden->hide();
        popup.hide();
        pumpEvents();
    }

    // The page with its hidden part and the pop-up shown.
    std::pair<QImage, QImage> revealed()
    {
        window.show();
        hidden->show();
        popup.show();
        pumpEvents();
        // Both windows are grabbed after events run, so the images show the sheets as painted.
        return {window.grab().toImage(), popup.grab().toImage()};
    }

    QWidget window;
    QWidget popup;
    QGroupBox* hidden;
};

// Counts the style changes each widget gets.
struct StyleChanges : QObject {
    // Installed on the application, the filter sees events for every object; returning false never
    // consumes one.
    StyleChanges() { qApp->installEventFilter(this); }
    ~StyleChanges() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only StyleChange events of widgets count, keyed by object pointer.
        if (event->type() == QEvent::StyleChange && watched->isWidgetType())
            ++count[watched];
        return false;
    }
    std::map<QObject*, int> count;
};

}  // namespace

TEST_CASE("a scheme applied over another styles every widget as where it was the first")
{
    prepare();
    // For each target scheme, a page built under it alone is the reference. A page built and used
    // under every other scheme is then switched to the target, and both grabs must match pixel for
    // pixel.
    for (int to = 0; to < ColourSchemes::count(); ++to) {
        // Clears any leftover sheet so the reference page is styled by the target scheme only.
        qApp->setStyleSheet(QString());
        REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(to)));
        CHECK(qApp->styleSheet() == sheetText(to));
        StyledPage first;
        const auto expected = first.revealed();
        for (int from = 0; from < ColourSchemes::count(); ++from) {
            if (from == to)
                continue;
            CAPTURE(from);
            CAPTURE(to);
            REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(from)));
            StyledPage page;
            page.use();
            REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(to)));
            CHECK(qApp->styleSheet() == sheetText(to));
            const auto shown = page.revealed();
            CHECK(shown.first == expected.first);
            CHECK(shown.second == expected.second);
        }
    }
    qApp->setStyleSheet(QString());
}

TEST_CASE("a scheme change restyles a widget deep in the tree no more often than one at the top")
{
    prepare();
    REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(0)));
    QWidget top;
    QWidget* deepest = &top;
    // Twelve nested widgets under top; the button sits thirteen levels down.
    for (int depth = 0; depth < 12; ++depth)
        deepest = new QWidget(deepest);
    auto* button = new KestromPushButton(1, deepest);
    button->setText(QStringLiteral("Deep"));
    top.show();
    pumpEvents();
    StyleChanges changes;
    REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(1)));
    // The top must be restyled at least once, and the deepest widget and the button exactly as
    // often, neither more nor less.
    CHECK(changes.count[&top] > 0);
    CHECK(changes.count[button] == changes.count[&top]);
    CHECK(changes.count[deepest] == changes.count[&top]);
    qApp->setStyleSheet(QString());
}

TEST_CASE("a sheet that does not open leaves the application's as it is")
{
    prepare();
    REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(2)));
    StyledPage page;
    page.use();
    const auto before = page.revealed();
    // A path that does not open makes apply return false; the installed sheet text and both grabs
    // must stay as they were.
    CHECK_FALSE(ColourSchemes::apply(QStringLiteral(":/stylesheets/none.qss")));
    CHECK(qApp->styleSheet() == sheetText(2));
    const auto after = page.revealed();
    CHECK(after.first == before.first);
    CHECK(after.second == before.second);
    qApp->setStyleSheet(QString());
}

// check, once under each scheme's sheet; the application is left without one.
template <class Check>
void inEachScheme(Check check)
{
    prepare();
    for (int scheme = 0; scheme < ColourSchemes::count(); ++scheme) {
        CAPTURE(scheme);
        REQUIRE(ColourSchemes::apply(ColourSchemes::sheetPath(scheme)));
        check();
    }
    // Cleared after the loop so later tests start without an application sheet.
    qApp->setStyleSheet(QString());
}

TEST_CASE("a disabled button's face is light grey in every scheme, a transparent one's the page's")
{
    inEachScheme([] {
        QWidget page;
        page.resize(480, 272);
        // WA_StyledBackground lets the sheet paint the plain page, sampled at (20, 20) to compare
        // with the transparent button.
        page.setAttribute(Qt::WA_StyledBackground);
        auto* plain = new KestromPushButton(1, &page);
        plain->setGeometry(100, 100, 100, 50);
        auto* transparent = new KestromPushButton(2, &page);
        transparent->setProperty("transparent", true);
        transparent->setGeometry(300, 100, 100, 50);
        page.show();
        // A sheet of the button's own outlives a disabled spell.
        plain->setStyleSheet(QStringLiteral("text-align: left"));
        // Each face point is 6 pixels in from its button's left edge (100 + 6, 300 + 6) at
        // mid-height (100 + 50 / 2 = 125).
        const QPoint plainFace(106, 125), transparentFace(306, 125), pageBackground(20, 20);
        const QRgb enabledFace = page.grab().toImage().pixel(plainFace);

        plain->setEnabled(false);
        transparent->setEnabled(false);
        QImage image = page.grab().toImage();
        // Disabled, the plain button's face must be grey 0xb5 in every scheme.
        CHECK(QColor(image.pixel(plainFace)) == QColor(0xb5, 0xb5, 0xb5));
        CHECK(image.pixel(transparentFace) == image.pixel(pageBackground));

        plain->setEnabled(true);
        // Re-enabled, the face returns to the pixel sampled before, and the button's own sheet is
        // still set.
        CHECK(page.grab().toImage().pixel(plainFace) == enabledFace);
        CHECK(plain->styleSheet() == QStringLiteral("text-align: left"));
    });
}

TEST_CASE("a button aligned left looks as one with a sheet of its own that aligns it, in every scheme")
{
    inEachScheme([] {
        QImage looks[2];
        // Way 0 aligns with a sheet of the button's own, way 1 with alignLeft(); the two grabs
        // must be identical.
        for (int way = 0; way < 2; ++way) {
            QWidget page;
            page.resize(480, 272);
            auto* button = new KestromPushButton(1, &page);
            button->setProperty("transparent", true);
            button->setText(QStringLiteral("Left"));
            // A 40 x 40 icon beside the text, so the icon's placement is compared too.
            button->setSvgIcon(":/images/home.svg", QSize(40, 40));
            if (way == 0)
                button->setStyleSheet(QStringLiteral("text-align: left"));
            else
                button->alignLeft();
            button->setGeometry(10, 10, 300, 50);
            page.show();
            looks[way] = page.grab().toImage();
        }
        CHECK(looks[0] == looks[1]);
    });
}
