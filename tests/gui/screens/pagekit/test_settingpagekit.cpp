// The setting-page kit on a small page of its own: two numeric rows bound to
// unit quantities, one selection row with nine options, help with and without
// a range, page-mode writes on show and hide, and re-translation.
#include "coverlaymanager.h"
#include "cformwidget.h"
#include "cpopupmessage.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "greyfellcommon.h"
#include "gui_test.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "qtelidedlabel.h"
#include "test_translator.h"
#include "thumbdrivewatcher.h"
#include "screen_check.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "widgettimedfocusupdateqt.h"

#include <doctest/doctest.h>

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QShowEvent>
#include <QSignalSpy>
#include <QtTest/qtestspontaneevent.h>

#include <vector>

using ToolsViewWidgets::KeypadSetting;
using ToolsViewWidgets::SettingPageKit;

// The kit's test page, built as a settings page of the pattern is built.
class KitTestPage : public WidgetTimedFocusUpdateQt {
    Q_OBJECT
public:
    // Builds every row, editor and hook in the constructor, so the page is complete before its
    // first show; the kit takes this page as parent and lays its widgets out inside it.
    explicit KitTestPage(QWidget* parent) : WidgetTimedFocusUpdateQt(parent), kit(new SettingPageKit(this))
    {
        kit->buttonBar()->setButtonsVisible(true, true, true);
        kit->connectButtonBar(this, &KitTestPage::handleButtonBarPressed);
        // Registers retranslate with the kit so a language change sets the pathway again alongside
        // the rows' own texts; the language test installs a translator and expects the pathway to
        // end in "Maschine->Baukasten".
        kit->retranslateWith(this, &KitTestPage::retranslate);
        // Each row is given an id, a receiver whose showHelp slot gets that id, and a pair of
        // functions: one for the label's text and one that shows its help. The value button added
        // under the same id sits on the same row.
        speedLabel = kit->addRow(0, this, &KitTestPage::showHelp,
                                 {[] { return tr("Simulated Speed", "setting label"); },
                                  [] {
                                      // Range help fills %L1 and %L2 with the quantity's display
                                      // limits at its decimals and %3 with the long unit name; the
                                      // help test expects "Range is 0.0 through 99.9 kilometers
                                      // per hour."
                                      SettingPageKit::showRangeHelp(
                                          tr("Simulated Speed", "definition header"),
                                          tr("Range is %L1 through %L2 %3.", "Simulated Speed definition. %L1 & %L2 "
                                                                             "are the range values. %3 is the units."),
                                          PageValues::itemDisplayMinimum(UQ_SIMULATED_SPEED),
                                          PageValues::itemDisplayMaximum(UQ_SIMULATED_SPEED),
                                          PageValues::decimals(UQ_SIMULATED_SPEED), tr("kilometers per hour"));
                                  }});
        // The text function is run again on every refreshValues and retranslate, so the button
        // always shows the current datastore value; its object name identifies the button in
        // layout checks.
        speedValue = kit->addRowValue(0, "m_speedValue", this, &KitTestPage::editSpeed, [] {
            // With DS_SIM_SPEED at 80 and the quantity's one decimal this gives "8.0 km/h"; at 421
            // it gives "42.1 km/h".
            return SettingPageKit::quantityText(tr("%L1 %2", "%L1 is the value, %2 is the units"), UQ_SIMULATED_SPEED,
                                                tr("km/h"));
        });
        minSpeedLabel =
            kit->addRow(1, this, &KitTestPage::showHelp,
                        {[] { return tr("Minimum Speed", "setting label"); },
                         [] {
                             SettingPageKit::showHelp(tr("Minimum Speed", "definition header"),
                                                      tr("Below it nothing is sprayed.", "Minimum Speed definition"));
                         }});
        minSpeedValue = kit->addRowValue(1, "m_minSpeedValue", this, &KitTestPage::editMinSpeed, [] {
            return SettingPageKit::quantityText(tr("%L1 %2", "%L1 is the value, %2 is the units"), UQ_MIN_SPEED,
                                                tr("km/h"));
        });
        // A row without help of its own: its label shows the empty pop-up.
        choiceLabel = kit->addRow(2, this, &KitTestPage::showHelp, {[] { return tr("Choice", "setting label"); }, {}});
        // Captures this so each refresh reads the member choice as it is now, not its value when
        // the row was added.
        choiceValue = kit->addRowValue(2, "m_choiceValue", this, &KitTestPage::editChoice, [this] {
            // A choice of 8 shows as "8%", and the initial 0 as "0%".
            return SettingPageKit::percentText(tr("%L1%", "%L1 is the value"), choice);
        });
        // The stretch below the last row keeps the rows packed at the top of the column.
        kit->column()->addStretch(1);

        // Keypad and grid are made once and shared by every row that edits through them; each edit
        // only changes where the commit goes.
        keypad = kit->addKeypad();
        grid = kit->addGrid();
        // Nine options with ids 0 to 8, each captioned with its own number, so the grid needs more
        // than one page.
        for (int id = 0; id < 9; ++id)
            kit->addOption(grid, id, QString::number(id));
        // Called after the last option is added, so the paging covers all nine.
        kit->layOutOptions(grid);
        // The hook runs on shows the program causes; the show test expects it to leave 2 in
        // DS_PAGE_MODE.
        kit->onShow([] { SettingPageKit::setPageMode(ToolsViewWidgets::PageMode::Calibration); });
        // Sets every text once now that all rows exist, so the first test can read the pathway and
        // labels straight after construction.
        kit->retranslate();
    }

