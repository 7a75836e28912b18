// The screen-test support itself: the screenshot check finds what it is meant
// to find, the touch helpers reach the kit's pop-ups, and the fixture records
// what a page gives out.
#include "buttongridwidget.h"
#include "cpopupquery.h"
#include "debugout.h"
#include "eventids.h"
#include "eventqueue.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "processevent.h"
#include "screen_check.h"
#include "screen_contrast.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "test_wait.h"
#include "toolsviewbuttonbar.h"

#include <doctest/doctest.h>

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>

#include <functional>

namespace {

bool anyLineHas(const std::vector<std::string>& lines, const std::string& a, const std::string& b = std::string())
{
    // True when one single line holds both substrings. b defaults to empty, and find("") always
    // succeeds, so a one-argument call matches on a alone.
    for (const std::string& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos)
            return true;
    return false;
}

QLabel* addLabel(QWidget* page, const char* name, const QString& text, QRect geometry)
{
    // The page owns the label and deletes it with itself; show() is needed because Qt keeps a
    // child created after its parent was shown hidden.
    auto* label = new QLabel(text, page);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->show();
    return label;
}

KestromPushButton* addButton(QWidget* page, const char* name, const QString& text, QRect geometry)
{
    // Same ownership and show() rule as addLabel, for the kit's push button.
    auto* button = new KestromPushButton(page);
    button->setObjectName(name);
    button->setText(text);
    button->setGeometry(geometry);
    button->show();
    return button;
}

}  // namespace

TEST_CASE("screenshot check: a clean page passes and its picture is written at 480 x 272")
{
    ScreenFixture f;
    addLabel(f.page(), "title", "Settings", QRect(10, 10, 200, 30));
    // Empty text with an SVG icon, so the button passes on its picture alone.
    KestromPushButton* home = addButton(f.page(), "homeButton", QString(), QRect(400, 200, 70, 60));
    home->setSvgIcon(":/images/home.svg", QSize(40, 40));
    addButton(f.page(), "okButton", "OK", QRect(10, 200, 130, 50));
    CHECK_SCREEN(f.screen(), "clean_page");
    // The check writes its picture to screenshotPath(name); reading it back confirms the full 480
    // x 272 screen was captured.
    const QImage picture(screencheck::screenshotPath("clean_page"));
    CHECK(picture.size() == QSize(480, 272));
}

TEST_CASE("screenshot check: each fault is reported with the widget's name and text")
{
    ScreenFixture f;
    // Doctest runs the case once per subcase, so each fault below is built on a fresh fixture and
    // only that fault is on the page.
    SUBCASE("a button text wider than its button")
    {
        // "Application Rate" cannot fit in 60 px, so the report names the button and the text's
        // needed width.
        addButton(f.page(), "narrowButton", "Application Rate", QRect(10, 10, 60, 50));
        const auto problems = screenProblems(f.screen(), "fault_wide_text");
        CHECK(anyLineHas(problems, "narrowButton", "\"Application Rate\" needs"));
    }
    SUBCASE("a button with a null icon and no text")
    {
        KestromPushButton* button = addButton(f.page(), "iconButton", QString(), QRect(10, 10, 60, 50));
        // A QIcon made from a null pixmap counts as no picture, so together with empty text the
        // button shows nothing.
        button->setIcon(QIcon(QPixmap()));
        const auto problems = screenProblems(f.screen(), "fault_null_icon");
        CHECK(anyLineHas(problems, "iconButton", "neither a text nor a picture"));
    }
    SUBCASE("a label with a null pixmap")
    {
        QLabel* label = addLabel(f.page(), "pictureLabel", QString(), QRect(10, 10, 60, 50));
        label->setPixmap(QPixmap());
        const auto problems = screenProblems(f.screen(), "fault_null_pixmap");
        CHECK(anyLineHas(problems, "pictureLabel", "null picture"));
    }
    SUBCASE("two texts on top of each other")
    {
        addLabel(f.page(), "first", "Pressure", QRect(10, 10, 120, 30));
        // The second label starts 10 px right of the first on the same row, so their 120-px boxes
        // overlap by 110 px.
        addLabel(f.page(), "second", "Speed", QRect(20, 10, 120, 30));
        const auto problems = screenProblems(f.screen(), "fault_overlap");
        CHECK(anyLineHas(problems, "texts overlap: 'first in testPage' \"Pressure\"", "'second"));
    }
    SUBCASE("a text cut off by its parent")
    {
        auto* holder = new QWidget(f.page());
        holder->setObjectName("holder");
        holder->setGeometry(0, 0, 100, 40);
        holder->show();
        // The label spans x 80 to 140 inside a holder 100 px wide, so its right 40 px are clipped
        // by the parent.
        addLabel(holder, "cutLabel", "Flow", QRect(80, 0, 60, 40));
        const auto problems = screenProblems(f.screen(), "fault_cut");
        CHECK(anyLineHas(problems, "cutLabel", "cut off"));
    }
}

