/*
 * Looks up a unit word for a page class. kPages ties each translation context to its own table of
 * entries, and each entry gives the metric and imperial source text and comment for one kind and
 * form. word() picks metric or imperial from the current unit system on every call and translates
 * in the page's context, so a change of system or language shows on the next call. The
 * QT_TRANSLATE_NOOP3 marks only let lupdate collect each text under its page's context; the
 * translation itself happens in word().
 */
#include "unitwords.h"

#include "units.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstring>

namespace UnitWords {

namespace {

// A text as lupdate sees it: its source and its comment ("" for none).
struct Text {
    // The untranslated text handed to QCoreApplication::translate; a catalog entry is found only
    // when this matches its source exactly.
    const char* source;
    // Handed to translate as the disambiguation, so texts with the same source but different
    // comments are separate catalog entries.
    const char* comment;
};

// One word of a page: the kind and form it answers, and its text for each unit system. word()
// compares only kind and form, so the first matching entry in a table wins.
struct Entry {
    Kind kind;
    Form form;
    // Used when unitGetSystem() reports UNIT_SYSTEM_METRIC.
    Text metric;
    // Used for every other unit system value.
    Text imperial;
};

// A page class's table as the half-open range from first to last within a static array, so word()
// can walk tables of any length.
struct Page {
    // Compared with strcmp against the context word() receives, so it must spell the class name
    // exactly as callers pass it, namespace included where the table has one.
    const char* context;
    const Entry* first;
    const Entry* last;
};

// Derives the end of the range from the array size at compile time: for a three-entry array, last
// is entries + 3, so an added entry is found without any separate count.
template <std::size_t N>
constexpr Page page(const char* context, const Entry (&entries)[N])
{
    return {context, entries, entries + N};
}

// Each page class's words in its own context, as its texts have always been.
const Entry kRegulationDetails[] = {
    {Kind::Pressure, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails", "bar", "metric unit of pressure"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails", "psi",
                        "Abbr for US unit of pressure, pounds per square inch")},
};

// Short and long flow words; no pressure entry, so a Pressure request in this context gives an
// empty QString.
const Entry kRegulationDetails2[] = {
    {Kind::Flow, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails2", "l/min", "abbr for liters per minute"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails2", "gal/min", "Abbr for gallons per minute")},
    {Kind::Flow, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails2", "liters/minute", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails2", "gallons/minute", "")},
};

// The same flow words as the table above, under ConfigOemRegulationDetails3's own context. The
// short forms' comments differ in letter case between the two, so each context keeps its own
// catalog entry.
const Entry kRegulationDetails3[] = {
    {Kind::Flow, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails3", "l/min", "Abbr for liters per minute"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails3", "gal/min", "Abbr for gallons per minute")},
    {Kind::Flow, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails3", "liters/minute", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemRegulationDetails3", "gallons/minute", "")},
};

// Volume and mass, each in short and long form.
const Entry kTankSetup[] = {
    {Kind::Volume, Form::Short, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "l", "Abbr for liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "gal", "Abbr for gallons")},
    {Kind::Volume, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "liters", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "gallons", "")},
    {Kind::Mass, Form::Short, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "kg", "Abbr for kilograms"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "lb", "Abbr for pounds")},
    {Kind::Mass, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "kilograms", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigOemTankSetup", "pounds", "")},
};

// Short pressure, and flow in both forms. The long flow word's metric text is the singular
// "liter/minute", and its comment is a single space, which is exactly what translate receives in
// this context.
const Entry kNozzleSetup2[] = {
    {Kind::Pressure, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "bar", "metric unit of pressure"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "psi",
                        "Abbr for US unit of pressure, pounds per square inch")},
    {Kind::Flow, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "l/min", "abbr for liters per minute"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "gal/min", "abbr for gallons per minute")},
    {Kind::Flow, Form::Long,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "liter/minute", " "),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", "gallons/minute", " ")},
};

// Spacing in both forms.
const Entry kRegulationParameters[] = {
    {Kind::Spacing, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamRegParam", "cm", "Abbr for centimetres"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamRegParam", "in", "Abbr for inches")},
    {Kind::Spacing, Form::Long,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamRegParam", "centimetres", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamRegParam", "inches", "")},
};

// Only the short spacing word; a Long request in this context gives an empty QString.
const Entry kSectionWidth[] = {
    {Kind::Spacing, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamSectWidth", "cm", "Abbr for centimetres"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamSectWidth", "in", "Abbr for inches")},
};

// Volume in both forms and the short density word; Density has no long entry.
const Entry kFilling[] = {
    {Kind::Volume, Form::Short, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "l", "abbr for liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "gal", "Abbr for gallon")},
    {Kind::Volume, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "liter", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "gallon", "")},
    {Kind::Density, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "kg/l", "abbr for kilograms/liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling", "lb/gal", "abbr for pounds/gallon")},
};

