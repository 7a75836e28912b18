// The installer pages' choice grids make their options when first opened: a
// page shown, refreshed and retranslated holds none, each grid makes its own
// alone, in the language and for the section count of that moment, and
// options once made follow later language changes.
#include "configoemimplparam.h"
#include "configoemimplparam2.h"
#include "configoemvalvesetup.h"
#include "installer_drive.h"
#include "test_translator.h"

#include <QApplication>

#include <functional>
#include <string>

using namespace ToolsViewWidgets;

namespace {

// Pumps events after closing, so the close has taken effect before the next grid is opened or the
// page is checked.
void closeGrid(ButtonGridWidget* grid)
{
    grid->close();
    pumpEvents();
}

// One option of a grid: its id in the grid, its English text and the text the test language gives
// for it.
struct Option {
    int id;
    const char* text;
    const char* translated;
};

// A value button of the page, by object name, with the options its grid is expected to make.
struct Choice {
    const char* value;
    std::vector<Option> options;
};

}  // namespace

TEST_CASE("installer grids: options made at the first opening of their grid, in the language of that moment")
{
    // Each case gives how to show its page, the translation context of the page class and the
    // page's choice buttons.
    struct Case {
        const char* name;
        std::function<QWidget*(ScreenFixture&)> show;
        const char* context;
        std::vector<Choice> choices;
    };
    const Case cases[] = {
        {"implement parameters",
         [](ScreenFixture& f) {
             // Five sections and circulation mode 1 are stored before the first show, yet the grid
             // made later must still hold all three circulation options.
             f.setItem(DS_NUMBER_OF_SECTIONS, 5);
             f.setItem(DS_CIRCULATION_MODE, 1);
             return showSettingPage<ConfigOemImplParam>(f);
         },
         "ToolsViewWidgets::ConfigOemImplParam",
         {{"m_btnCirculationValue", {{0, "None", "Keine"}, {1, "Semi", "Halb"}, {2, "Full", "Voll"}}}}},
        {"valve set-up",
         [](ScreenFixture& f) { return showSettingPage<ConfigOemValveSetup>(f); },
         "ToolsViewWidgets::ConfigOemValveSetup",
         {{"m_btnRegValveTypeValue", {{0, "Throttle", "Drossel"}, {1, "Bypass", "Umgehung"}}},
          {"m_btnSectionValveTypeValue", {{0, "2-way", "2-Wege"}, {1, "3-way", "3-Wege"}}},
          {"m_btnSectionValveBehaviorValue", {{0, "Independent", "Eigenständig"}, {1, "Follow Master", "Folgt"}}}}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        ScreenFixture f;
        QWidget* page = c.show(f);
        // Every English option text of the page maps to its translation, all under the one context
        // of the page class.
        QMap<QByteArray, QString> words;
        for (const Choice& choice : c.choices)
            for (const Option& o : choice.options)
                words.insert(o.text, QString::fromUtf8(o.translated));
        TableTranslator language(c.context, words);
        // The ticks run before the translator exists, so whatever the page does on its timer after
        // the show happens in English.
        f.tick100ms(3);
        // Installing the translator sends a language change to the widgets while no grid exists
        // yet.
        QCoreApplication::installTranslator(&language);
        pumpEvents();
        // A second show after the language change, still before any grid has been opened.
        showAgain(page);
        f.tick100ms(3);

        std::vector<ButtonGridWidget*> grids;
        for (const Choice& choice : c.choices) {
            CAPTURE(std::string(choice.value));
            int made = 0;
            // The count written into made is the number of options created during this opening;
            // all of them must be created now, not before.
            ButtonGridWidget* grid = openCounting(page, choice.value, &made);
            grids.push_back(grid);
            CHECK(made == static_cast<int>(choice.options.size()));
            for (const Option& o : choice.options) {
                CAPTURE(o.id);
                REQUIRE(gridOption(grid, o.id) != nullptr);
                CHECK(gridOption(grid, o.id)->isVisible());
                // The texts come out in the test language, because the options are only made after
                // the translator was installed.
                CHECK(gridOption(grid, o.id)->text().toStdString() == o.translated);
            }
            closeGrid(grid);
        }

        // Removing the translator sends another language change, back to the English texts.
        QCoreApplication::removeTranslator(&language);
        pumpEvents();
        for (size_t i = 0; i < c.choices.size(); ++i) {
            int made = 0;
            // The same grid object comes back and nothing new is made: options made once are kept
            // between openings.
            CHECK(openCounting(page, c.choices[i].value, &made) == grids[i]);
            CHECK(made == 0);
            // The kept options have followed the language change back to English.
            for (const Option& o : c.choices[i].options)
                CHECK(gridOption(grids[i], o.id)->text().toStdString() == o.text);
            closeGrid(grids[i]);
        }
    }
}

TEST_CASE("installer grids: the pair grid offers the pairs of the section count when first opened")
{
    ScreenFixture f;
    // Ten sections at the first show.
    f.setItem(DS_NUMBER_OF_SECTIONS, 10);
    auto* page = showSettingPage<ConfigOemImplParam2>(f);
    // Twelve sections by the next show: the grid for ten was never made.
    f.setItem(DS_NUMBER_OF_SECTIONS, 12);
    // Shown again with twelve sections before any grid has been opened.
    showAgain(page);
    f.tick100ms(3);

    int made = 0;
    ButtonGridWidget* pairs = openCounting(page, "m_btnPair1", &made);
    // Twelve sections give eleven adjacent pairs, ids 0 to 10, from 1+2 up to 11+12; n sections
    // give n-1 pairs.
    CHECK(made == 11);
    CHECK(gridOption(pairs, 0)->text() == "1+2");
    CHECK(gridOption(pairs, 10)->text() == "11+12");
    CHECK(gridOption(pairs, 11) == nullptr);
    closeGrid(pairs);
    // The switch grid is a grid of its own; for twelve sections it offers nine switches, #1 to #9.
    ButtonGridWidget* switches = openCounting(page, "m_btnSwitch1", &made);
    CHECK(switches != pairs);
    CHECK(made == 9);
    for (int id = 0; id < 9; ++id)
        CHECK(gridOption(switches, id)->text() == QString("#%1").arg(id + 1));
    closeGrid(switches);

    // Eleven sections: the next show lets go of the pairs made for twelve, and
    // the grid makes those of eleven when opened again.
    f.setItem(DS_NUMBER_OF_SECTIONS, 11);
    // The live option buttons are counted before the show, to measure what the show releases.
    const int before = optionButtonsAlive();
    showAgain(page);
    // The show releases exactly the eleven pair options made for twelve sections.
    CHECK(optionButtonsAlive() == before - 11);
    // The same pair grid object is opened again and refilled with ten pairs, 1+2 up to 10+11.
    CHECK(openCounting(page, "m_btnPair1", &made) == pairs);
    CHECK(made == 10);
    CHECK(gridOption(pairs, 9)->text() == "10+11");
    CHECK(gridOption(pairs, 10) == nullptr);
    // Choosing the last pair writes its text onto the page's first pair button.
    chooseGridOption(pairs, 9);
    CHECK(page->findChild<KestromPushButton*>("m_btnPair1")->text() == "10+11");
}
