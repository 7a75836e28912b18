/*
 * Builds keypad settings, either from a quantity's item or from a range the page gives, and holds
 * the two steps every editor open shares. The header's openKeypad calls prepareKeypad, connects
 * the commit to the opener's slot, then calls showCentred.
 */
#include "editorcycle.h"

#include "guigeometry.h"
#include "pagevalues.h"

#include <QWidget>

namespace ToolsViewWidgets {

KeypadSetting KeypadSetting::forQuantity(uint32_t q, const QString& longUnit)
{
    KeypadSetting setting;
    // The title stays empty here; callers set it afterwards.
    setting.value = PageValues::itemDisplayValue(q);
    setting.minimum = PageValues::itemDisplayMinimum(q);
    setting.maximum = PageValues::itemDisplayMaximum(q);
    setting.decimals = PageValues::decimals(q);
    setting.units = longUnit;
    return setting;
}

KeypadSetting KeypadSetting::forRange(double value, double minimum, double maximum, int decimals, const QString& units,
                                      const QString& title)
{
    KeypadSetting setting;
    setting.value = value;
    setting.minimum = minimum;
    setting.maximum = maximum;
    setting.decimals = decimals;
    setting.units = units;
    setting.title = title;
    return setting;
}

namespace EditorCycle {

void prepareKeypad(NumericKeypadWidget* keypad, const KeypadSetting& setting)
{
    // Only the setting being edited may receive the commit. Only the commit:
    // Qt's own connections to the keypad (the style sheet's clean-up when it
    // is destroyed) must stay.
    QObject::disconnect(keypad, &NumericKeypadWidget::commitValue, nullptr, nullptr);
    keypad->setValue(setting.value);
    keypad->setRange(setting.minimum, setting.maximum, setting.decimals, setting.units);
    keypad->setTitle(setting.title);
}

void showCentred(QWidget* editor, const QWidget* opener)
{
    // Shown and raised first, then positioned using the editor's own width and height.
    editor->show();
    editor->raise();
    const QPoint centred = GuiGeometry::centeredPosition(editor->width(), editor->height());
    const QPoint global = opener->window()->mapToGlobal(centred);
    // A top-level editor is moved in global coordinates, a child editor in its parent's
    // coordinates.
    editor->move(editor->isWindow() ? global : editor->parentWidget()->mapFromGlobal(global));
}

}  // namespace EditorCycle

}  // namespace ToolsViewWidgets
