// The calculator makes its display and keys the first time it opens, or when a
// caller asks for the display or calls a slot before that; what it was told
// before (a language, a pending point) is what it opens with. The display and
// title keep twice the font size the style gave them when the calculator was
// made, and a closed calculator keeps no window pixels.
#include "calculatorwidget.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "qtelidedlabel.h"
#include "screen_drive.h"
#include "screen_fixture.h"
#include "test_translator.h"
#include "toolsviewmisc.h"
#include "window_check.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <functional>
#include <string>

using namespace ToolsViewWidgets;

namespace {

// A calculator opened as the tools menu opens it.
void open(CalculatorWidget* calc)
{
    calc->resize(GuiGeometry::popupOffset());
    calc->show();
    calc->move(10, 15);
    pumpEvents();
}

KestromPushButton* key(CalculatorWidget* calc, const QString& label)
{
    for (KestromPushButton* button : calc->findChildren<KestromPushButton*>())
        if (button->text() == label)
            return button;
    return nullptr;
}

// Digits and operator keys by their labels, one character each.
void press(CalculatorWidget* calc, const QString& keys)
{
    for (QChar c : keys) {
        KestromPushButton* button = key(calc, QString(c));
        REQUIRE_MESSAGE(button != nullptr, "no key " << QString(c).toStdString());
        tapButton(button);
    }
}

// Twice the size the style gives a line edit or a label now, as the calculator measures it.
std::string doubled(QWidget&& standIn)
{
    standIn.ensurePolished();
    const QFont font = standIn.font();
    return (font.pixelSize() > 0 ? QStringLiteral("%1px").arg(2 * font.pixelSize())
                                 : QStringLiteral("%1pt").arg(2 * font.pointSizeF()))
        .toStdString();
}

std::string fontSize(const QWidget* widget)
{
    const QFont font = widget->font();
    return (font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                 : QStringLiteral("%1pt").arg(font.pointSizeF()))
        .toStdString();
}

}  // namespace

TEST_CASE("calculator: no display or key until it first opens, then all thirty, made once")
{
    ScreenFixture f;
    auto* menu = new ToolsViewMisc;
    f.placePage(menu);
    CalculatorWidget* calc = menu->calculator();
    CHECK(calc->findChildren<QWidget*>().isEmpty());

    // A language chosen before the first opening labels the keys when they are made.
    TableTranslator words("CalculatorWidget", {{"Clear", "Leeren"}});
    QCoreApplication::installTranslator(&words);
    pumpEvents();
    CHECK(calc->findChildren<QWidget*>().isEmpty());

    tapButton(button(menu, "m_calculatorButton"));
    REQUIRE(calc->isVisible());
    CHECK(calc->findChildren<KestromPushButton*>().size() == 29);
    CHECK(calc->findChildren<QLineEdit*>().size() == 1);
    CHECK(calc->findChildren<QWidget*>().size() == 30);
    CHECK(key(calc, "Leeren") != nullptr);
    CHECK(key(calc, "Clear") == nullptr);
    CHECK(calc->display()->text() == "0");
    CHECK_FALSE(calc->findChild<KestromPushButton*>("m_doneButton")->isVisible());

    QCoreApplication::removeTranslator(&words);
    pumpEvents();
    CHECK(key(calc, "Clear") != nullptr);
    press(calc, "2+3");
    calc->close();
    pumpEvents();
    tapButton(button(menu, "m_calculatorButton"));
    REQUIRE(calc->isVisible());
    CHECK(calc->findChildren<QWidget*>().size() == 30);
    press(calc, "=");
    CHECK(calc->display()->text() == "5");
    calc->close();
}

