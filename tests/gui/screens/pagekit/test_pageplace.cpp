// What the kit does for every page and menu: the pathway from the page's place,
// each part in the page's own translation context; re-translation on a
// language change; the bar's back, next and home.
#include "gui_test.h"
#include "kestrompushbutton.h"
#include "pathway.h"
#include "qtelidedlabel.h"
#include "settingpagekit.h"

#include <doctest/doctest.h>

#include <QSignalSpy>
#include <QTranslator>

using ToolsViewWidgets::Navigation;
using ToolsViewWidgets::Place;
using ToolsViewWidgets::SettingPageKit;
using ToolsViewWidgets::ToolsViewButtonBar;

// A page of the pattern, with the navigation it is given.
class KitPlacePage : public QWidget {
    Q_OBJECT
public:
    explicit KitPlacePage(QWidget* parent = nullptr) : QWidget(parent), kit(new SettingPageKit(this))
    {
        kit->retranslateWith(this, &KitPlacePage::retranslate);
    }
    SettingPageKit* kit;
    int retranslations = 0;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void retranslate() { ++retranslations; }
    void handleButtonBarPressed(int id) { kit->barPressed(id); }
};

// A menu's owner of a kit whose page is another widget.
class KitOwner : public QWidget {
    Q_OBJECT
public:
    int retranslations = 0;

public slots:
    void retranslate() { ++retranslations; }
};

namespace {

// Every declared part as "<context>:<text>", so that a part translated in
// another context than the one that declares it shows.
class ContextTexts : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* comment, int) const override
    {
        if (QByteArray(comment) != "pathway text")
            return QString();
        return QString::fromLatin1(context).section(QStringLiteral("::"), -1) + ':' + QString::fromUtf8(source);
    }
    bool isEmpty() const override { return false; }
};

// The translator in force for the fixture's life; widgets hear of it and of its end.
struct Translated {
    Translated()
    {
        QCoreApplication::installTranslator(&texts);
        pumpEvents();
    }
    ~Translated()
    {
        QCoreApplication::removeTranslator(&texts);
        pumpEvents();
    }
    ContextTexts texts;
};

QString pathway(Place place, std::vector<const char*> contexts)
{
    return ToolsViewWidgets::placePathway(place, contexts);
}

}  // namespace

TEST_CASE("a place's pathway: all parts while three or fewer, then the last two after \"...\"")
{
    guiApplication();
    struct Case {
        Place place;
        const char* shown;
    };
    const Case cases[] = {
        {Place::Data, "Data"},
        {Place::DataJobs, "Data->Jobs"},
        {Place::MachineOperation, "Settings->Machine->Operation"},
        {Place::FlowSensor, "...Calibrations->Flow Sensor"},
        {Place::NoPressure, "...Liquid Pressure Sensor->No Pressure"},
        {Place::OperationFilling1, "Operation->Filling (1)"},
        {Place::ConsoleDisplay2, "Console->Display (2)"},
        {Place::MakerService, "Settings->Velmar Only menu"},
        // Places that show another number of last parts after "...".
        {Place::ImplementParameters, "...Machine->Implement Parameters"},
        {Place::TestInputs3, "...Settings->Diagnostics->Test Inputs (3)"},
        {Place::PressureLog, "...Settings->Diagnostics->Pressure Log"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.shown);
        CHECK(pathway(c.place, {"QWidget", "QObject"}) == c.shown);
    }
}

TEST_CASE("each part is translated in the context of the page's class that declares it")
{
    guiApplication();
    Translated translated;
    SUBCASE("the page's own class")
    {
        CHECK(pathway(Place::MachineAlarms, {"ToolsViewWidgets::ConfigMachineAlarms", "QWidget", "QObject"}) ==
              "ConfigMachineAlarms:Settings->ConfigMachineAlarms:Machine->ConfigMachineAlarms:Alarms");
        // Only the parts shown are looked up, though the page declares all four.
        CHECK(pathway(Place::ImplementSpeedSensor, {"ToolsViewWidgets::ConfigMachineCalImplSpeedSensor"}) ==
              "...ConfigMachineCalImplSpeedSensor:Calibrations->"
              "ConfigMachineCalImplSpeedSensor:Implement Speed Sensor");
    }
    SUBCASE("a part the base class declares, in the base's context")
    {
        CHECK(pathway(Place::MinimumTankLevel, {"ToolsViewWidgets::ConfigMachineCalTankLevelSensorMin",
                                                "ToolsViewWidgets::ConfigMachineCalTankLevelSensorPoint",
                                                "WidgetTimedFocusUpdateQt", "QWidget", "QObject"}) ==
              "...ConfigMachineCalTankLevelSensorPoint:Tank Level Sensor->"
              "ConfigMachineCalTankLevelSensorMin:Minimum Tank Level");
    }
    SUBCASE("a part no class of the page declares stays as written")
    {
        CHECK(pathway(Place::MakerService, {"ToolsViewWidgets::ConfigVelmarOnly", "QWidget", "QObject"}) ==
              "Settings->Velmar Only menu");
        // Only the parts the class declares: the machine menu's "Settings", not "OEM".
        CHECK(pathway(Place::Oem, {"ToolsViewWidgets::ToolsViewConfigMachine"}) ==
              "ToolsViewConfigMachine:Settings->OEM");
    }
}