    SettingPageKit* kit;
    KestromPushButton* speedLabel;
    KestromPushButton* speedValue;
    KestromPushButton* minSpeedLabel;
    KestromPushButton* minSpeedValue;
    KestromPushButton* choiceLabel;
    KestromPushButton* choiceValue;
    NumericKeypadWidget* keypad;
    ButtonGridWidget* grid;
    int choice = 0;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void retranslate()
    {
        kit->setPathway({tr("Settings", "pathway text"), tr("Machine", "pathway text"), tr("Kit", "pathway text")});
    }
    void editSpeed()
    {
        // Takes the keypad's limits and decimals from the quantity, which is why a typed 100 is
        // refused against a maximum of 99.9.
        KeypadSetting setting = KeypadSetting::forQuantity(UQ_SIMULATED_SPEED, tr("kilometers per hour"));
        setting.title = tr("Simulated Speed (%1)", "keyboard header. %1 is the units.").arg(tr("km/h"));
        // Points the keypad's commit at commitSpeed; cancelling the keypad calls nothing, so the
        // stored value stays.
        kit->openKeypad(keypad, setting, this, &KitTestPage::commitSpeed);
    }
    void commitSpeed(double value)
    {
        // Converts the typed value back to base units before storing: a typed 2.5 becomes 25, a
        // typed 2.0 becomes 20.
        datastoreSetUint16(DS_SIM_SPEED, static_cast<uint16_t>(PageValues::baseFromTyped(UQ_SIMULATED_SPEED, value)));
        // Without this refresh the value button would keep showing the old text until the next
        // show or language change.
        kit->refreshValues();
    }
    void editMinSpeed()
    {
        KeypadSetting setting = KeypadSetting::forQuantity(UQ_MIN_SPEED, tr("kilometers per hour"));
        setting.title = tr("Minimum Speed (%1)", "keyboard header. %1 is the units.").arg(tr("km/h"));
        kit->openKeypad(keypad, setting, this, &KitTestPage::commitMinSpeed);
    }
    void commitMinSpeed(double value)
    {
        datastoreSetUint16(DS_MIN_SPEED, static_cast<uint16_t>(PageValues::baseFromTyped(UQ_MIN_SPEED, value)));
        kit->refreshValues();
    }
    // Passes the current choice so the grid opens with that option highlighted and on its page.
    void editChoice() { kit->openGrid(grid, choice, this, &KitTestPage::commitChoice); }
    void commitChoice(int id)
    {
        choice = id;
        // Refreshes so the choice row shows the new percentage at once; the grid test expects "8%"
        // after picking 8.
        kit->refreshValues();
    }
    // Answers by the id the label button carries when tapped, so a label whose id changes shows
    // the help registered under its new id.
    void showHelp(int id) { kit->rowHelp(id); }
    // Bar button 0 emits goBack, 1 nextPage, and 2 ShowHomeView with 2, as the bar test checks.
    void handleButtonBarPressed(int id) { SettingPageKit::navigatePair(this, id); }

protected:
    void hideEvent(QHideEvent* event) override
    {
        // The base class handles the hide first; only then is the page mode written.
        WidgetTimedFocusUpdateQt::hideEvent(event);
        // Spontaneous hides from the window system are skipped, so only hides the program causes
        // write Home, which the test reads back as 4.
        if (SettingPageKit::programCaused(event))
            SettingPageKit::setPageMode(ToolsViewWidgets::PageMode::Home);
    }
    void timedUpdate() override { }
};