TEST_CASE("calculator: the display asked for or a slot called before the first opening makes the keys and acts")
{
    ScreenFixture f;
    struct Case {
        const char* name;
        std::function<void(CalculatorWidget*)> before;
        const char* shownBefore;  // the display's text before the opening
        const char* keys;         // pressed once it is open
        const char* shownAfter;
    };
    const Case cases[] = {
        {"display", [](CalculatorWidget* c) { c->display(); }, "0", "7", "7"},
        {"point", [](CalculatorWidget* c) { c->pointClicked(); }, "0.", "5", "0.5"},
        {"equal", [](CalculatorWidget* c) { c->equalClicked(); }, "0", "4", "4"},
        // Called by no key, the operator slots have no operator to apply.
        {"operators without a key",
         [](CalculatorWidget* c) {
             c->additiveOperatorClicked();
             c->multiplicativeOperatorClicked();
             c->unaryOperatorClicked();
             c->digitClicked();
         },
         "0", "5=", "5"},
        {"sign and backspace",
         [](CalculatorWidget* c) {
             c->changeSignClicked();
             c->backspaceClicked();
         },
         "0", "8", "8"},
        {"memory set, add and read",
         [](CalculatorWidget* c) {
             c->setMemory();
             c->addToMemory();
             c->readMemory();
         },
         "0", "+3=", "3"},
        {"clear and clear all",
         [](CalculatorWidget* c) {
             c->clear();
             c->clearAll();
         },
         "0", "9", "9"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CalculatorWidget calc(QString(), false);
        c.before(&calc);
        CHECK(calc.findChildren<KestromPushButton*>().size() == 29);
        CHECK(calc.display()->text() == c.shownBefore);
        open(&calc);
        CHECK(calc.findChildren<QWidget*>().size() == 30);
        press(&calc, c.keys);
        CHECK(calc.display()->text() == c.shownAfter);
        calc.close();
    }

    // Clearing the memory needs no display, and a language change leaves the
    // keys to be made with the texts of their moment.
    CalculatorWidget calc(QString(), false);
    calc.clearMemory();
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&calc, &change);
    CHECK(calc.findChildren<QWidget*>().isEmpty());
}

TEST_CASE("calculator: the display and the title are twice the size the style gave them when it was made")
{
    ScreenFixture f;
    struct Case {
        const char* name;
        bool sheetWhenMade;  // at start-up the calculator is made before the console's style sheet
    };
    const Case cases[] = {{"made before the sheet", false}, {"made under the sheet", true}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        if (!c.sheetWhenMade)
            qApp->setStyleSheet(QString());
        const std::string display = doubled(QLineEdit());
        const std::string title = doubled(QtElidedLabel(Qt::ElideRight));
        CalculatorWidget calc(QStringLiteral("Rate"), true);
        REQUIRE(ScreenFixture::applyStoredStyleSheet());
        pumpEvents();
        // The sheet applied since gives other sizes: what the calculator was made with holds.
        if (!c.sheetWhenMade)
            CHECK(doubled(QLineEdit()) != display);
        open(&calc);
        CHECK(fontSize(calc.display()) == display);
        auto* label = calc.findChild<QtElidedLabel*>("m_titleLabel");
        REQUIRE(label != nullptr);
        CHECK(label->text() == "Rate");
        CHECK(fontSize(label) == title);
        CHECK(calc.findChild<KestromPushButton*>("m_doneButton")->isVisible());
        calc.close();
    }
}

TEST_CASE("a closed calculator gives its window back and opens again whole, its display kept")
{
    ScreenFixture f;
    CalculatorWidget calc(QString(), false);
    open(&calc);
    REQUIRE(calc.backingStore() != nullptr);
    CHECK(calc.backingStore()->size() == calc.size());
    press(&calc, "6*7");
    tapButton(calc.findChild<KestromPushButton*>("m_cancelButton"));
    REQUIRE_FALSE(calc.isVisible());
    checkWindowGivenBack(&calc);

    open(&calc);
    REQUIRE(calc.backingStore() != nullptr);
    CHECK(calc.backingStore()->size() == calc.size());
    CHECK(calc.display()->text() == "7");
    press(&calc, "=");
    CHECK(calc.display()->text() == "42");
    calc.close();
}
