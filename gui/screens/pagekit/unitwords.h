#pragma once
// The unit word that a page shows beside a value, picked for the kind of
// quantity and the unit system in force: metric words, or the imperial words
// for the imperial and US systems. Each page names its units in its own
// translation context, some with their own comments, so the words are kept
// per page class and translated in that class's context.
//
// Usage, in a page class:
//   UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Flow, UnitWords::Form::Short)
// staticMetaObject (not metaObject()) so that a base class's texts keep the
// base class's context in its derived pages. NH3 mode and turf units choose
// the kind (Mass for Volume, TurfRate for Rate) where the page's texts do.
#include <QString>

namespace UnitWords {

enum class Kind {
    Volume,               // l, gal
    Mass,                 // kg, lb
    Flow,                 // l/min, gal/min
    Pressure,             // bar, psi
    Speed,                // km/h, mph
    Spacing,              // cm, in
    Rate,                 // l/ha, gal/ac
    TurfRate,             // l/ha, gal/1000 sq ft
    Density,              // kg/l, lb/gal
    PulsesPerVolume,      // p/l, p/gal
    CalibrationVolume,    // the least volume of a flow-meter calibration
    CalibrationDistance,  // the distance of a speed-sensor calibration
};

// Short is the abbreviation beside a value, Long the name in a keypad's range
// and in help texts.
enum class Form { Short, Long };

// The word of the kind in the form, translated in context; empty when that
// page class shows no such word.
QString word(const char* context, Kind kind, Form form = Form::Short);

}  // namespace UnitWords