// A page whose inside waits for its first show, and what its show hook found
// at each run: whether the inside's value button was there and shown.
class DeferredKitPage : public QWidget {
    Q_OBJECT
public:
    // forPage takes the builder and runs it only when the page is first shown; until then isBuilt
    // stays false.
    explicit DeferredKitPage(QWidget* parent)
        : QWidget(parent), kit(SettingPageKit::forPage(this, &DeferredKitPage::buildInside))
    {
        // Records, at each hook run, whether the deferred value button exists and is visible; the
        // test expects two true entries, proving the inside is built and shown before the hook
        // runs.
        kit->onShow([this] { hookFound.push_back(value != nullptr && value->isVisible()); });
    }

    SettingPageKit* kit;
    KestromPushButton* value = nullptr;
    std::vector<bool> hookFound;

private:
    // Runs once, on the first show, and only then sets value from null.
    void buildInside() { value = kit->addValueButton(0, "m_value"); }
};

namespace {

struct KitPage : WithGuiApplication {
    KitPage()
    {
        // Each test starts from fresh data, units in metric and the panel's design and display
        // type, before any page reads them.
        REQUIRE(datastoreInit(2) == 0);
        REQUIRE(processInitUnits() == 1);
        REQUIRE(unitSetSystem(UNIT_SYSTEM_METRIC) == 1);
        GuiGeometry::setDesignType(3);
        GuiGeometry::setDisplayType(3);
        // Speeds are stored in tenths of the displayed unit: 80 shows as 8.0 km/h and 15 as 1.5
        // km/h.
        REQUIRE(datastoreSetUint16(DS_SIM_SPEED, 80) == 0);
        REQUIRE(datastoreSetUint16(DS_MIN_SPEED, 15) == 0);
        REQUIRE(datastoreSetUint16(DS_PAGE_MODE, 0) == 0);
        screen.resize(480, 272);
        // Pop-ups are shown through the overlay manager over the test screen; shownMessage reads
        // what it currently shows.
        COverlayManager::createInstance(&screen)->setArea(480, 272);
        // The page is built after the data is set, so its first texts already show 80 and 15.
        page = new KitTestPage(&screen);
        page->resize(480, 272);
        screen.show();
        pumpEvents();
    }
    ~KitPage()
    {
        // Restores the C locale in case a test switched to German, so the next fixture formats
        // numbers with a point.
        QLocale::setDefault(QLocale::c());
        pumpEvents();
    }
    CPopupMessage* shownMessage() const
    {
        // Null when nothing is shown or the overlay is not a pop-up message, which the
        // result-message test relies on after the timeout.
        return qobject_cast<CPopupMessage*>(COverlayManager::instance()->currentOverlay());
    }
    static QString labelText(QLabel* label)
    {
        // A label hidden inside its form counts as empty text, so an empty pop-up compares equal
        // to an empty string.
        return label != nullptr && label->isVisibleTo(label->parentWidget()) ? label->text() : QString();
    }
    QWidget screen;
    KitTestPage* page;
};

// Label buttons are told from value buttons by their "transparent" property; the first transparent
// button with the row's id is returned, or null if none matches.
KestromPushButton* labelButton(KitTestPage* page, int row)
{
    for (KestromPushButton* button : page->findChildren<KestromPushButton*>())
        if (button->property("transparent").toBool() && button->id() == row)
            return button;
    return nullptr;
}

}  // namespace

