// The editor cycle on a widget that is no settings page (as the working
// screen's top bar and nozzle widget use it): the commit reaches only the slot
// that opened the editor last, the editor stands centred on the opener's
// screen wherever that window is, a keypad without a range takes any number,
// and an alarm's cancel closes the editor without a commit.
#include "editorcycle.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "modalpopups.h"

#include <doctest/doctest.h>

#include <QLabel>
#include <QLineEdit>

using ToolsViewWidgets::KeypadSetting;
namespace EditorCycle = ToolsViewWidgets::EditorCycle;

// A plain widget that owns one keypad and one grid and opens them through EditorCycle, with two
// slots for each. It records every commit, so a test can tell which slot was reached.
class CycleOpener : public QWidget {
    Q_OBJECT
public:
    // The keypad and grid have no parent, so each is a window of its own and the destructor
    // deletes them. The grid gets three options with ids 0 to 2 and their numbers as text, laid
    // out before any open.
    explicit CycleOpener(QWidget* parent)
        : QWidget(parent), keypad(new NumericKeypadWidget(QString(), nullptr)), grid(new ButtonGridWidget(nullptr))
    {
        keypad->resize(GuiGeometry::pageContentSize());
        grid->resize(GuiGeometry::fullPageSize());
        for (int id = 0; id < 3; ++id) {
            KestromPushButton* option = new KestromPushButton(id, nullptr);
            option->setText(QString::number(id));
            grid->addButton(option);
        }
        grid->layoutPage();
    }
    ~CycleOpener() override
    {
        delete keypad;
        delete grid;
    }

    // editFirst and editSecond open the same keypad, and each open sets the slot that the next
    // accept reaches.
    void editFirst(const KeypadSetting& setting)
    {
        EditorCycle::openKeypad(keypad, setting, this, &CycleOpener::commitFirst);
    }
    void editSecond(const KeypadSetting& setting)
    {
        EditorCycle::openKeypad(keypad, setting, this, &CycleOpener::commitSecond);
    }
    // openFreeKeypad takes only a value, with no range and no title.
    void editFree(double value) { EditorCycle::openFreeKeypad(keypad, value, this, &CycleOpener::commitFirst); }
    void chooseFirst(int current) { EditorCycle::openGrid(grid, current, this, &CycleOpener::choiceFirst); }
    void chooseSecond(int current) { EditorCycle::openGrid(grid, current, this, &CycleOpener::choiceSecond); }

    void commitFirst(double value) { first.append(value); }
    void commitSecond(double value) { second.append(value); }
    void choiceFirst(int id) { firstChoices.append(id); }
    void choiceSecond(int id) { secondChoices.append(id); }

    NumericKeypadWidget* keypad;
    ButtonGridWidget* grid;
    QList<double> first;
    QList<double> second;
    QList<int> firstChoices;
    QList<int> secondChoices;
};

namespace {

struct OpenerOnScreen : WithGuiApplication {
    OpenerOnScreen()
    {
        // The geometry types are set before any size or position is read from GuiGeometry.
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplayType(3);
        screen.resize(480, 272);
        // Not at the origin: the editor must follow the opener's window.
        screen.move(40, 30);
        opener = new CycleOpener(&screen);
        // The opener sits inside the moved screen, so the window's position, not the opener's own,
        // decides where the editors stand.
        opener->setGeometry(120, 90, 100, 60);
        screen.show();
        pumpEvents();
    }
    QPoint centredFor(const QWidget* editor) const
    {
        // centeredPosition is in the screen's coordinates; mapping it through the screen widget
        // gives the global point the editor window must take, shifted by the window's position of
        // 40, 30.
        return screen.mapToGlobal(GuiGeometry::centeredPosition(editor->width(), editor->height()));
    }
    KeypadSetting range(double value, double minimum, double maximum, const char* title) const
    {
        KeypadSetting setting;
        setting.value = value;
        setting.minimum = minimum;
        setting.maximum = maximum;
        // Every setting built here shows one decimal and litres as its units; only the value, the
        // limits and the title vary.
        setting.decimals = 1;
        setting.units = QStringLiteral("liters");
        setting.title = QString::fromLatin1(title);
        return setting;
    }
    void type(const QString& text)
    {
        // Types by setting the entry text directly and pressing accept; pumping events lets the
        // commit reach its slot before the checks run.
        opener->keypad->entry()->setText(text);
        opener->keypad->acceptPressed();
        pumpEvents();
    }
    QWidget screen;
    CycleOpener* opener;
};

}  // namespace

