/*
 * Builds the pathway text a page shows for a Place. It climbs the parent links of kPlaces from the
 * place up to Home and keeps the last few parts. Each part is translated in the first caller
 * context that declares it in kDeclarations, and the parts are joined with "->". A leading "..."
 * is added when parts were dropped or when the place fixes its count. translationContexts supplies
 * the contexts as the object's class names, most derived first. Both tables are read-only and a
 * static_assert ties kPlaces to the enumeration; texts come from QCoreApplication::translate on
 * each call, so a pathway rebuilt after the installed translators change comes out in the new
 * language.
 */
#include "pathway.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QStringList>

#include <cstring>
#include <iterator>

namespace ToolsViewWidgets {

namespace {

// One row per place, giving its parent, its English part and an optional fixed count of shown
// parts. Through the parent links the rows form a tree rooted at Home.
struct PlaceEntry {
    // Must equal the row's index in kPlaces; inOrder checks this at compile time, and entry()
    // depends on it.
    Place place;
    // The place one level up. Home is its own parent and is where every climb in placePathway
    // stops, so each place's chain of parents has to reach Home for the climb to end.
    Place parent;
    // The English text of this level, and also the source text searched for in kDeclarations. Only
    // Home's part is null, and it is never read, because the climb stops before it reaches Home.
    const char* part;
    // The last parts shown after "..." whatever the depth; 0: by the depth.
    int shownParts;
};

// In the order of the enumeration.
constexpr PlaceEntry kPlaces[] = {
    {Place::Home, Place::Home, nullptr, 0},
    {Place::Data, Place::Home, "Data", 0},
    {Place::DataJobs, Place::Data, "Jobs", 0},
    {Place::DataCampaign, Place::Data, "Campaign", 0},
    {Place::DataTotals, Place::Data, "Totals", 0},
    {Place::Tools, Place::Home, "Tools", 0},
    {Place::UnitsConverter, Place::Tools, "Units Converter", 0},
    {Place::ConsoleMenu, Place::Home, "Console Settings", 0},
    {Place::Console, Place::Home, "Console", 0},
    {Place::ConsoleDisplay1, Place::Console, "Display (1)", 0},
    {Place::ConsoleDisplay2, Place::Console, "Display (2)", 0},
    {Place::ConsoleCultural, Place::Console, "Cultural", 0},
    {Place::ConsoleSound, Place::Console, "Sound", 0},
    {Place::ConsoleAbout, Place::Console, "About", 0},
    {Place::Operation, Place::Home, "Operation", 0},
    {Place::OperationFilling1, Place::Operation, "Filling (1)", 0},
    {Place::OperationFilling2, Place::Operation, "Filling (2)", 0},
    {Place::Settings, Place::Home, "Settings", 0},
    {Place::JobParameters, Place::Settings, "Job Parameters", 0},
    {Place::MakerService, Place::Settings, "Velmar Only menu", 0},
    {Place::Machine, Place::Settings, "Machine", 0},
    {Place::MachineFilling1, Place::Machine, "Filling (1)", 0},
    {Place::MachineFilling2, Place::Machine, "Filling (2)", 0},
    {Place::MachineOperation, Place::Machine, "Operation", 0},
    {Place::MachineAlarms, Place::Machine, "Alarms", 0},
    {Place::ImplementParameters, Place::Machine, "Implement Parameters", 2},
    {Place::SectionConfiguration, Place::ImplementParameters, "Section Configuration", 0},
    {Place::TipPresetSetup1, Place::ImplementParameters, "Tip Preset Setup (1)", 0},
    {Place::TipPresetSetup2, Place::ImplementParameters, "Tip Preset Setup (2)", 0},
    {Place::RegulationParameters, Place::ImplementParameters, "Regulation Parameters", 0},
    {Place::Calibrations, Place::Machine, "Calibrations", 0},
    {Place::FlowSensor, Place::Calibrations, "Flow Sensor", 0},
    {Place::ImplementSpeedSensor, Place::Calibrations, "Implement Speed Sensor", 0},
    {Place::FillFlowSensor, Place::Calibrations, "Fill Flow Sensor", 0},
    {Place::LiquidPressureSensor, Place::Calibrations, "Liquid Pressure Sensor", 0},
    {Place::NoPressure, Place::LiquidPressureSensor, "No Pressure", 0},
    {Place::MaximumPressure1, Place::LiquidPressureSensor, "Maximum Pressure (1)", 0},
    {Place::MaximumPressure2, Place::LiquidPressureSensor, "Maximum Pressure (2)", 0},
    {Place::TankLevelSensor, Place::Calibrations, "Tank Level Sensor", 0},
    {Place::EmptyTank, Place::TankLevelSensor, "Empty Tank", 0},
    {Place::MinimumTankLevel, Place::TankLevelSensor, "Minimum Tank Level", 0},
    {Place::MaximumTankLevel, Place::TankLevelSensor, "Maximum Tank Level", 0},
    {Place::TankShape, Place::TankLevelSensor, "Tank Shape", 0},
    {Place::Oem, Place::Settings, "OEM", 0},
    {Place::SensorPresence, Place::Oem, "Sensor Presence", 0},
    {Place::OemImplementParameters1, Place::Oem, "Implement Parameters (1)", 0},
    {Place::OemImplementParameters2, Place::Oem, "Implement Parameters (2)", 0},
    {Place::ValveSetup, Place::Oem, "Valve Setup", 0},
    {Place::TankSetup, Place::Oem, "Tank Setup", 0},
    {Place::RegulationDetails1, Place::Oem, "Regulation Details (1)", 0},
    {Place::RegulationDetails2, Place::Oem, "Regulation Details (2)", 0},
    {Place::RegulationDetails3, Place::Oem, "Regulation Details (3)", 0},
    {Place::ClearTotals, Place::Oem, "Clear Totals", 0},
    {Place::Diagnostics, Place::Settings, "Diagnostics", 0},
    {Place::TestInputs1, Place::Diagnostics, "Test Inputs (1)", 3},
    {Place::TestInputs2, Place::Diagnostics, "Test Inputs (2)", 3},
    {Place::TestInputs3, Place::Diagnostics, "Test Inputs (3)", 3},
    {Place::TestOutputs1, Place::Diagnostics, "Test Outputs (1)", 3},
    {Place::TestOutputs2, Place::Diagnostics, "Test Outputs (2)", 3},
    {Place::TestSectrix, Place::Diagnostics, "Test Sectrix", 3},
    {Place::AlarmLog, Place::Diagnostics, "Alarm Log", 3},
    {Place::PressureLog, Place::Diagnostics, "Pressure Log", 3},
};

// One translatable message in the form QT_TRANSLATE_NOOP3 yields, a braced pair of source and
// comment. The members must stay in that order for the table's initialisers to land in the right
// fields.
struct Message {
    // Compared byte for byte with a place's part, so a declaration only matches when its text
    // equals the kPlaces text exactly, including any "(1)" or "(2)" suffix.
    const char* source;
    // Handed to QCoreApplication::translate as the disambiguation, so the look-up picks the entry
    // recorded as pathway text rather than another message with the same source in that context.
    const char* comment;
};

// Pairs a class-name context with one part that pages of that class may show in their pathway. A
// part declared for none of a page's contexts stays in English.
struct Declaration {
    // Compared with the names from translationContexts, so it has to be the namespace-qualified
    // class name that QMetaObject::className returns, as every row here is written.
    const char* context;
    // Only the source and the disambiguation, since the macro drops its scope argument from the
    // value it yields.
    Message message;
};

// Every page's parts in the page's own context, as the translation files hold
// them: a page declares the parts its pathway shows, some pages also the parts
// above those. The context stands twice: the translation tools read the
// messages, the look-up the first column.
const Declaration kDeclarations[] = {
    {"ToolsViewWidgets::ConfigDiagnostics",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnostics", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnostics",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnostics", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestAbsc",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestAbsc", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestAbsc",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestAbsc", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestAbsc",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestAbsc", "Test Sectrix", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs", "Test Inputs (1)", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs2", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs2", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs2", "Test Inputs (2)", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs3",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs3", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs3",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs3", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestInputs3",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestInputs3", "Test Inputs (3)", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestOutputs", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestOutputs", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestOutputs", "Test Outputs (1)", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestOutputs2", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestOutputs2", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::ConfigDiagnosticsTestOutputs2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigDiagnosticsTestOutputs2", "Test Outputs (2)", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineAlarms",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineAlarms", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineAlarms",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineAlarms", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineAlarms",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineAlarms", "Alarms", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFillFlowSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFillFlowSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFillFlowSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "Calibrations", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFillFlowSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "Fill Flow Sensor", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFlowSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFlowSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFlowSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "Calibrations", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFlowSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "Flow Sensor", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFlowSensor2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor2", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFlowSensor2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor2", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFlowSensor2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor2", "Calibrations", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalFlowSensor2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor2", "Flow Sensor", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalImplSpeedSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalImplSpeedSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalImplSpeedSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", "Calibrations", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalImplSpeedSensor",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", "Implement Speed Sensor", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure", "Liquid Pressure Sensor",
                        "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure", "Maximum Pressure (1)",
                        "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure2", "Liquid Pressure Sensor",
                        "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure2", "Maximum Pressure (2)",
                        "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalPressSensorNoPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressSensorNoPressure", "Liquid Pressure Sensor",
                        "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalPressSensorNoPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressSensorNoPressure", "No Pressure", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressure", "Calibrations", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressure", "Liquid Pressure Sensor", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalTankLevel",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevel", "Calibrations", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalTankLevel",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevel", "Tank Level Sensor", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalTankLevelSensorEmpty",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorEmpty", "Empty Tank", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalTankLevelSensorMax",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorMax", "Maximum Tank Level", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalTankLevelSensorMin",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorMin", "Minimum Tank Level", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalTankLevelSensorPoint",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorPoint", "Tank Level Sensor", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape", "Tank Level Sensor", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape", "Tank Shape", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalibrations",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalibrations", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalibrations",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalibrations", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineCalibrations",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalibrations", "Calibrations", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParam", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParam", "Implement Parameters", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamNozSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamNozSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamNozSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Implement Parameters", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamNozSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Tip Preset Setup (1)", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamNozSetup2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamNozSetup2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamNozSetup2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "Implement Parameters", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamNozSetup2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "Tip Preset Setup (2)", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamRegParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamRegParam", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamRegParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamRegParam", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamRegParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamRegParam", "Implement Parameters", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamRegParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamRegParam", "Regulation Parameters", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamSectWidth",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamSectWidth", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamSectWidth",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamSectWidth", "Machine", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamSectWidth",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamSectWidth", "Implement Parameters", "pathway text")},
    {"ToolsViewWidgets::ConfigMachineImplParamSectWidth",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamSectWidth", "Section Configuration", "pathway text")},
    {"ToolsViewWidgets::ConfigOem", QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOem", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOem", QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOem", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemDeleteTotals",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemDeleteTotals", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemDeleteTotals",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemDeleteTotals", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemDeleteTotals",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemDeleteTotals", "Clear Totals", "pathway text")},
    {"ToolsViewWidgets::ConfigOemImplParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemImplParam", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemImplParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemImplParam", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemImplParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemImplParam", "Implement Parameters (1)", "pathway text")},
    {"ToolsViewWidgets::ConfigOemImplParam2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemImplParam2", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemImplParam2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemImplParam2", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemImplParam2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemImplParam2", "Implement Parameters (2)", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails", "Regulation Details (1)", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails2", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails2", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails2", "Regulation Details (2)", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails3",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails3", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails3",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails3", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemRegulationDetails3",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails3", "Regulation Details (3)", "pathway text")},
    {"ToolsViewWidgets::ConfigOemSensorPresence",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemSensorPresence", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemSensorPresence",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemSensorPresence", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemSensorPresence",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemSensorPresence", "Sensor Presence", "pathway text")},
    {"ToolsViewWidgets::ConfigOemTankSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemTankSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemTankSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "Tank Setup", "pathway text")},
    {"ToolsViewWidgets::ConfigOemValveSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemValveSetup", "Settings", "pathway text")},
    {"ToolsViewWidgets::ConfigOemValveSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemValveSetup", "OEM", "pathway text")},
    {"ToolsViewWidgets::ConfigOemValveSetup",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemValveSetup", "Valve Setup", "pathway text")},
    {"ToolsViewWidgets::DataCampaign", QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataCampaign", "Data", "pathway text")},
    {"ToolsViewWidgets::DataCampaign",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataCampaign", "Campaign", "pathway text")},
    {"ToolsViewWidgets::DataJobs", QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataJobs", "Data", "pathway text")},
    {"ToolsViewWidgets::DataJobs", QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataJobs", "Jobs", "pathway text")},
    {"ToolsViewWidgets::DataLogAlarms",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataLogAlarms", "Settings", "pathway text")},
    {"ToolsViewWidgets::DataLogAlarms",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataLogAlarms", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::DataLogAlarms",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataLogAlarms", "Alarm Log", "pathway text")},
    {"ToolsViewWidgets::DataLogPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataLogPressure", "Settings", "pathway text")},
    {"ToolsViewWidgets::DataLogPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataLogPressure", "Diagnostics", "pathway text")},
    {"ToolsViewWidgets::DataLogPressure",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataLogPressure", "Pressure Log", "pathway text")},
    {"ToolsViewWidgets::DataTotals", QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataTotals", "Data", "pathway text")},
    {"ToolsViewWidgets::DataTotals", QT_TRANSLATE_NOOP3("ToolsViewWidgets::DataTotals", "Totals", "pathway text")},
    {"ToolsViewWidgets::MiscUnitsConverter",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::MiscUnitsConverter", "Tools", "pathway text")},
    {"ToolsViewWidgets::MiscUnitsConverter",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::MiscUnitsConverter", "Units Converter", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigFilling",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "Settings", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigFilling",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "Machine", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigFilling",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "Filling (1)", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigFilling",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "Operation", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigFilling2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling2", "Settings", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigFilling2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling2", "Machine", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigFilling2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling2", "Filling (2)", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigFilling2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling2", "Operation", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigJobParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "Settings", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigJobParam",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "Job Parameters", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigMachine",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigMachine", "Settings", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigMachine",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigMachine", "Machine", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigOperation",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigOperation", "Settings", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigOperation",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigOperation", "Machine", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfigOperation",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigOperation", "Operation", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConfiguration",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfiguration", "Settings", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsole",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsole", "Console Settings", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleAbout",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleAbout", "Console", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleAbout",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleAbout", "About", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleCulture",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleCulture", "Console", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleCulture",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleCulture", "Cultural", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleDisplay",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleDisplay", "Console", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleDisplay",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleDisplay", "Display (1)", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleDisplay2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleDisplay2", "Console", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleDisplay2",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleDisplay2", "Display (2)", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleSound",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleSound", "Console", "pathway text")},
    {"ToolsViewWidgets::ToolsViewConsoleSound",
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConsoleSound", "Sound", "pathway text")},
    {"ToolsViewWidgets::ToolsViewData", QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewData", "Data", "pathway text")},
    {"ToolsViewWidgets::ToolsViewMisc", QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewMisc", "Tools", "pathway text")},
};

// True only when row i holds place i for every row and the table has exactly PressureLog's value
// plus one rows; entry() needs both to index the table by enumerator.
constexpr bool inOrder()
{
    // A missing, extra or reordered row makes some row's place differ from its index, which stops
    // the build instead of showing a wrong pathway at run time.
    for (size_t i = 0; i < std::size(kPlaces); ++i)
        if (static_cast<size_t>(kPlaces[i].place) != i)
            return false;
    // The count check catches an extra row whose place value matches its index past PressureLog,
    // which the loop alone would accept.
    return std::size(kPlaces) == static_cast<size_t>(Place::PressureLog) + 1;
}
// A place inserted into the enumeration before PressureLog needs its row at the same position
// here, or the following indices shift and this assertion fails.
static_assert(inOrder(), "one entry per place, in the order of the enumeration");

// Precondition: place is one of the enumerated places, since there is no bounds check.
const PlaceEntry& entry(Place place)
{
    // The underlying enumerator value is the row index: 0 for Home and 1 for Data, as inOrder
    // proves.
    return kPlaces[static_cast<int>(place)];
}

// Returns the translation of one part for the first context, in the caller's order, that declares
// it. With the order from translationContexts, a page's own class wins over its base classes. For
// a page of class ConfigMachineCalPressSensorMaxPressure at MaximumPressure1, both Liquid Pressure
// Sensor and Maximum Pressure (1) are declared under that class and are translated there.
QString translatedPart(const char* part, const std::vector<const char*>& contexts)
{
    // Contexts form the outer loop, so a declaration under an earlier context wins even when a
    // later context declares the same part; within one context the first matching row is used.
    // Each context scans the whole table.
    for (const char* context : contexts)
        for (const Declaration& declared : kDeclarations)
            if (std::strcmp(declared.context, context) == 0 && std::strcmp(declared.message.source, part) == 0)
                return QCoreApplication::translate(context, part, declared.message.comment);
    // When no context declares the part it is shown in its English source, read as UTF-8. This
    // happens, for example, for a page whose class and bases all lack rows in kDeclarations.
    return QString::fromUtf8(part);
}

}  // namespace

// Returns the pathway for place, with parts translated through contexts, which is usually
// translationContexts of the page. Home has no parts: depth and shown are both 0 and the result is
// an empty string without "...".
QString placePathway(Place place, const std::vector<const char*>& contexts)
{
    // Parts from the topmost level down to place itself, filled by the climb below.
    std::vector<const char*> chain;
    // Each step inserts at the front, so the last part added ends up first. For FlowSensor the
    // climb meets Flow Sensor, Calibrations, Machine and Settings, and leaves them as Settings,
    // Machine, Calibrations, Flow Sensor.
    for (Place at = place; at != Place::Home; at = entry(at).parent)
        chain.insert(chain.begin(), entry(at).part);
    // The number of levels below Home: 1 for Settings, 4 for FlowSensor and 5 for
    // MaximumPressure1, whose parts are Settings, Machine, Calibrations, Liquid Pressure Sensor
    // and Maximum Pressure (1).
    const int depth = static_cast<int>(chain.size());
    // A row's fixed count overrides the depth rule. The fixed counts in kPlaces are 2 or 3, and
    // each is no greater than its place's depth of 3. The loop below needs that, since it starts
    // at depth minus shown.
    const int fixed = entry(place).shownParts;
    // Without an override, places up to three levels deep show every part and deeper places show
    // their last two. MachineAlarms at depth 3 shows 3 parts; FlowSensor at depth 4 and
    // MaximumPressure1 at depth 5 show 2.
    const int shown = fixed > 0 ? fixed : (depth <= 3 ? depth : 2);
    // Holds the translated parts in display order. join puts "->" only between parts, so a single
    // part has no arrow.
    QStringList parts;
    // Takes the last shown parts of the chain. For FlowSensor, i runs from 2 to 3, which gives
    // Calibrations and Flow Sensor; for MaximumPressure1, it runs from 3 to 4.
    for (int i = depth - shown; i < depth; ++i)
        parts << translatedPart(chain[i], contexts);
    // For FlowSensor this gives "Calibrations->Flow Sensor" before any prefix.
    const QString joined = parts.join(QStringLiteral("->"));
    // The condition is (fixed > 0 || shown < depth), because the conditional operator binds more
    // loosely than ||. FlowSensor gives "...Calibrations->Flow Sensor" and MachineAlarms gives
    // "Settings->Machine->Alarms" without a prefix. TestInputs1 shows all three of its parts, yet
    // still starts with "..." because its count is fixed. ImplementParameters gives
    // "...Machine->Implement Parameters", dropping Settings.
    return fixed > 0 || shown < depth ? QStringLiteral("...") + joined : joined;
}

// Returns the class names of object's meta-object and of each superclass, most derived first and
// ending with QObject; that order lets translatedPart prefer a page's own declarations. object
// must not be null. For a class without a meta-object of its own, the list begins at its nearest
// ancestor that has one.
std::vector<const char*> translationContexts(const QObject* object)
{
    // One entry per class from the dynamic class upward. A page class derived from another page
    // class gets both names, its own first.
    std::vector<const char*> contexts;
    // metaObject() is virtual, so the walk starts at the object's dynamic class even when called
    // through a base pointer. superClass() returns null above QObject, which ends the loop.
    for (const QMetaObject* meta = object->metaObject(); meta != nullptr; meta = meta->superClass())
        contexts.push_back(meta->className());
    // The names live in the static meta-object data, so the returned pointers remain valid while
    // the program runs and can be kept for later placePathway calls.
    return contexts;
}

}  // namespace ToolsViewWidgets