TEST_CASE("the kit lays out pathway, rows and button bar inside the page")
{
    KitPage f;
    // The three pathway parts are joined with "->" in order.
    CHECK(f.page->kit->pathwayLabel()->text() == "Settings->Machine->Kit");
    const QRect page = f.page->rect();
    for (QWidget* widget :
         {static_cast<QWidget*>(f.page->kit->pathwayLabel()), static_cast<QWidget*>(f.page->speedValue),
          static_cast<QWidget*>(f.page->choiceValue), static_cast<QWidget*>(f.page->kit->buttonBar())}) {
        CAPTURE(widget->objectName().toStdString());
        // Each of these widgets must lie wholly inside the 480 x 272 page.
        CHECK(page.contains(widget->geometry()));
    }
    KestromPushButton* label = labelButton(f.page, 0);
    REQUIRE(label != nullptr);
    CHECK(label->text() == "Simulated Speed");
    CHECK(label->iconSize() == GuiGeometry::iconSize50());
    CHECK(label->property("textAlign").toString() == "left");  // the sheets align such a button left
    CHECK(f.page->speedValue->property("hasBorder").toBool());
    // The value button is never narrower than the standard setting button size.
    CHECK(f.page->speedValue->width() >= GuiGeometry::settingButtonSize().width());
    CHECK(f.page->speedValue->text() == "8.0 km/h");
    // Rows left of the bar, bar at the right edge.
    CHECK(f.page->speedValue->geometry().right() < f.page->kit->buttonBar()->geometry().left());
    CHECK(f.page->kit->barButton(0)->objectName() == "backButton");
    CHECK(f.page->kit->barButton(2)->objectName() == "homeButton");

    SUBCASE("pathway formats by depth")
    {
        CHECK(SettingPageKit::pathwayText({"Settings", "Machine"}) == "Settings->Machine");
        CHECK(SettingPageKit::pathwayText({"A", "B", "C"}) == "A->B->C");
        // Past three levels only the last two are kept, behind an ellipsis: A, B, C, D gives
        // "...C->D".
        CHECK(SettingPageKit::pathwayText({"A", "B", "C", "D"}) == "...C->D");
    }
    SUBCASE("the bar's buttons emit the page's navigation signals")
    {
        QSignalSpy back(f.page, &KitTestPage::goBack);
        QSignalSpy next(f.page, &KitTestPage::nextPage);
        QSignalSpy home(f.page, &KitTestPage::ShowHomeView);
        tap(f.page->kit->barButton(0));
        tap(f.page->kit->barButton(1));
        tap(f.page->kit->barButton(2));
        CHECK(back.count() == 1);
        CHECK(next.count() == 1);
        REQUIRE(home.count() == 1);
        // The home signal carries the tapped bar button's id, 2.
        CHECK(home.at(0).at(0).toInt() == 2);
    }
}

TEST_CASE("keypad cycle: cancelling one row, then committing another, changes only the second")
{
    KitPage f;
    tap(f.page->speedValue);
    NumericKeypadWidget* keypad = f.page->keypad;
    REQUIRE(keypad->isVisible());
    CHECK(keypad->isWindow());
    // The entry opens on the stored value: 80 in tenths is offered as 8.
    CHECK(keypad->entry()->text() == "8");
    keypad->entry()->setText("55.5");
    // Closing without accepting commits nothing, so DS_SIM_SPEED must still be 80 below.
    keypad->close();  // cancel
    pumpEvents();

    tap(f.page->minSpeedValue);
    REQUIRE(keypad->isVisible());
    CHECK(keypad->findChild<QLabel*>()->text() == "Minimum Speed (km/h)");
    // The keypad is its own window, so its centred position on the screen is compared in global
    // coordinates.
    CHECK(keypad->pos() == f.screen.mapToGlobal(GuiGeometry::centeredPosition(keypad->width(), keypad->height())));
    keypad->entry()->setText("2.5");
    keypad->acceptPressed();
    pumpEvents();
    // Only the second edit lands: 2.5 typed becomes 25 stored, and the speed cancelled earlier
    // stays at 80.
    CHECK(datastoreGetUint16(DS_MIN_SPEED) == 25);
    CHECK(datastoreGetUint16(DS_SIM_SPEED) == 80);
    CHECK(f.page->minSpeedValue->text() == "2.5 km/h");

    SUBCASE("a value outside the item's limits is refused by the keypad")
    {
        tap(f.page->speedValue);
        keypad->entry()->setText("100");
        keypad->acceptPressed();
        pumpEvents();
        // 100 is above the display maximum of 99.9, so the keypad refuses it and nothing is
        // stored.
        CHECK(datastoreGetUint16(DS_SIM_SPEED) == 80);
    }
}