TEST_CASE("editor cycle: a keypad opened again commits only to the last opener's slot, centred on its screen")
{
    OpenerOnScreen f;
    f.opener->editFirst(f.range(2.5, 0.0, 10.0, "First (l)"));
    // The second open, made while the first keypad is still open, takes the keypad over: it shows
    // the value 7 and the second title.
    f.opener->editSecond(f.range(7.0, 1.0, 9.0, "Second (l)"));
    NumericKeypadWidget* keypad = f.opener->keypad;
    REQUIRE(keypad->isVisible());
    CHECK(keypad->isWindow());
    CHECK(keypad->pos() == f.centredFor(keypad));
    CHECK(keypad->entry()->text() == "7");
    CHECK(keypad->findChild<QLabel*>()->text() == "Second (l)");

    SUBCASE("the second setting's range holds")
    {
        // 9.5 is above the second maximum of 9, so nothing is committed.
        f.type("9.5");
        CHECK(f.opener->second.isEmpty());
    }
    SUBCASE("a value in range reaches the second slot alone, once")
    {
        f.type("3.5");
        // 3.5 lies in both ranges, yet it reaches only the second slot, exactly once.
        CHECK(f.opener->second == QList<double>({3.5}));
        CHECK(f.opener->first.isEmpty());
    }
}

TEST_CASE("editor cycle: a keypad without a range takes any number and keeps its title")
{
    OpenerOnScreen f;
    NumericKeypadWidget* keypad = f.opener->keypad;
    // The title set before opening stays, because the free keypad brings no title of its own.
    keypad->setTitle(QStringLiteral("Converter"));
    f.opener->editFree(12.5);
    REQUIRE(keypad->isVisible());
    CHECK(keypad->pos() == f.centredFor(keypad));
    CHECK(keypad->entry()->text() == "12.5");
    CHECK(keypad->findChild<QLabel*>()->text() == "Converter");
    // Neither a large negative value nor 1e9 is refused, and each accept appends one value.
    f.type("-40000");
    CHECK(f.opener->first == QList<double>({-40000.0}));

    f.opener->editFree(0.0);
    f.type("1e9");
    CHECK(f.opener->first == QList<double>({-40000.0, 1e9}));
}

TEST_CASE("editor cycle: a grid marks the current choice and its choice reaches the last opener's slot")
{
    OpenerOnScreen f;
    f.opener->chooseFirst(0);
    // The first grid is closed before the grid is opened again for the second slot with current
    // choice 2. Only option 2 may carry the highlight, and the arrow is skipped.
    f.opener->grid->close();
    f.opener->chooseSecond(2);
    ButtonGridWidget* grid = f.opener->grid;
    REQUIRE(grid->isVisible());
    CHECK(grid->pos() == f.centredFor(grid));
    for (KestromPushButton* option : grid->pageButtons(1))
        if (option->id() != ButtonGridWidget::NextPageId)
            CHECK(option->property("hasHighlightedBorder").toBool() == (option->id() == 2));
    // Page button 1 is the option with id 1, and its choice lands in the second slot only.
    tap(grid->pageButtons(1).at(1));
    CHECK(f.opener->secondChoices == QList<int>({1}));
    CHECK(f.opener->firstChoices.isEmpty());
}

TEST_CASE("editor cycle: an alarm's cancel closes the open editors and commits nothing")
{
    OpenerOnScreen f;
    f.opener->editFirst(f.range(2.0, 0.0, 10.0, "First (l)"));
    f.opener->keypad->entry()->setText("4");
    f.opener->chooseFirst(1);
    REQUIRE(f.opener->keypad->isVisible());
    REQUIRE(f.opener->grid->isVisible());
    // Both editors are open, so cancelAll reports two; the typed 4 is never committed and no
    // choice is sent.
    CHECK(ModalPopups::cancelAll() == 2);
    pumpEvents();
    CHECK_FALSE(f.opener->keypad->isVisible());
    CHECK_FALSE(f.opener->grid->isVisible());
    CHECK(f.opener->first.isEmpty());
    CHECK(f.opener->firstChoices.isEmpty());
}

#include "test_editorcycle.moc"
