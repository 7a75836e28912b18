// The machine pages' choice grids make their options when first opened or
// asked about them: a page shown, refreshed and retranslated holds none, and
// the grid, once opened, shows them in the language and with the values of
// that moment; options once made follow later language changes.
#include "buttongridwidget.h"
#include "cfgdt_if.h"
#include "configmachinealarms.h"
#include "configmachineimplparamregparam.h"
#include "configmachineimplparamsectwidth.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "test_translator.h"
#include "toolsviewconfigfilling.h"
#include "toolsviewconfigoperation.h"

#include <QApplication>

#include <functional>

using namespace ToolsViewWidgets;

namespace {

// The page's one grid.
ButtonGridWidget* onlyGrid(QWidget* page)
{
    const QList<ButtonGridWidget*> grids = page->findChildren<ButtonGridWidget*>();
    REQUIRE(grids.size() == 1);
    return grids.first();
}

// Asks the grid its pages: the options it makes for that are counted.
int optionsMadeWhenAsked(ButtonGridWidget* grid)
{
    const int before = optionButtonsAlive();
    CHECK(grid->pageCount() >= 1);
    return optionButtonsAlive() - before;
}

struct Option {
    int id;
    const char* text;
    const char* translated;
    // The picture of an option without text.
    const char* icon;
};

}  // namespace