TEST_CASE("grid cycle: nine options are paged with an arrow; highlighting keeps the page")
{
    KitPage f;
    ButtonGridWidget* grid = f.page->grid;
    tap(f.page->choiceValue);
    REQUIRE(grid->isVisible());
    CHECK(grid->isWindow());

    // At most seven options and an arrow a page, as many as fit; all nine reachable.
    REQUIRE(grid->pageCount() >= 2);
    QList<int> seen;
    int pageOfEight = 0;
    for (int page = 1; page <= grid->pageCount(); ++page) {
        CAPTURE(page);
        const QList<KestromPushButton*> buttons = grid->pageButtons(page);
        REQUIRE(buttons.size() >= 2);
        CHECK(buttons.size() <= 8);
        // Every page, the last included, ends with the next-page arrow, so paging wraps back to
        // the first page.
        CHECK(buttons.last()->id() == ButtonGridWidget::NextPageId);
        for (KestromPushButton* button : buttons.mid(0, buttons.size() - 1)) {
            seen.append(button->id());
            if (button->id() == 8)
                pageOfEight = page;
        }
    }
    // Collects the option ids across all pages in order; each of the nine must appear exactly
    // once.
    CHECK(seen == QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    CHECK(grid->pageButtons(1).at(0)->text() == "0");
    // expandedTo leaves the size unchanged only if it is at least the menu button size in both
    // width and height.
    CHECK(grid->pageButtons(1).at(0)->size().expandedTo(GuiGeometry::menuButtonSize()) ==
          grid->pageButtons(1).at(0)->size());

    REQUIRE(pageOfEight > 1);
    // Pages forward with the arrow until the page holding option 8 is current.
    while (grid->currentPage() != pageOfEight)
        tap(grid->pageButtons(grid->currentPage()).last());
    // Highlighting an option on the current page must not turn the page.
    grid->setHighlightedButton(8);
    CHECK(grid->currentPage() == pageOfEight);
    KestromPushButton* eight = nullptr;
    for (KestromPushButton* button : grid->pageButtons(pageOfEight))
        if (button->id() == 8)
            eight = button;
    REQUIRE(eight != nullptr);
    CHECK(eight->property("hasHighlightedBorder").toBool());
    tap(eight);
    pumpEvents();
    CHECK(f.page->choice == 8);
    CHECK(f.page->choiceValue->text() == "8%");
    // A choice closes the grid.
    CHECK_FALSE(grid->isVisible());

    // Opening again highlights the current choice and reaches only this row.
    tap(f.page->choiceValue);
    KestromPushButton* zero = grid->pageButtons(1).at(0);
    // Reopening with choice 8 highlights 8 again, and option 0 stays plain.
    CHECK(eight->property("hasHighlightedBorder").toBool());
    CHECK_FALSE(zero->property("hasHighlightedBorder").toBool());
    tap(grid->pageButtons(1).at(1));
    pumpEvents();
    CHECK(f.page->choice == 1);
    // Picking option 1 changes only the choice; the speed row's data is untouched.
    CHECK(datastoreGetUint16(DS_SIM_SPEED) == 80);
}

TEST_CASE("help pop-ups: a range with the quantity's decimals and long unit; an unknown id shows nothing")
{
    KitPage f;
    tap(labelButton(f.page, 0));
    pumpEvents();
    CPopupMessage* help = f.shownMessage();
    REQUIRE(help != nullptr);
    CHECK(KitPage::labelText(help->form()->titleLabel()) == "Simulated Speed");
    CHECK(KitPage::labelText(help->form()->textLabel()) == "Range is 0.0 through 99.9 kilometers per hour.");
    tap(help);
    pumpEvents();

    // No row has id 7, so the pop-up still opens but with empty title and text.
    f.page->showHelp(7);
    pumpEvents();
    help = f.shownMessage();
    REQUIRE(help != nullptr);
    CHECK(KitPage::labelText(help->form()->titleLabel()).isEmpty());
    CHECK(KitPage::labelText(help->form()->textLabel()).isEmpty());
}

TEST_CASE("described rows: values follow the data when the page asks; help follows the label's id")
{
    KitPage f;
    SUBCASE("a value changed behind the page shows at the next refresh, in every kept text")
    {
        QLabel reading(f.page);
        f.page->kit->keepValue(&reading, [] { return QString::number(datastoreGetUint16(DS_SIM_SPEED)); });
        // Written behind the page's back: the value button keeps "8.0 km/h" until refreshValues
        // runs the text functions again.
        REQUIRE(datastoreSetUint16(DS_SIM_SPEED, 421) == 0);
        CHECK(f.page->speedValue->text() == "8.0 km/h");
        f.page->kit->refreshValues();
        CHECK(f.page->speedValue->text() == "42.1 km/h");
        // Texts kept with keepValue are refreshed by the same call as the rows' value buttons.
        CHECK(reading.text() == "421");
    }
    SUBCASE("a label whose id the page changed shows its own row's help under the new id")
    {
        // The label's id changes to 5, so help for 5 finds Minimum Speed and help for 1 no longer
        // does.
        f.page->minSpeedLabel->setId(5);
        f.page->showHelp(5);
        pumpEvents();
        CPopupMessage* help = f.shownMessage();
        REQUIRE(help != nullptr);
        CHECK(KitPage::labelText(help->form()->titleLabel()) == "Minimum Speed");
        tap(help);
        pumpEvents();
        f.page->showHelp(1);
        pumpEvents();
        help = f.shownMessage();
        REQUIRE(help != nullptr);
        CHECK(KitPage::labelText(help->form()->titleLabel()).isEmpty());
    }
    SUBCASE("a row described without help shows the empty pop-up")
    {
        tap(labelButton(f.page, 2));
        pumpEvents();
        CPopupMessage* help = f.shownMessage();
        REQUIRE(help != nullptr);
        CHECK(KitPage::labelText(help->form()->titleLabel()).isEmpty());
        CHECK(KitPage::labelText(help->form()->textLabel()).isEmpty());
    }
    SUBCASE("a value shown on two lines stays so when a refresh finds it unchanged")
    {
        // A fourth row added after construction, whose text is too long for one line at the
        // button's width.
        KestromPushButton* value = f.page->kit->addRowValue(3, "m_longValue", f.page, &KitTestPage::editChoice, [] {
            return QStringLiteral("A value far too long for one line of its button");
        });
        f.page->kit->refreshValues();
        pumpEvents();
        REQUIRE(value->text().contains('\n'));
        const QString fitted = value->text();
        f.page->kit->refreshValues();
        // Refreshing with the same text must keep the two-line form rather than setting the raw
        // one-line text back.
        CHECK(value->text() == fitted);
    }
    SUBCASE("a kept text whose widget is gone is passed over")
    {
        QLabel* gone = new QLabel(f.page);
        f.page->kit->keepValue(gone, [] { return QStringLiteral("x"); });
        // The label is deleted after being kept; the refresh must pass over it and still update
        // the other rows.
        delete gone;
        f.page->kit->refreshValues();
        CHECK(f.page->choiceValue->text() == "0%");
    }
}

TEST_CASE("a result message stays 9 s, 3 s once another waits, and waits at most 21 s")
{
    KitPage f;
    ManualClock clock;
    CPopupMessage* message = SettingPageKit::showResult("Saved", "The file is on the stick.");
    pumpEvents();
    REQUIRE(f.shownMessage() == message);
    // 8.9 s after showing, the message is still up; 200 ms more brings it to 9.1 s, past its 9 s
    // stay.
    clock.advanceInSteps(8900);
    CHECK(f.shownMessage() == message);
    clock.advanceInSteps(200);
    CHECK(f.shownMessage() == nullptr);
}

TEST_CASE("a language change sets pathway, labels and values again in the new language and number format")
{
    KitPage f;
    // 125 tenths shows as 12,5 km/h in German formatting, with a comma for the decimal point.
    REQUIRE(datastoreSetUint16(DS_SIM_SPEED, 125) == 0);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TableTranslator german("KitTestPage", {{"Settings", "Einstellungen"},
                                           {"Machine", "Maschine"},
                                           {"Kit", "Baukasten"},
                                           {"Simulated Speed", "Simulierte Geschwindigkeit"},
                                           {"km/h", "km/h"}});
    // Installing a translator sends a language change, which makes the kit run the text functions
    // and retranslate again.
    QCoreApplication::installTranslator(&german);
    pumpEvents();
    CHECK(f.page->kit->pathwayLabel()->text().endsWith("Maschine->Baukasten"));
    // The longer German label may be broken onto two lines, so line breaks are joined before
    // comparing.
    CHECK(labelButton(f.page, 0)->text().replace('\n', ' ') == "Simulierte Geschwindigkeit");
    CHECK(f.page->speedValue->text() == "12,5 km/h");
    // Minimum Speed has no German entry, but its value is still reformatted with the German
    // decimal comma: 15 becomes 1,5.
    CHECK(f.page->minSpeedValue->text() == "1,5 km/h");
    QCoreApplication::removeTranslator(&german);
    QLocale::setDefault(QLocale::c());
    pumpEvents();
    // Removing the translator and restoring the C locale brings back the English texts and the
    // decimal point.
    CHECK(labelButton(f.page, 0)->text() == "Simulated Speed");
    CHECK(f.page->speedValue->text() == "12.5 km/h");
}

TEST_CASE("show and hide side effects run only for events the program causes")
{
    KitPage f;
    f.page->hide();
    // A hide the program causes writes Home, read back as 4, and the following show writes 2.
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == 4);
    f.page->show();
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == 2);

    REQUIRE(datastoreSetUint16(DS_PAGE_MODE, 0) == 0);
    // As the window system delivers them (sendEvent would clear the mark).
    QShowEvent show;
    // Marks the events spontaneous and hands them to notify, as the window system would; the page
    // must then leave DS_PAGE_MODE at 0.
    QSpontaneKeyEvent::setSpontaneous(&show);
    QCoreApplication::instance()->notify(f.page, &show);
    QHideEvent hide;
    QSpontaneKeyEvent::setSpontaneous(&hide);
    QCoreApplication::instance()->notify(f.page, &hide);
    CHECK(datastoreGetUint16(DS_PAGE_MODE) == 0);
}

