// A window shown through PolishOnShow styles what shows with it at once; a page
// its stack hides, and a window of its own, take the style sheet when they
// first show, under the sheet that holds then, laid out with the styled fonts
// before anything is painted: from then on each widget is what a plain show
// would have made of it.
#include "gui_test.h"
#include "pagestack.h"
#include "polishonshow.h"

#include <doctest/doctest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace {

const char* const kSheet = "QLabel { font-size: 31px; color: rgb(10, 200, 30); }"
                           "QPushButton { font-size: 23px; padding: 9px; }";
const char* const kOtherSheet = "QLabel { font-size: 17px; color: rgb(200, 10, 30); }"
                                "QPushButton { font-size: 13px; padding: 2px; }";

// A window of the console's shape: a label and a button always shown, a page
// stack whose second page holds a stack of its own, and a keypad-like window.
struct Screen {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    PageStack* pages = nullptr;
    PageStack* inner = nullptr;
    QWidget* keypad = nullptr;

    Screen()
    {
        window->resize(480, 272);
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(labelled("m_title"));
        column->addWidget(new QPushButton(QStringLiteral("Home")));
        pages = new PageStack;
        pages->addWidget(page("m_first"));
        QWidget* second = page("m_second");
        inner = new PageStack;
        inner->addWidget(page("m_innerFirst"));
        inner->addWidget(page("m_innerSecond"));
        second->layout()->addWidget(inner);
        pages->addWidget(second);
        column->addWidget(pages);
        keypad = new QWidget(window.get(), Qt::Window | Qt::FramelessWindowHint);
        keypad->setObjectName(QStringLiteral("m_keypad"));
        auto* keys = new QVBoxLayout(keypad);
        keys->addWidget(labelled("m_entry"));
        keys->addWidget(new QPushButton(QStringLiteral("7")));
    }

    static QLabel* labelled(const char* name)
    {
        auto* label = new QLabel(QString::fromLatin1(name));
        label->setObjectName(QString::fromLatin1(name));
        return label;
    }

    static QWidget* page(const char* name)
    {
        auto* widget = new QWidget;
        widget->setObjectName(QString::fromLatin1(name));
        auto* rows = new QVBoxLayout(widget);
        rows->addWidget(labelled((std::string(name) + "Label").c_str()));
        rows->addWidget(new QPushButton(QString::fromLatin1(name)));
        return widget;
    }

    QLabel* label(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name)); }

    // Every widget's font, text colour and place, a line each, in a fixed order.
    std::string looks() const
    {
        std::string all;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            const QRect place = widget->geometry();
            all += QStringLiteral("%1 %2 %3px %4 %5,%6 %7x%8\n")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                       .arg(widget->font().pixelSize())
                       .arg(widget->palette().color(QPalette::WindowText).name())
                       .arg(place.x())
                       .arg(place.y())
                       .arg(place.width())
                       .arg(place.height())
                       .toStdString();
        }
        return all;
    }
};

struct Sheet {
    explicit Sheet(const char* text) { guiApplication().setStyleSheet(QString::fromLatin1(text)); }
    ~Sheet() { qApp->setStyleSheet(QString()); }
};

}  // namespace

TEST_CASE("shown through PolishOnShow, a window styles what it shows; hidden pages and windows wait for their show")
{
    Sheet sheet(kSheet);
    Screen screen;
    PolishOnShow::show(screen.window.get());

    CHECK(screen.label("m_title")->font().pixelSize() == 31);
    CHECK(screen.label("m_firstLabel")->font().pixelSize() == 31);
    // (A stack polishes the page it makes current as it takes it: the inner
    // stack's first page was polished when it was built.)
    for (const std::string waiting : {"m_secondLabel", "m_innerSecondLabel", "m_entry"}) {
        CAPTURE(waiting);
        CHECK(screen.label(waiting.c_str())->font().pixelSize() != 31);
    }

    // Nothing painted or laid out in between: the page is styled and laid out
    // by the time its show returns.
    screen.pages->setCurrentIndex(1);
    QLabel* second = screen.label("m_secondLabel");
    CHECK(second->font().pixelSize() == 31);
    CHECK(second->palette().color(QPalette::WindowText) == QColor(10, 200, 30));
    CHECK(second->height() >= second->fontMetrics().height());
    CHECK(screen.label("m_innerSecondLabel")->font().pixelSize() != 31);
    screen.inner->setCurrentIndex(1);
    CHECK(screen.label("m_innerSecondLabel")->font().pixelSize() == 31);

    screen.keypad->show();
    CHECK(screen.label("m_entry")->font().pixelSize() == 31);
}

TEST_CASE("every page and window looks, once shown, as a plain show makes it, a scheme change between or not")
{
    struct Case {
        std::string name;
        bool changeScheme;  // after the window shows, before its pages do
    };
    for (const Case& c : {Case{"one sheet", false}, Case{"the scheme changed while the pages waited", true}}) {
        CAPTURE(c.name);
        Sheet sheet(kSheet);
        Screen plain;
        Screen deferred;
        plain.window->show();
        PolishOnShow::show(deferred.window.get());
        pumpEvents();
        if (c.changeScheme)
            qApp->setStyleSheet(QString::fromLatin1(kOtherSheet));
        for (Screen* screen : {&plain, &deferred}) {
            screen->pages->setCurrentIndex(1);
            screen->inner->setCurrentIndex(1);
            screen->keypad->show();
        }
        // Without a pass of the event loop, and after it.
        CHECK(deferred.looks() == plain.looks());
        pumpEvents();
        CHECK(deferred.looks() == plain.looks());
        CHECK(deferred.label("m_innerSecondLabel")->font().pixelSize() == (c.changeScheme ? 17 : 31));
    }
}