TEST_CASE("machine grids: options made at the first opening, in the language of that moment")
{
    struct Case {
        const char* name;
        std::function<QWidget*(ScreenFixture&)> show;
        const char* context;
        const char* value;
        std::vector<Option> options;
    };
    const Case cases[] = {
        {"alarms",
         [](ScreenFixture& f) {
             f.setItem(DS_SECTION_ALARM_ENABLED, 1);
             return showSettingPage<ConfigMachineAlarms>(f);
         },
         "ToolsViewWidgets::ConfigMachineAlarms",
         "m_sectionAlarmValue",
         {{1, "Enable", "Einschalten", nullptr}, {0, "Disable", "Ausschalten", nullptr}}},
        {"regulation",
         [](ScreenFixture& f) {
             f.setItem(DS_FLOW_SENSOR_PRESENT, 1);
             f.setItem(DS_PRESSURE_SENSOR_PRESENT, 1);
             f.setItem(DS_REGULATION_MODE, 1);
             return showSettingPage<ConfigMachineImplParamRegParam>(f);
         },
         "ToolsViewWidgets::ConfigMachineImplParamRegParam",
         "m_btnRegulModeSelection",
         {{1, "Flow", "Durchfluss", nullptr}, {0, "Pressure", "Druck", nullptr}}},
        {"filling",
         [](ScreenFixture& f) {
             f.setItem(DS_TANK_MAX_CONTENT, 3000);
             f.setItem(DS_DENSITY_FACTOR, 1000);
             auto* page = new ToolsViewConfigFilling(nullptr, true);
             f.placePage(page);
             return page;
         },
         "ToolsViewWidgets::ToolsViewConfigFilling",
         "m_densityTypeSelection",
         {{0, "Water", "Wasser", nullptr}, {1, "Fertilizer", "Dünger", nullptr}}},
        {"operation",
         [](ScreenFixture& f) {
             f.setItem(DS_SPEED_SOURCE, ToolsViewConfigOperation::Simulated);
             return showSettingPage<ToolsViewConfigOperation>(f);
         },
         "ToolsViewWidgets::ToolsViewConfigOperation",
         "m_speedSourceSelection",
         {{ToolsViewConfigOperation::Implement, "", "", ":/images/speed_wheel.svg"},
          {ToolsViewConfigOperation::CanSpeed, "", "", ":/images/gps.svg"},
          {ToolsViewConfigOperation::Simulated, "", "", ":/images/speed_simulated.svg"}}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ScreenFixture f;
        QWidget* page = c.show(f);
        ButtonGridWidget* grid = onlyGrid(page);
        QMap<QByteArray, QString> words;
        for (const Option& o : c.options)
            if (*o.text != '\0')
                words.insert(o.text, QString::fromUtf8(o.translated));
        TableTranslator language(c.context, words);

        // Refreshed and retranslated, shown and shown again: no option yet.
        f.tick100ms(3);
        QCoreApplication::installTranslator(&language);
        pumpEvents();
        showAgain(page);
        f.tick100ms(3);
        CHECK(optionsMadeWhenAsked(grid) == static_cast<int>(c.options.size()));
        CHECK(optionsMadeWhenAsked(grid) == 0);

        CHECK(openGrid(button(page, c.value)) == grid);
        for (const Option& o : c.options) {
            CAPTURE(o.id);
            KestromPushButton* option = gridOption(grid, o.id);
            REQUIRE(option != nullptr);
            CHECK(option->isVisible());
            CHECK(option->text().toStdString() == o.translated);
            if (o.icon != nullptr)
                CHECK(showsIcon(option, o.icon));
        }
        grid->close();
        pumpEvents();

        // Made, the options follow the language.
        QCoreApplication::removeTranslator(&language);
        pumpEvents();
        for (const Option& o : c.options)
            CHECK(gridOption(grid, o.id)->text().toStdString() == o.text);
    }
}

TEST_CASE("machine grids: the section grid makes each section's option the first time it offers it")
{
    ScreenFixture f;
    f.setItem(DS_NUMBER_OF_SECTIONS, 15);
    f.setItem(DS_TIP_SPACING, 500);
    for (uint32_t s = 1; s <= 15; ++s)
        cfgdtSetSectionTips(s, 4);
    f.setItem(DS_NUMBER_OF_SECTIONS, 9);
    auto* page = showSettingPage<ConfigMachineImplParamSectWidth>(f);
    ButtonGridWidget* grid = onlyGrid(page);

    // A count entered and the language changed before the grid was ever opened.
    enterValue(button(page, "m_btnSectionWidthValue"), "12");
    TableTranslator language("ToolsViewWidgets::ConfigMachineImplParamSectWidth",
                             {{"#%1\n%2 tips", "Teilbreite %1: %2 Düsen"}});
    QCoreApplication::installTranslator(&language);
    pumpEvents();
    // Twelve sections by the next show: the nine offered before were never made.
    f.setItem(DS_NUMBER_OF_SECTIONS, 12);
    showAgain(page);
    CHECK(optionsMadeWhenAsked(grid) == 12);
    tapButton(button(page, "m_btnSectionNoValue"));
    CHECK(shownButtonGrid() == grid);
    CHECK(gridOption(grid, 0)->text().toStdString() == "Teilbreite 1: 12 Düsen");
    CHECK(gridOption(grid, 11)->text().toStdString() == "Teilbreite 12: 4 Düsen");
    chooseGridOption(grid, 11);
    CHECK(page->selectedSection() == 11);

    // Fewer sections keep the options made; more make only those never made.
    f.setItem(DS_NUMBER_OF_SECTIONS, 3);
    showAgain(page);
    CHECK(optionsMadeWhenAsked(grid) == 0);
    CHECK(gridOptionIds(grid) == std::vector<int>{0, 1, 2});
    f.setItem(DS_NUMBER_OF_SECTIONS, 15);
    showAgain(page);
    CHECK(optionsMadeWhenAsked(grid) == 3);
    QCoreApplication::removeTranslator(&language);
    pumpEvents();
    tapButton(button(page, "m_btnSectionNoValue"));
    CHECK(gridOptionIds(grid).size() == 15);
    CHECK(gridOption(grid, 0)->text().toStdString() == "#1\n12 tips");
    CHECK(gridOption(grid, 14)->text().toStdString() == "#15\n4 tips");
    chooseGridOption(grid, 14);
    CHECK(page->selectedSection() == 14);
}