TEST_CASE("the kit shows the owner's place and sets it again, then the page's texts, on a language change")
{
    guiApplication();
    KitPlacePage page;
    page.kit->setPlace(Place::ConsoleSound);
    CHECK(page.kit->pathwayLabel()->text() == "Console->Sound");
    CHECK(page.retranslations == 0);
    {
        // The test page declares nothing: the parts stay English, the page re-translates.
        Translated translated;
        CHECK(page.retranslations == 1);
        CHECK(page.kit->pathwayLabel()->text() == "Console->Sound");
    }
    CHECK(page.retranslations == 2);
    // Other change events are not language changes.
    QEvent enabled(QEvent::EnabledChange);
    QCoreApplication::sendEvent(&page, &enabled);
    CHECK(page.retranslations == 2);
}

TEST_CASE("a menu's top page follows the menu's language changes, not its own")
{
    guiApplication();
    KitOwner menu;
    QWidget* top = new QWidget(&menu);
    SettingPageKit* kit = new SettingPageKit(top, &menu);
    CHECK(kit->owner() == &menu);
    kit->retranslateWith(&menu, &KitOwner::retranslate);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(top, &change);
    CHECK(menu.retranslations == 0);
    QCoreApplication::sendEvent(&menu, &change);
    CHECK(menu.retranslations == 1);
    // Once the top page and its kit are gone, the menu's change reaches nothing deleted.
    delete top;
    QCoreApplication::sendEvent(&menu, &change);
    CHECK(menu.retranslations == 1);
}

TEST_CASE("the bar's back, next and home by the page's navigation")
{
    guiApplication();
    // What ids 0 (back), 1 (next), 2 (home) and 7 emit: goBack, nextPage, ShowHomeView(2) or nothing.
    struct Case {
        const char* name;
        void (*navigate)(KitPlacePage*);
        const char* emitted[4];
    };
    const Case cases[] = {
        {"back and home",
         [](KitPlacePage* p) { p->kit->setNavigation<Navigation::BackHome>(p); },
         {"goBack", "", "home", ""}},
        {"a page of a pair",
         [](KitPlacePage* p) { p->kit->setNavigation<Navigation::BackNextHome>(p); },
         {"goBack", "nextPage", "home", ""}},
        {"home, and back for any other id",
         [](KitPlacePage* p) { p->kit->setNavigation<Navigation::HomeOrBack>(p); },
         {"goBack", "goBack", "home", "goBack"}},
    };
    for (const Case& c : cases) {
        KitPlacePage page;
        c.navigate(&page);
        QSignalSpy back(&page, &KitPlacePage::goBack);
        QSignalSpy next(&page, &KitPlacePage::nextPage);
        QSignalSpy home(&page, &KitPlacePage::ShowHomeView);
        const int ids[] = {ToolsViewButtonBar::Back, ToolsViewButtonBar::Next, ToolsViewButtonBar::Home, 7};
        for (int i = 0; i < 4; ++i) {
            CAPTURE(c.name);
            CAPTURE(ids[i]);
            back.clear(), next.clear(), home.clear();
            // Through the bar, as a touch reaches the kit.
            emit page.kit->buttonBar()->buttonTouched(ids[i]);
            QString emitted;
            if (back.count() == 1)
                emitted = "goBack";
            if (next.count() == 1)
                emitted = "nextPage";
            if (home.count() == 1 && home.at(0).at(0).toInt() == ToolsViewButtonBar::Home)
                emitted = "home";
            CHECK(back.count() + next.count() + home.count() <= 1);
            CHECK(emitted == c.emitted[i]);
        }
    }
}

TEST_CASE("the bar reaches the page's navigation once however often it is set; handlers forward to it")
{
    guiApplication();
    KitPlacePage page;
    page.kit->setNavigation<Navigation::BackHome>(&page);
    page.kit->setNavigation<Navigation::BackNextHome>(&page);
    QSignalSpy next(&page, &KitPlacePage::nextPage);
    emit page.kit->buttonBar()->buttonTouched(ToolsViewButtonBar::Next);
    CHECK(next.count() == 1);
    page.handleButtonBarPressed(ToolsViewButtonBar::Next);
    CHECK(next.count() == 2);
}

#include "test_pageplace.moc"
