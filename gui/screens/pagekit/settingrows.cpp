/*
 * Keeps a page's described labels and kept value targets in the order they were added. Every walk
 * skips a widget already destroyed, since its QPointer is then null, and calls a text or help
 * function only for a live widget.
 */
#include "settingrows.h"

#include "kestrompushbutton.h"
#include "settingpagekit.h"

#include <QAbstractButton>
#include <QLabel>

namespace ToolsViewWidgets {

void SettingRows::describe(KestromPushButton* label, RowDescription description)
{
    // Describing one label twice keeps two entries: showLabels sets both texts, the later one
    // showing, and help runs the first one that has a help function.
    mLabels.push_back({label, std::move(description)});
}

void SettingRows::keepValue(QWidget* target, std::function<QString()> text)
{
    mValues.push_back({target, std::move(text)});
}

void SettingRows::showLabels() const
{
    for (const Label& label : mLabels)
        if (!label.button.isNull() && label.description.label)
            SettingPageKit::setLabelText(label.button, label.description.label());
}

void SettingRows::showValues() const
{
    for (const Value& value : mValues) {
        if (value.target.isNull())
            continue;
        // Only buttons and QLabels get a text; for any other widget the text function is never
        // called.
        if (QAbstractButton* button = qobject_cast<QAbstractButton*>(value.target)) {
            // The same text shown on two lines (textfit.h) is no change: setting
            // it whole would repaint and fit the button again on every refresh.
            const QString text = value.text();
            const QString shown = button->text();
            // Example: the text "Flow rate", shown as "Flow" and "rate" on two lines, compares
            // equal once the break becomes a space, so nothing is set. A text with its own break
            // is set whenever it differs.
            if (shown != text && (text.contains(QLatin1Char('\n')) ||
                                  QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')) != text))
                button->setText(text);
        } else if (QLabel* label = qobject_cast<QLabel*>(value.target))
            label->setText(value.text());
    }
}

bool SettingRows::help(int id) const
{
    for (const Label& label : mLabels) {
        // A label without a help function is skipped, so a later label with the same id can answer
        // instead.
        if (label.button.isNull() || label.button->id() != id || !label.description.help)
            continue;
        label.description.help();
        return true;
    }
    return false;
}

}  // namespace ToolsViewWidgets
