// The working screen's pop-up choices (rates, field kinds, tip presets) are
// made when first opened: the screen's refreshes, changed values and a
// language change make none of them, and a first opening shows what the store
// and the language hold at that moment.
#include "alarm.h"
#include "buttongridwidget.h"
#include "dscatalogue.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "nozimage.h"
#include "nozzle_fixture.h"
#include "screen_drive.h"
#include "test_translator.h"
#include "twostringpushbutton.h"
#include "units.h"
#include "workingviewctrl.h"
#include "worknozzleinfowidget.h"
#include "worktopinfobarwidget.h"

#include <doctest/doctest.h>

#include <QApplication>
#include <QLabel>

#include <vector>

namespace {

using Bar = WorkTopInfoBarWidget;

// Fixture for the working screen. The left field shows speed, the right field area, and rate
// number 1 is selected. The alarms are reset with alarmInit(2) before the view is built and again
// when the fixture is destroyed. The constructor fails the test if the info bar or the nozzle
// widget is missing. Copying is not allowed.
struct Working : NozzleFixture {
    Working()
    {
        setItem(DS_TOP_INFO_LEFT, Bar::KindSpeed);
        setItem(DS_TOP_INFO_RIGHT, Bar::KindArea);
        setItem(DS_APPL_RATE_NUMBER, 1);
        alarmInit(2);
        view = new WorkingViewCtrl(page());
        placePage(view);
        bar = view->findChild<Bar*>();
        nozzle = view->findChild<WorkNozzleInfoWidget*>();
        REQUIRE(bar != nullptr);
        REQUIRE(nozzle != nullptr);
    }
    ~Working() { alarmInit(2); }
    Working(const Working&) = delete;
    Working& operator=(const Working&) = delete;

    std::vector<ButtonGridWidget*> grids() const
    {
        // The three pop-up grids: the rate and field-kind choices of the bar and the tip-preset
        // grid of the nozzle widget.
        return {bar->rateChoiceGrid(), bar->kindChoiceGrid(), nozzle->presetGrid()};
    }

    WorkingViewCtrl* view = nullptr;
    Bar* bar = nullptr;
    WorkNozzleInfoWidget* nozzle = nullptr;
};

}  // namespace

TEST_CASE("working screen: refreshes, new values and a language change make no choice option")
{
    Working f;
    // Any choice option built during the steps below would raise this widget count.
    const int widgets = QApplication::allWidgets().size();
    // Two 600 ms refreshes of the bar's values.
    f.tick100ms(12);
    f.setItem(DS_LIVE_SPEED, 1609);
    f.setItem(DS_APPL_RATE_2, 2500);
    f.setItem(DS_SPRAYING_ACTIVE, 1);
    NozzleFixture::setPreset(0, 6, 2);
    // Switching to US units changes every displayed unit, yet it must not build options either.
    REQUIRE(unitSetSystem(UNIT_SYSTEM_US) == 1);
    f.tick100ms(12);
    TableTranslator words("WorkTopInfoBarWidget", {{"mph", "mi/h"}});
    // pumpEvents after installing and after removing the translator delivers the language-change
    // events before the next refreshes run.
    QCoreApplication::installTranslator(&words);
    pumpEvents();
    f.tick100ms(6);
    QCoreApplication::removeTranslator(&words);
    pumpEvents();
    f.tick100ms(6);

    CHECK(QApplication::allWidgets().size() == widgets);
    for (ButtonGridWidget* grid : f.grids()) {
        CAPTURE(grid->objectName().toStdString());
        CHECK(grid->findChildren<KestromPushButton*>().isEmpty());
    }
    // The refreshes went on all the same.
    CHECK(f.bar->leftField()->firstText() == "10.0");
    CHECK(f.nozzle->nameLabel()->text() == "AIFF-03");
}

