#pragma once
// Where each page stands in the menus, and the pathway label's text for it.
//
// A place is one level of the menus: the place above it and its own part of
// the pathway (English, translated with the comment "pathway text"). A page
// names its place; the pathway is composed from the parts of the places from
// the top down to it: "%1->%2" and "%1->%2->%3" while it is that short,
// "...%1->%2" with the last two parts below that, unless the place shows
// another number of last parts after "...".
//
// Every part is translated in the page's own translation context: the context
// of the page's class, or of the class it derives from, that declares the part.
// pathway.cpp lists the declarations, one message per page and part, as the
// translation files hold them. A part that no class of the page declares is
// shown as written.
#include <QString>

#include <vector>

class QObject;

namespace ToolsViewWidgets {

enum class Place {
    Home,  // above the menus of the home view: no part
    // The menus of the home view, with their pages.
    Data,
    DataJobs,
    DataCampaign,
    DataTotals,
    Tools,
    UnitsConverter,
    ConsoleMenu,
    Console,  // the console pages name their menu so
    ConsoleDisplay1,
    ConsoleDisplay2,
    ConsoleCultural,
    ConsoleSound,
    ConsoleAbout,
    // The working screen's own filling pages.
    Operation,
    OperationFilling1,
    OperationFilling2,
    // The settings entry, its pages and menus.
    Settings,
    JobParameters,
    MakerService,
    Machine,
    MachineFilling1,
    MachineFilling2,
    MachineOperation,
    MachineAlarms,
    ImplementParameters,
    SectionConfiguration,
    TipPresetSetup1,
    TipPresetSetup2,
    RegulationParameters,
    Calibrations,
    FlowSensor,
    ImplementSpeedSensor,
    FillFlowSensor,
    LiquidPressureSensor,
    NoPressure,
    MaximumPressure1,
    MaximumPressure2,
    TankLevelSensor,
    EmptyTank,
    MinimumTankLevel,
    MaximumTankLevel,
    TankShape,
    Oem,
    SensorPresence,
    OemImplementParameters1,
    OemImplementParameters2,
    ValveSetup,
    TankSetup,
    RegulationDetails1,
    RegulationDetails2,
    RegulationDetails3,
    ClearTotals,
    Diagnostics,
    TestInputs1,
    TestInputs2,
    TestInputs3,
    TestOutputs1,
    TestOutputs2,
    TestSectrix,
    AlarmLog,
    PressureLog,
};

// The pathway of place; each part shown is translated in the first of
// contexts (the most derived class first) that declares it.
QString placePathway(Place place, const std::vector<const char*>& contexts);

// The translation contexts of object's class and of the classes it derives
// from, the most derived first.
std::vector<const char*> translationContexts(const QObject* object);

}  // namespace ToolsViewWidgets