// Volume only, in both forms.
const Entry kFilling2[] = {
    {Kind::Volume, Form::Short, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling2", "l", "abbr for liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling2", "gal", "Abbr for gallon")},
    {Kind::Volume, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling2", "liter", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigFilling2", "gallon", "")},
};

// Speed in both forms.
const Entry kOperation[] = {
    {Kind::Speed, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigOperation", "km/h", "Abbr for kilometers per hour"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigOperation", "mph", "Abbr for miles per hour")},
    {Kind::Speed, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigOperation", "kilometers/hour", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigOperation", "miles/hour", "")},
};

// Volume in both forms.
const Entry kAlarms[] = {
    {Kind::Volume, Form::Short, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineAlarms", "l", "Abbr for liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineAlarms", "gal", "Abbr for gallon")},
    {Kind::Volume, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineAlarms", "liter", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineAlarms", "gallon", "")},
};

// Each calibration distance word includes its distance with the unit. The metric and imperial
// texts name different distances, not one distance in two units.
const Entry kSpeedSensor[] = {
    {Kind::CalibrationDistance, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", "100 m", "Short version of '100 meter'"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", "300 ft", "Short version of '300 feet'")},
    {Kind::CalibrationDistance, Form::Long,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", "100 meters",
                        "distance and units for Calibration Number definition"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", "300 feet",
                        "distance and units for Calibration Number definition")},
};

// Flow in both forms, plus a long calibration volume that carries its own amount, different for
// each system. There is no short calibration volume.
const Entry kFlowSensor[] = {
    {Kind::Flow, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "l/min", "Abbr for liters/minute"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "gal/min", "Abbr for gallons/minute")},
    {Kind::Flow, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "liters/minute", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "gallons/minute", "")},
    {Kind::CalibrationVolume, Form::Long,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "100 liters",
                        "minimum volume for Calibration sequence part 1."),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor", "25 gallons",
                        "minimum volume for Calibration sequence part 1.")},
};

// Volume in both forms.
const Entry kFlowSensor2[] = {
    {Kind::Volume, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor2", "l", "abbr for liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor2", "gal", "Abbr for gallon")},
    {Kind::Volume, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor2", "liter", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFlowSensor2", "gallon", "")},
};

// Pulses per volume in short form only, volume in both forms, and the long calibration volume.
// That last word has the same source and comment as the flow sensor table's, but lives in this
// page's own context.
const Entry kFillFlowSensor[] = {
    {Kind::PulsesPerVolume, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "p/l", "Abbr for pulses/liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "p/gal", "Abbr for pulses/gallon")},
    {Kind::Volume, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "l", "abbr for liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "gal", "Abbr for gallon")},
    {Kind::Volume, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "liter", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "gallon", "")},
    {Kind::CalibrationVolume, Form::Long,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "100 liters",
                        "minimum volume for Calibration sequence part 1."),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", "25 gallons",
                        "minimum volume for Calibration sequence part 1.")},
};

// Only the short volume word.
const Entry kTankLevelPoint[] = {
    {Kind::Volume, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorPoint", "l", "Abbr for liters"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorPoint", "gal", "Abbr for gallon")},
};

// Volume in both forms.
const Entry kTankShape[] = {
    {Kind::Volume, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape", "l", "Abbr for liter"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape", "gal", "Abbr for gallon")},
    {Kind::Volume, Form::Long,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape", "liter", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape", "gallon", "")},
};

// Rate and TurfRate share their metric texts and differ only in the imperial ones, so under the
// metric system both kinds give the same translated word.
const Entry kJobParameters[] = {
    {Kind::Pressure, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "bar", "metric unit of pressure"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "psi",
                        "Abbr for US unit of pressure, pounds per square inch")},
    {Kind::Rate, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "l/ha", "abbr for liters/hectare"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "gal/ac", "Abbr for gallons/acre")},
    {Kind::Rate, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "liters/hectare", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "gallon/acre", "")},
    {Kind::TurfRate, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "l/ha", "abbr for liters/hectare"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "gal/1000 sq ft",
                        "Abbr for gallons per 1000 square feet")},
    {Kind::TurfRate, Form::Long, QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "liters/hectare", ""),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ToolsViewConfigJobParam", "gallons/1000 square feet", "")},
};

// Only the short pressure word.
const Entry kMaximumPressure[] = {
    {Kind::Pressure, Form::Short,
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure", "bar", "metric unit of pressure"),
     QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure", "psi",
                        "Abbr for US unit of pressure, pounds per square inch")},
};