TEST_CASE("screenshot check: an empty button passes only as a borderless touch area over an earlier picture")
{
    // buttonFirst chooses creation order: a later sibling is drawn above an earlier one, so a
    // button made first lies under the picture.
    struct Case {
        const char* what;
        bool transparent;
        bool buttonFirst;
        QRect button;
        bool reported;
    };
    // The picture covers x 10 to 129, y 10 to 109. Only the first two buttons lie fully inside it,
    // are borderless and come after it; the last one runs to x 199, past the picture's right edge.
    const Case cases[] = {
        {"over the picture", true, false, QRect(20, 20, 100, 80), false},
        {"on the picture's own rectangle", true, false, QRect(10, 10, 120, 100), false},
        {"with a border", false, false, QRect(20, 20, 100, 80), true},
        {"under the picture", true, true, QRect(20, 20, 100, 80), true},
        {"partly beside the picture", true, false, QRect(100, 20, 100, 80), true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        ScreenFixture f;
        KestromPushButton* button = nullptr;
        if (c.buttonFirst)
            button = addButton(f.page(), "touchArea", QString(), c.button);
        QLabel* picture = addLabel(f.page(), "picture", QString(), QRect(10, 10, 120, 100));
        // A non-null pixmap of the label's size, so the label counts as holding a picture.
        picture->setPixmap(QPixmap(120, 100));
        if (!c.buttonFirst)
            button = addButton(f.page(), "touchArea", QString(), c.button);
        // Set after creation in every case; only the row with a border sets it false, and that row
        // alone differs from the first in being reported.
        button->setProperty("transparent", c.transparent);
        const auto problems = screenProblems(f.screen(), "touch_area");
        CHECK(anyLineHas(problems, "touchArea", "neither a text nor a picture") == c.reported);
    }
}

TEST_CASE("screenshot check: a window may run past the screen with its margin band, not with its contents")
{
    struct Case {
        QPoint at;
        QRect button;
        bool reported;
    };
    // The window is 320 x 181 on a 480 x 272 screen. At x 161 its right edge is 481, one pixel
    // past, which is the 1-px margin band; at 160 it ends at 480; at 162 it ends at 482, so
    // contents cross. At y 100 it ends at 281, past 272. The button at x 250 and 100 wide runs to
    // 350, past the window's own 320.
    const Case cases[] = {
        {{161, 45}, QRect(10, 10, 100, 60), false}, {{160, 45}, QRect(10, 10, 100, 60), false},
        {{161, 45}, QRect(250, 10, 100, 60), true}, {{162, 45}, QRect(10, 10, 100, 60), true},
        {{161, 100}, QRect(10, 10, 100, 60), true}, {{200, 150}, QRect(10, 10, 100, 60), true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.at.x());
        CAPTURE(c.at.y());
        CAPTURE(c.button.x());
        ScreenFixture f;
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setObjectName("barWindow");
        window.resize(320, 181);
        // A bar's border band, as the tool bar of the working screen has.
        window.setContentsMargins(1, 1, 1, 1);
        addButton(&window, "barButton", "OK", c.button);
        // The window is top-level, so its position is global; mapping from the screen widget
        // places it relative to the screen's corner.
        window.move(f.screen()->mapToGlobal(c.at));
        window.show();
        pumpEvents();
        const auto problems = screenProblems(f.screen(), "window_edge");
        CHECK(anyLineHas(problems, "barWindow", "reaches outside") == c.reported);
    }
}

TEST_CASE("screenshot check: a line whose box is taller than the room fits only when its glyphs do")
{
    ScreenFixture f;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    const QFontMetrics metrics(font);
    // Digits stand well inside their line box; "gy" reaches down to its bottom.
    const int digits = metrics.tightBoundingRect("90").height();
    // Guarantees the line box is taller than the digits by more than 6 px, so a height of
    // metrics.height() - 4 still holds the digits and the cases stay distinct.
    REQUIRE(metrics.height() > digits + 6);
    const struct {
        const char* text;
        int height;
        bool fits;
    } cases[] = {
        {"90", metrics.height() - 4, true},
        {"90", digits - 2, false},
        {"gy", metrics.height() - 4, false},
        {"gy", metrics.height(), true},
    };
    // A distinct name per case keeps a match on the name from finding another case's label.
    int n = 0;
    for (const auto& c : cases) {
        CAPTURE(c.text);
        CAPTURE(c.height);
        const std::string name = "tallLabel" + std::to_string(n++);
        QLabel* label = addLabel(f.page(), name.c_str(), QString::fromLatin1(c.text), QRect(10, 10, 200, c.height));
        label->setFont(font);
        // The style sheet repeats the font so it cannot override setFont with another size; no
        // border or padding leaves the label's whole height for the line.
        label->setStyleSheet(
            QStringLiteral("font-size: 40px; font-family: \"DejaVu Sans\"; border: none; padding: 0px;"));
        label->setAlignment(Qt::AlignCenter);
        const auto problems = screenProblems(f.screen(), "tall_line");
        CHECK(anyLineHas(problems, name, "needs") == !c.fits);
        // Every case's label sits at the same place, so the old one is removed before the next is
        // added; otherwise the two would also be reported as overlapping.
        delete label;
    }
}

namespace {

// A disc of fill with an anti-aliased edge, optionally ringed by outline, on
// a transparent square: a picture as the SVGs render.
QPixmap discPicture(const QColor& fill, const QColor& outline = QColor(), int size = 40)
{
    // The disc is inset 4.3 px: with size 40 it spans 4.3 to 35.7, and a 3-px pen reaches 1.5 px
    // out to 2.8 and 37.2, still inside the square. The fractional inset gives the edge blended
    // pixels.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The default QColor is invalid, which means no outline is drawn.
    painter.setPen(outline.isValid() ? QPen(outline, 3.0) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(4.3, 4.3, size - 8.6, size - 8.6));
    return pixmap;
}

QString sheet(const char* background, const char* colour = "black")
{
    return QStringLiteral("background-color: %1; color: %2;").arg(background, colour);
}

// A black disc in a 40 x 40 label at (10, 10) on the page, and a window of
// colour over the label from its column shown on.
void discUnderWindow(QWidget* page, const char* colour, int shown)
{
    QLabel* label = addLabel(page, "underWindow", QString(), QRect(10, 10, 40, 40));
    label->setPixmap(discPicture(Qt::black));
    // Qt::Window makes it a separate top-level window drawn over the page, though the page still
    // owns and deletes it.
    auto* over = new QWidget(page, Qt::Window | Qt::FramelessWindowHint);
    over->setStyleSheet(sheet(colour));
    // The window starts at the label's column shown and 5 px above, and is 60 x 50. With 24 it
    // covers label columns 24 to 39 at full height; with 6 it covers 6 to 39, leaving of the disc
    // (4.3 to 35.7) only its left edge.
    over->setGeometry(QRect(label->mapToGlobal(QPoint(shown, -5)), QSize(60, 50)));
    over->show();
    pumpEvents();
}

}  // namespace

TEST_CASE("contrast measure: a picture or text that does not stand out 3:1 from what is behind it is reported")
{
    struct Case {
        const char* what;
        std::function<void(QWidget*)> build;
        const char* reported;  // the line's start, or nullptr when the page passes
    };
    const QColor green(0x2e, 0x8b, 0x3e);
    // Each case is built on a page whose sheet was set to white just before; a case that sets the
    // page's own sheet replaces that.
    const Case cases[] = {
        {"a green picture on a green button face",
         [&](QWidget* page) {
             KestromPushButton* button = addButton(page, "arrowButton", QString(), QRect(10, 10, 80, 60));
             button->setIcon(QIcon(discPicture(green)));
             button->setIconSize(QSize(40, 40));
             button->setStyleSheet("QPushButton { background-color: rgb(17, 97, 33); border: none; }");
         },
         "picture of 'arrowButton in testPage' stands out 1.7"},
        {"the same picture on a white button face",
         [&](QWidget* page) {
             KestromPushButton* button = addButton(page, "arrowButton", QString(), QRect(10, 10, 80, 60));
             button->setIcon(QIcon(discPicture(green)));
             button->setIconSize(QSize(40, 40));
             button->setStyleSheet("QPushButton { background-color: white; border: none; }");
         },
         nullptr},
        {"the green picture on green with a white outline: its edge stands out, its inside need not",
         [&](QWidget* page) {
             QLabel* label = addLabel(page, "outlined", QString(), QRect(10, 10, 60, 60));
             label->setPixmap(discPicture(green, Qt::white));
             label->setStyleSheet(sheet("rgb(17, 97, 33)"));
         },
         nullptr},
        {"a green picture ringed in black and then white stands out on white and on black",
         [&](QWidget* page) {
             // A 44-px white disc with the 40-px green disc and black pen drawn 2 px in, so both
             // are centred: green, then a black ring, then white.
             QPixmap ringed = discPicture(Qt::white, QColor(), 44);
             QPainter painter(&ringed);
             painter.drawPixmap(2, 2, discPicture(green, Qt::black));
             painter.end();
             QLabel* onWhite = addLabel(page, "onWhite", QString(), QRect(10, 10, 60, 60));
             onWhite->setPixmap(ringed);
             QLabel* onBlack = addLabel(page, "onBlack", QString(), QRect(100, 10, 60, 60));
             onBlack->setPixmap(ringed);
             onBlack->setStyleSheet(sheet("black"));
         },
         nullptr},
        {"a small black disc on white, its edge anti-aliased: the blend of the edge is no fault",
         [&](QWidget* page) {
             QLabel* label = addLabel(page, "small", QString(), QRect(10, 10, 30, 30));
             // At size 12 the disc spans 4.3 to 7.7, only 3.4 px across, so nearly all its pixels
             // are blended edge.
             label->setPixmap(discPicture(Qt::black, QColor(), 12));
             label->setStyleSheet(sheet("white"));
         },
         nullptr},
        {"a picture filling its label, in the page's own colour",
         [&](QWidget* page) {
             page->setStyleSheet(sheet("rgb(59, 57, 60)"));
             QPixmap full(40, 40);
             full.fill(QColor(0x2b, 0x3a, 0x42));
             QLabel* label = addLabel(page, "full", QString(), QRect(10, 10, 40, 40));
             // The pixmap fills the 40 x 40 label, so no label background shows around it; what
             // lies behind it is the page's own colour.
             label->setPixmap(full);
         },
         "picture of 'full in testPage' stands out 1.0"},
        {"a light picture on a light page is not helped by the black text over it",
         [&](QWidget* page) {
             page->setStyleSheet(sheet("white"));
             QLabel* picture = addLabel(page, "lightPicture", QString(), QRect(10, 10, 70, 70));
             picture->setPixmap(discPicture(QColor(224, 224, 224), QColor(), 70));
             // The text label is made later over the same rectangle, so it is drawn above the
             // picture.
             QLabel* text = addLabel(page, "overPicture", "88", QRect(10, 10, 70, 70));
             text->setAlignment(Qt::AlignCenter);
             // A "none" background lets the picture show through behind the digits.
             text->setStyleSheet("background-color: none; color: black; font-size: 48px; font-weight: bold;");
         },
         "picture of 'lightPicture in testPage' stands out 1.3"},
        {"a grey text on a light grey disabled button",
         [&](QWidget* page) {
             KestromPushButton* button = addButton(page, "disabledValue", "80%", QRect(10, 10, 120, 50));
             button->setStyleSheet("QPushButton { background-color: #b5b5b5; color: rgb(170, 170, 170); }");
         },
         "text of 'disabledValue in testPage' \"80%\" stands out 1.1"},
        {"a dark text on the same button",
         [&](QWidget* page) {
             KestromPushButton* button = addButton(page, "disabledValue", "80%", QRect(10, 10, 120, 50));
             button->setStyleSheet("QPushButton { background-color: #b5b5b5; color: rgb(60, 60, 60); }");
         },
         nullptr},
        {"a white text over a white picture on a dark page: what is behind the text is the picture",
         [&](QWidget* page) {
             page->setStyleSheet(sheet("black", "white"));
             QLabel* picture = addLabel(page, "whitePicture", QString(), QRect(10, 10, 200, 60));
             QPixmap white(200, 60);
             white.fill(Qt::white);
             picture->setPixmap(white);
             // The text box, x 20 to 200 and y 20 to 60, lies wholly inside the white picture.
             QLabel* text = addLabel(page, "rate", "12.5 l/ha", QRect(20, 20, 180, 40));
             text->setStyleSheet("background-color: none; color: white;");
         },
         "text of 'rate in testPage' \"12.5 l/ha\" stands out 1.0"},
        {"a black disc on white, a black window over a part of it: the window is not behind the disc",
         [](QWidget* page) { discUnderWindow(page, "black", 24); }, nullptr},
        {"a black disc on black, a white window over a part of it: what shows of it does not stand out",
         [](QWidget* page) {
             page->setStyleSheet(sheet("black", "white"));
             discUnderWindow(page, "white", 24);
         },
         "picture of 'underWindow in testPage' stands out 1.0"},
        {"the same disc with all but its edge under the window: not measured",
         [](QWidget* page) {
             page->setStyleSheet(sheet("black", "white"));
             discUnderWindow(page, "white", 6);
         },
         nullptr},
        {"a white text over a dark picture on a white page",
         [&](QWidget* page) {
             // Page and text are both white; the case passes only because the text sits on the
             // dark picture.
             page->setStyleSheet(sheet("white", "white"));
             QLabel* picture = addLabel(page, "darkPicture", QString(), QRect(10, 10, 200, 60));
             QPixmap dark(200, 60);
             dark.fill(QColor(30, 30, 90));
             picture->setPixmap(dark);
             QLabel* text = addLabel(page, "rate", "12.5 l/ha", QRect(20, 20, 180, 40));
             text->setStyleSheet("background-color: none; color: white;");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        ScreenFixture f;
        f.page()->setStyleSheet(sheet("white"));
        c.build(f.page());
        const auto problems = contrastProblems(f.screen(), "contrast_case");
        // INFO attaches every reported line to whichever check below fails.
        INFO(joinProblems(problems));
        if (c.reported == nullptr)
            CHECK(problems.empty());
        else {
            // Exactly one line, so a case that flags extra items fails even when the expected line
            // is present.
            CHECK(problems.size() == 1);
            CHECK(anyLineHas(problems, c.reported));
        }
    }
}

TEST_CASE("contrast measure: every item is put back as it was")
{
    ScreenFixture f;
    KestromPushButton* button = addButton(f.page(), "iconButton", "Home", QRect(10, 10, 140, 60));
    button->setIcon(QIcon(discPicture(Qt::black)));
    button->setIconSize(QSize(40, 40));
    // A known non-empty sheet, so the measure is seen to leave the button's own sheet exactly as
    // it was.
    button->setStyleSheet("text-align: left");
    QLabel* label = addLabel(f.page(), "pictureLabel", QString(), QRect(200, 10, 60, 60));
    label->setPixmap(discPicture(Qt::black));
    // Taken before measuring: the composed screen must match it afterwards, pixel for pixel.
    const QImage before = screencheck::composite(f.screen(), {});
    CHECK(contrastProblems(f.screen(), "contrast_restored").empty());
    CHECK(button->styleSheet() == "text-align: left");
    CHECK(screencheck::composite(f.screen(), {}) == before);
}

TEST_CASE("touch helpers: keypad keys, grid options on later pages, button bar and pop-up")
{
    ScreenFixture f;
    SUBCASE("keypad: typed digits are committed by accept, nothing by cancel")
    {
        NumericKeypadWidget keypad("Rate", nullptr);
        keypad.setRange(0, 500, 1, "l/ha");
        QSignalSpy committed(&keypad, &NumericKeypadWidget::commitValue);
        keypad.show();
        pumpEvents();
        REQUIRE(shownKeypad() == &keypad);
        // The helper taps keys, so the entry shows what the keys produced, not a text set
        // directly.
        keypadType(&keypad, "12.5");
        CHECK(keypad.entry()->text() == "12.5");
        keypadAccept(&keypad);
        REQUIRE(committed.count() == 1);
        CHECK(committed.at(0).at(0).toDouble() == 12.5);
        // After accept the keypad is no longer found as shown.
        CHECK(shownKeypad() == nullptr);

        keypad.show();
        pumpEvents();
        keypadType(&keypad, "7");
        keypadCancel(&keypad);
        // Still one from the accept: cancel commits nothing.
        CHECK(committed.count() == 1);
        CHECK_FALSE(keypad.isVisible());
    }
    SUBCASE("grid: an option on the last page is reached through the arrows")
    {
        ButtonGridWidget grid;
        for (int id = 1; id <= 10; ++id) {
            auto* option = new KestromPushButton(id, nullptr);
            option->setText(QString::number(id));
            grid.addButton(option);
        }
        // Ten options are laid out across pages; the check below needs more than one page.
        grid.layoutPage();
        QSignalSpy chosen(&grid, &ButtonGridWidget::commitSelection);
        grid.show();
        pumpEvents();
        REQUIRE(shownButtonGrid() == &grid);
        int page = 0;
        // The page out-argument gets the page option 10 lies on; it equals pageCount, so it is the
        // last page.
        CHECK(gridOption(&grid, 10, &page) != nullptr);
        CHECK(page == grid.pageCount());
        CHECK(page > 1);
        chooseGridOption(&grid, 10);
        REQUIRE(chosen.count() == 1);
        CHECK(chosen.at(0).at(0).toInt() == 10);
    }
    SUBCASE("button bar: back, next and home report their ids")
    {
        auto* bar = new ToolsViewWidgets::ToolsViewButtonBar(f.page());
        bar->setGeometry(420, 0, 60, 272);
        bar->setButtonsVisible(true, true, true);
        bar->show();
        pumpEvents();
        QSignalSpy touched(bar, &ToolsViewWidgets::ToolsViewButtonBar::buttonTouched);
        tapButtonBar(f.page(), ToolsViewWidgets::ToolsViewButtonBar::Back);
        tapButtonBar(f.page(), ToolsViewWidgets::ToolsViewButtonBar::Next);
        tapButtonBar(f.page(), ToolsViewWidgets::ToolsViewButtonBar::Home);
        REQUIRE(touched.count() == 3);
        // Ids come back in tap order: Back 0, Next 1, Home 2.
        CHECK(touched.at(0).at(0).toInt() == 0);
        CHECK(touched.at(1).at(0).toInt() == 1);
        CHECK(touched.at(2).at(0).toInt() == 2);
    }
    SUBCASE("pop-up: the shown query, its texts and its buttons")
    {
        CPopupQuery* query = CPopupQuery::askYesNo("Clear all counters?", 1, 0);
        QSignalSpy response(query, &CPopupQuery::ResponseReceived);
        pumpEvents();
        REQUIRE(currentPopup() == query);
        const QStringList texts = popupTexts(currentPopup());
        CHECK(texts.contains("Clear all counters?"));
        CHECK(texts.contains("Yes"));
        // Taken while the pop-up is shown, so the pop-up is part of the picture checked.
        CHECK_SCREEN(f.screen(), "popup_query");
        tapPopupButton(currentPopup(), "No");
        pumpEvents();
        REQUIRE(response.count() == 1);
        // Tapping "No" gives 0 as the response's second argument.
        CHECK(response.at(0).at(1).toInt() == 0);
    }
}

TEST_CASE("the fixture records posted events, dispatcher calls, debug text and the buzzer")
{
    ScreenFixture f;
    eventPost(2, EV_SET_BOOST, 100);
    eventPost(2, EV_TARGET_RATE_CHANGED, 2500);
    // Posted events are recorded in posting order as id and value pairs; the first argument of
    // eventPost is not part of the record.
    CHECK(takePostedEvents() == std::vector<PostedEvent>{{EV_SET_BOOST, 100}, {EV_TARGET_RATE_CHANGED, 2500}});
    processEvent(EV_SET_BOOST, 120);
    CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SET_BOOST, 120}});
    // The dispatcher call both is recorded and sets the boost percent in the store to 120.
    CHECK(datastoreGetUint16(DS_BOOST_PERCENT) == 120);
    debugPrintf(0, "TDR Target rate = %u\r\n", 25u);
    // Formatted printf-style: "%u" with 25u gives "25", and the line ending is kept as written.
    CHECK(takeDebugText() == "TDR Target rate = 25\r\n");
    beepStart(BEEP_TYPE_CLICK, 1);
    // The buzzer is polled until it shows a level, for up to 2000, rather than read at once.
    CHECK(waitFor([] { return buzzerLevelCount() > 0; }, 2000));
    CHECK(takeBuzzerStarts() == 1);
}

TEST_CASE("each fixture starts with a fresh store in its unit system")
{
    {
        // The inner fixture is destroyed at its closing brace, so the value set here must be gone
        // in the next fixture.
        ScreenFixture f(UNIT_SYSTEM_US);
        f.setItem(DS_TOP_INFO_LEFT, 3);
        CHECK(unitGetSystem() == UNIT_SYSTEM_US);
        CHECK(GuiGeometry::screenWidth() == 480);
        // In the US unit system the locale groups thousands with a comma: 1234.5 prints as
        // "1,234.5".
        CHECK(QLocale().toString(1234.5, 'f', 1) == "1,234.5");
    }
    ScreenFixture f;
    // The 3 written in the first fixture is not seen here: the store is fresh.
    CHECK(datastoreGetUint16(DS_TOP_INFO_LEFT) == 0);
    CHECK(unitGetSystem() == UNIT_SYSTEM_METRIC);
    CHECK(takePostedEvents().empty());
}