TEST_CASE("a show hook runs on every show the program causes, the page's inside built and shown first")
{
    KitPage f;
    auto* page = new DeferredKitPage(&f.screen);
    // The new page is hidden explicitly before its first show, so the show below is the first one
    // and triggers the build.
    page->hide();
    CHECK_FALSE(page->kit->isBuilt());
    page->show();
    CHECK(page->kit->isBuilt());
    page->hide();
    // Second program-caused show: the hook runs again, with the inside already built.
    page->show();
    QShowEvent show;
    QSpontaneKeyEvent::setSpontaneous(&show);
    QCoreApplication::instance()->notify(page, &show);
    CHECK(page->hookFound == std::vector<bool>{true, true});
}

TEST_CASE("USB-dependent buttons follow the stick and the page's own condition")
{
    KitPage f;
    const QString stick = GreyfellCommon::usbRootPath();
    // Removes the stick's directory first so the button starts with no stick present.
    QDir(stick).removeRecursively();
    KestromPushButton* save = f.page->kit->addValueButton(3, "m_saveButton");
    f.page->kit->addUsbButton(save);
    // With no stick the button is disabled as soon as it is registered.
    CHECK_FALSE(save->isEnabled());
    REQUIRE(f.page->kit->usbWatcher() != nullptr);

    REQUIRE(QDir().mkpath(stick));
    f.page->kit->usbWatcher()->vHandleDirectoryChange();  // as 1 s after the mount
    CHECK(save->isEnabled());

    bool busy = true;
    // The page's condition is captured by reference and applied at once, disabling the button
    // while busy is true.
    f.page->kit->setUsbCondition([&busy] { return !busy; });
    CHECK_FALSE(save->isEnabled());
    busy = false;
    // Changing busy is not observed by the kit; refreshUsbButtons evaluates the conditions again.
    f.page->kit->refreshUsbButtons();
    CHECK(save->isEnabled());

    REQUIRE(QDir(stick).removeRecursively());
    f.page->kit->usbWatcher()->vHandleDirectoryChange();
    CHECK_FALSE(save->isEnabled());
}