TEST_CASE("working screen: a choice first opened shows the values, units and language of that moment")
{
    Working f;
    f.setItem(DS_LIVE_SPEED, 812);
    f.setItem(DS_APPL_RATE_1, 1500);
    f.setItem(DS_APPL_RATE_2, 2500);
    f.setItem(DS_APPL_RATE_3, 3500);
    NozzleFixture::setPreset(1, 6, 2);
    NozzleFixture::setPreset(3, 4, 1);
    f.setItem(DS_CURRENT_TIP_PRESET, 3);
    f.tick100ms(6);

    SUBCASE("the field kinds, in the language installed since the screen was made")
    {
        // The translator is installed after the screen was made, so the option can only show
        // "km/std" if the grid is first built at this opening.
        TableTranslator words("WorkTopInfoBarWidget", {{"km/h", "km/std"}});
        QCoreApplication::installTranslator(&words);
        pumpEvents();
        ButtonGridWidget* grid = openGrid(f.bar->leftField());
        REQUIRE(grid == f.bar->kindChoiceGrid());
        auto* speed = qobject_cast<TwoStringPushButton*>(gridOption(grid, Bar::KindSpeed));
        REQUIRE(speed != nullptr);
        // The option shows the speed of 812 as "8.1". Its highlighted border marks speed as the
        // kind the left field holds.
        CHECK(speed->firstText() == "8.1");
        CHECK(speed->secondText() == "km/std");
        CHECK(speed->property("hasHighlightedBorder").toBool());
        QCoreApplication::removeTranslator(&words);
        pumpEvents();
    }
    SUBCASE("the rates, in the unit system chosen since; the keypad option not while spraying")
    {
        REQUIRE(unitSetSystem(UNIT_SYSTEM_US) == 1);
        f.setItem(DS_SPRAYING_ACTIVE, 1);
        f.tick100ms(6);
        ButtonGridWidget* grid = openGrid(f.bar->actualValueButton());
        REQUIRE(grid == f.bar->rateChoiceGrid());
        for (int number = 1; number <= 3; ++number) {
            CAPTURE(number);
            auto* rate = qobject_cast<TwoStringPushButton*>(gridOption(grid, number));
            REQUIRE(rate != nullptr);
            uint16_t overflow = 0;
            // Each rate option's text is the same string the bar builds for that rate kind, so it
            // is produced in the US system set just before.
            CHECK(rate->firstText() == Bar::fieldValueText(Bar::KindRate1 + number - 1, 3, &overflow));
            CHECK(rate->secondText() == "gal/ac");
        }
        REQUIRE(f.bar->rateKeypadButton() != nullptr);
        // Spraying is on, so the keypad option is present but disabled.
        CHECK_FALSE(f.bar->rateKeypadButton()->isEnabled());
    }
    SUBCASE("the tip presets, with the tips set since")
    {
        ButtonGridWidget* grid = openGrid(f.nozzle->imageButton());
        REQUIRE(grid == f.nozzle->presetGrid());
        const QSize icon = GuiGeometry::iconSize70();
        // The pictures are two thirds of the 70-pixel icon size, using integer division; for
        // example, a 90-pixel side would give 60.
        const QSize pictureSize(2 * icon.width() / 3, 2 * icon.height() / 3);
        const struct {
            int preset;
            const char* name;
            int series;
            int size;
        } presets[] = {{1, "AIFF-03", 6, 2}, {3, "LPFF-02", 4, 1}};
        for (const auto& p : presets) {
            CAPTURE(p.preset);
            // Presets 1 and 3 show the names and pictures of the tips set in them after the screen
            // was made.
            CHECK(f.nozzle->presetNameLabel(p.preset)->text() == p.name);
            const QImage expected =
                NozImage::NozzleImage::instance()->getNozzleImage(p.series, p.size, pictureSize).toImage();
            CHECK(f.nozzle->presetImageLabel(p.preset)->pixmap(Qt::ReturnByValue).toImage() == expected);
        }
        // Every preset label matches getNozzleString for its index. Only preset 3, the stored
        // current preset, has the highlighted border.
        for (int i = 0; i < WorkNozzleInfoWidget::PresetCount; ++i) {
            CAPTURE(i);
            CHECK(f.nozzle->presetNameLabel(i)->text() == WorkNozzleInfoWidget::getNozzleString(i));
            CHECK(f.nozzle->presetButton(i)->property("hasHighlightedBorder").toBool() == (i == 3));
        }
    }
}
