#pragma once
// The editing cycle of every numeric keypad and selection grid, on the settings
// pages and on the working screen alike: the editor's commit goes only to the
// slot of the setting being edited (earlier commit connections are cut, Qt's
// own connections to the editor stay), the keypad takes the setting's value,
// range and title, the grid marks the current choice, and the editor shows
// centred on the screen of the widget that opens it.
//
// Keypads and grids are modal pop-up windows (modalpopups.h): an alarm cancels
// whichever is open, without a commit, so the cycle has nothing of its own to
// close.
#include "buttongridwidget.h"
#include "numerickeypadwidget.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QWidget;

namespace ToolsViewWidgets {

// What the keypad shows and accepts for one setting.
struct KeypadSetting {
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    int decimals = 0;
    QString units;  // the unit's long name
    QString title;

    // Value and range of quantity q's item in display units, q's decimals.
    static KeypadSetting forQuantity(uint32_t q, const QString& longUnit);
    // A range the page gives itself (not an item's limits).
    static KeypadSetting forRange(double value, double minimum, double maximum, int decimals, const QString& units,
                                  const QString& title);
};

namespace EditorCycle {

// Cuts the keypad's commit connections and sets value, range and title.
void prepareKeypad(NumericKeypadWidget* keypad, const KeypadSetting& setting);
// Shows the editor above everything, centred on opener's screen (its window).
void showCentred(QWidget* editor, const QWidget* opener);

template <class Opener>
void openKeypad(NumericKeypadWidget* keypad, const KeypadSetting& setting, Opener* opener,
                void (Opener::*commit)(double))
{
    prepareKeypad(keypad, setting);
    QObject::connect(keypad, &NumericKeypadWidget::commitValue, opener, commit);
    showCentred(keypad, opener);
}

// A keypad without a range, which accepts every number: only the value is set
// (title and range stay as they are).
template <class Opener>
void openFreeKeypad(NumericKeypadWidget* keypad, double value, Opener* opener, void (Opener::*commit)(double))
{
    QObject::disconnect(keypad, &NumericKeypadWidget::commitValue, nullptr, nullptr);
    keypad->setValue(value);
    QObject::connect(keypad, &NumericKeypadWidget::commitValue, opener, commit);
    showCentred(keypad, opener);
}

template <class Opener>
void openGrid(ButtonGridWidget* grid, int current, Opener* opener, void (Opener::*commit)(int))
{
    QObject::disconnect(grid, &ButtonGridWidget::commitSelection, nullptr, nullptr);
    QObject::connect(grid, &ButtonGridWidget::commitSelection, opener, commit);
    grid->setHighlightedButton(current);
    showCentred(grid, opener);
}

}  // namespace EditorCycle

}  // namespace ToolsViewWidgets
