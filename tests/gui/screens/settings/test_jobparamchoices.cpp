// The job parameters' grids make their options when first opened: the page
// shown, refreshed and re-translated makes none, and a first opening shows
// the rates, tips and language of that moment.
#include "buttongridwidget.h"
#include "face_check.h"
#include "kestrompushbutton.h"
#include "nozzle_fixture.h"
#include "screen_drive.h"
#include "test_translator.h"
#include "toolsviewconfigjobparam.h"
#include "units.h"

#include <doctest/doctest.h>

#include <QApplication>
#include <QLabel>

using namespace ToolsViewWidgets;

namespace {

// Builds and places the page in the constructor; circulation mode 1 makes the circulation grid
// usable, with Off as its current state.
struct JobChoices : NozzleFixture {
    JobChoices()
    {
        setItem(DS_APPL_RATE_NUMBER, 1);
        setItem(DS_APPL_RATE_1, 1000);
        setItem(DS_APPL_RATE_2, 2500);
        setItem(DS_APPL_RATE_3, 3005);
        setItem(DS_CIRCULATION_MODE, 1);
        setItem(DS_CIRCULATION_ON, 0);
        jobPage = new ToolsViewConfigJobParam(page());
        placePage(jobPage);
    }
    KestromPushButton* button(const char* name) const
    {
        auto* found = jobPage->findChild<KestromPushButton*>(QString::fromLatin1(name));
        REQUIRE(found != nullptr);
        return found;
    }
    // Grids are found by object name even before they are first opened; a missing one stops the
    // test.
    ButtonGridWidget* grid(const char* name) const
    {
        auto* found = jobPage->findChild<ButtonGridWidget*>(QString::fromLatin1(name));
        REQUIRE(found != nullptr);
        return found;
    }

    ToolsViewConfigJobParam* jobPage = nullptr;
};

}  // namespace

TEST_CASE("job parameters: the page shown, refreshed and re-translated makes no grid option")
{
    JobChoices f;
    // Widget count taken right after the page was placed; any grid option that ticks, store
    // changes or a language change made would raise it.
    const int widgets = QApplication::allWidgets().size();
    f.tick100ms(6);
    f.setItem(DS_APPL_RATE_3, 4000);
    NozzleFixture::setPreset(2, 6, 2);
    // TableTranslator gives German words only for "On" and "Off" in the page's context.
    TableTranslator words("ToolsViewWidgets::ToolsViewConfigJobParam", {{"On", "Ein"}, {"Off", "Aus"}});
    QCoreApplication::installTranslator(&words);
    pumpEvents();
    // The page took the language change.
    CHECK(f.button("m_btnCirculation")->text() == "Aus");
    f.tick100ms(6);
    QCoreApplication::removeTranslator(&words);
    pumpEvents();

    // The count is unchanged, and none of the three grids holds a single option button.
    CHECK(QApplication::allWidgets().size() == widgets);
    for (const char* name : {"m_rateNumberGrid", "m_tipPresetGrid", "m_circulationGrid"}) {
        CAPTURE(name);
        CHECK(f.grid(name)->findChildren<KestromPushButton*>().isEmpty());
    }
}

TEST_CASE("job parameters: a grid first opened shows the rates, tips and language of that moment")
{
    JobChoices f;
    f.tick100ms();
    TableTranslator words("ToolsViewWidgets::ToolsViewConfigJobParam", {{"On", "Ein"}, {"Off", "Aus"}});
    QCoreApplication::installTranslator(&words);
    pumpEvents();
    // All these changes come after the page was shown and translated, and before any grid is
    // opened.
    f.setItem(DS_APPL_RATE_3, 4000);
    REQUIRE(unitSetSystem(UNIT_SYSTEM_US) == 1);
    NozzleFixture::setPreset(2, 6, 2);
    f.setItem(DS_CURRENT_TIP_PRESET, 2);

    // Options made only now take the German words installed earlier.
    ButtonGridWidget* circulation = openGrid(f.button("m_btnCirculation"));
    CHECK(gridOption(circulation, 0)->text() == "Aus");
    CHECK(gridOption(circulation, 1)->text() == "Ein");
    CHECK(gridOption(circulation, 0)->property("hasHighlightedBorder").toBool());
    circulation->close();
    pumpEvents();

    // 400 l/ha is 42.8 gal/ac.
    ButtonGridWidget* rates = openGrid(f.button("m_btnApplRateNumber"));
    // Rate 3 was changed to 4000 base units and is shown in US gallons, with the unit on a second
    // line.
    CHECK(gridOption(rates, 3)->text() == "42.8\ngal/ac");
    CHECK(gridOption(rates, 1)->property("hasHighlightedBorder").toBool());
    rates->close();
    pumpEvents();

    ButtonGridWidget* tips = openGrid(f.button("m_btnNozzleType"));
    // The label name carries the preset index, so preset 2 shows the tip that was set above.
    auto* name = tips->findChild<QLabel*>("m_tipPresetName2");
    REQUIRE(name != nullptr);
    CHECK(name->text() == "AIFF-03");
    CHECK(gridOption(tips, 2)->property("hasHighlightedBorder").toBool());
    tips->close();
    pumpEvents();
    QCoreApplication::removeTranslator(&words);
    pumpEvents();
}

TEST_CASE("job parameters: the tip grid's pictures lie on their buttons' faces")
{
    JobChoices f;
    ButtonGridWidget* tips = openGrid(f.button("m_btnNozzleType"));
    // The lambda hands checkGridPictures each option's picture label, found by the option's id.
    checkGridPictures(tips, [](KestromPushButton* option) {
        return option->findChild<QLabel*>(QStringLiteral("m_tipPresetImage%1").arg(option->id()));
    });
    tips->close();
    pumpEvents();
}