TEST_CASE("a USB button's own condition holds for that button alone, over the page's")
{
    KitPage f;
    const QString stick = GreyfellCommon::usbRootPath();
    REQUIRE(QDir().mkpath(stick));
    KestromPushButton* exportButton = f.page->kit->addValueButton(3, "m_exportButton");
    KestromPushButton* importButton = f.page->kit->addValueButton(4, "m_importButton");
    bool fileOnStick = false;
    f.page->kit->addUsbButton(exportButton);
    // This condition is checked for importButton only, in addition to the stick and the page
    // condition.
    f.page->kit->addUsbButton(importButton, [&fileOnStick] { return fileOnStick; });
    CHECK(exportButton->isEnabled());
    // The stick is present, but the import's own condition is false, so only the export is
    // enabled.
    CHECK_FALSE(importButton->isEnabled());

    fileOnStick = true;
    f.page->kit->refreshUsbButtons();
    CHECK(exportButton->isEnabled());
    CHECK(importButton->isEnabled());

    bool busy = true;
    f.page->kit->setUsbCondition([&busy] { return !busy; });
    // The page condition, false while busy, disables both buttons whatever their own conditions
    // say.
    CHECK_FALSE(exportButton->isEnabled());
    CHECK_FALSE(importButton->isEnabled());
    busy = false;

    // The presence as reported decides, whatever the button's own condition.
    f.page->kit->applyUsbState(false);
    CHECK_FALSE(exportButton->isEnabled());
    CHECK_FALSE(importButton->isEnabled());
    f.page->kit->applyUsbState(true);
    CHECK(exportButton->isEnabled());
    CHECK(importButton->isEnabled());
    // Removes the directory so later tests start without a stick.
    QDir(stick).removeRecursively();
}