// Contexts need not carry a namespace: this table and the next use bare class names, and word()
// must be called with the same bare string.
const Entry kDropletSize[] = {
    {Kind::Pressure, Form::Short, QT_TRANSLATE_NOOP3("DropletSizeWidget", "bar", "Metric unit of pressure"),
     QT_TRANSLATE_NOOP3("DropletSizeWidget", "psi", "Abbr for US unit of pressure, pounds per square inch")},
    {Kind::Speed, Form::Short, QT_TRANSLATE_NOOP3("DropletSizeWidget", "km/h", "Abbr for kilometers per hour"),
     QT_TRANSLATE_NOOP3("DropletSizeWidget", "mph", "Abbr for miles per hour")},
};

// Rate and TurfRate in both forms, with one metric text for both kinds, as in the job parameters
// table.
const Entry kTopBar[] = {
    {Kind::Rate, Form::Short, QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "l/ha", "Abbr for liters per hectare"),
     QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "gal/ac", "Abbr for gallons per acre")},
    {Kind::Rate, Form::Long, QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "liters/hectare", ""),
     QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "gallons/acre", "")},
    {Kind::TurfRate, Form::Short, QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "l/ha", "Abbr for liters per hectare"),
     QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "gal/1000 sq ft", "Abbr for gallons per 1000 square feet")},
    {Kind::TurfRate, Form::Long, QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "liters/hectare", ""),
     QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "gallons/1000 square feet", "")},
};

// The contexts word() can resolve; a context not listed gives an empty QString for every kind.
// Each page() call repeats the context name, and it must match the NOOP contexts inside its table,
// because word() translates in the context it was given.
const Page kPages[] = {
    page("ToolsViewWidgets::ConfigOemRegulationDetails", kRegulationDetails),
    page("ToolsViewWidgets::ConfigOemRegulationDetails2", kRegulationDetails2),
    page("ToolsViewWidgets::ConfigOemRegulationDetails3", kRegulationDetails3),
    page("ToolsViewWidgets::ConfigOemTankSetup", kTankSetup),
    page("ToolsViewWidgets::ConfigMachineImplParamNozSetup2", kNozzleSetup2),
    page("ToolsViewWidgets::ConfigMachineImplParamRegParam", kRegulationParameters),
    page("ToolsViewWidgets::ConfigMachineImplParamSectWidth", kSectionWidth),
    page("ToolsViewWidgets::ToolsViewConfigFilling", kFilling),
    page("ToolsViewWidgets::ToolsViewConfigFilling2", kFilling2),
    page("ToolsViewWidgets::ToolsViewConfigOperation", kOperation),
    page("ToolsViewWidgets::ConfigMachineAlarms", kAlarms),
    page("ToolsViewWidgets::ConfigMachineCalImplSpeedSensor", kSpeedSensor),
    page("ToolsViewWidgets::ConfigMachineCalFlowSensor", kFlowSensor),
    page("ToolsViewWidgets::ConfigMachineCalFlowSensor2", kFlowSensor2),
    page("ToolsViewWidgets::ConfigMachineCalFillFlowSensor", kFillFlowSensor),
    page("ToolsViewWidgets::ConfigMachineCalTankLevelSensorPoint", kTankLevelPoint),
    page("ToolsViewWidgets::ConfigMachineCalTankLevelSensorShape", kTankShape),
    page("ToolsViewWidgets::ToolsViewConfigJobParam", kJobParameters),
    page("ToolsViewWidgets::ConfigMachineCalPressSensorMaxPressure", kMaximumPressure),
    page("DropletSizeWidget", kDropletSize),
    page("WorkTopInfoBarWidget", kTopBar),
};

}  // namespace

// Linear search: first the table by context, then the entry by kind and form, both in array order.
// At most 21 tables of up to five entries each are walked on every call.
QString word(const char* context, Kind kind, Form form)
{
    // The unit system is read on each call, never cached, so a system change applies to the next
    // lookup.
    const bool metric = unitGetSystem() == UNIT_SYSTEM_METRIC;
    for (const Page& page : kPages) {
        // The comparison is exact and case-sensitive.
        if (std::strcmp(page.context, context) != 0)
            continue;
        // If no entry matches, the outer loop goes on through the later tables. None of them
        // repeats a context, so the result is then the empty QString.
        for (const Entry* entry = page.first; entry != page.last; ++entry)
            if (entry->kind == kind && entry->form == form) {
                const Text& text = metric ? entry->metric : entry->imperial;
                // translate returns the source text itself when no loaded translator holds an
                // entry for this context, source and comment.
                return QCoreApplication::translate(context, text.source, text.comment);
            }
    }
    // An unknown context, or a kind and form the page's table lacks, gives an empty QString; the
    // caller gets no other sign of the miss.
    return QString();
}

}  // namespace UnitWords