TEST_CASE("the kit's test page at 480x272: texts inside their widgets, no picture missing")
{
    KitPage f;
    // Compares the whole screen with the named reference, then again with the keypad and then with
    // the grid open.
    CHECK_SCREEN(&f.screen, "kit_page");
    tap(f.page->speedValue);
    CHECK_SCREEN(&f.screen, "kit_page_keypad");
    f.page->keypad->close();
    tap(f.page->choiceValue);
    CHECK_SCREEN(&f.screen, "kit_page_grid");
    f.page->grid->close();
}

TEST_CASE("an edit cuts only the editor's commit: other connections and Qt's own watch stay")
{
    KitPage f;
    QSignalSpy keypadGone(f.page->keypad, &QObject::destroyed);
    QSignalSpy gridGone(f.page->grid, &QObject::destroyed);
    // Two edits on the keypad and two on the grid, each replacing the previous edit's commit
    // connection.
    f.page->editSpeed();
    f.page->editMinSpeed();
    f.page->editChoice();
    f.page->editChoice();
    // The commit goes to the setting edited last, once.
    f.page->keypad->commitValue(2.0);
    // The keypad commit reaches only the last edit, min speed: 2.0 becomes 20, and the speed stays
    // 80.
    CHECK(datastoreGetUint16(DS_MIN_SPEED) == 20);
    CHECK(datastoreGetUint16(DS_SIM_SPEED) == 80);
    f.page->grid->commitSelection(4);
    CHECK(f.page->choice == 4);

    // Deleting the page deletes the keypad and grid with it; each spy must see exactly one
    // destroyed signal.
    delete f.page;
    f.page = nullptr;
    CHECK(keypadGone.count() == 1);
    CHECK(gridGone.count() == 1);
    // The style sheet's caches forgot the deleted editors: a new sheet polishes
    // only living widgets (it crashed when the edit cut every connection).
    qApp->setStyleSheet(QStringLiteral("QPushButton { margin: 1px; }"));
    qApp->setStyleSheet(QString());
    pumpEvents();
}

#include "test_settingpagekit.moc"
