#pragma once
// What the three regulation details pages share: the row frame (a label
// button without icon, a value button with a keypad of its own) and the
// number conversions of their rows without a unit quantity.
#include <cstdint>
#include <functional>

#include <QVBoxLayout>

#include "settingpagekit.h"

namespace ToolsViewWidgets {

namespace RegulationRows {

// A stored tenths item as shown: item / 10.
double tenths(uint32_t item);
// A keypad entry of a tenths row as stored: entry x 10 cut toward zero, at least 0.
uint32_t tenthsFromEntry(double entry);
// The same for the rows that round: entry x 10 + 0.5 cut toward zero, at least 0.
uint32_t tenthsFromEntryRounded(double entry);
// A whole-number entry as stored: cut toward zero, at least 0.
uint32_t wholeFromEntry(double entry);
// A tenths item's store limits as shown: the whole limits / 10.
double tenthsMinimum(uint32_t item);
double tenthsMaximum(uint32_t item);

// The keypad of a tenths row: the stored value / 10 with one decimal.
KeypadSetting tenthsSetting(uint32_t item, double minimum, double maximum, const QString& units, const QString& title);

void removeIcon(KestromPushButton* label);

// A row of a regulation details page: label and help, the value button's
// name, its edit slot and its text.
template <class Page>
struct Row {
    RowDescription description;
    const char* valueName;
    void (Page::*edit)();
    std::function<QString()> value;
};

// Lays out the rows in their order (help id = row): label buttons with text
// only and value buttons (the page makes a keypad per row itself); the column
// ends with a stretch of the given factor.
template <class Page, int count>
void build(SettingPageKit* kit, Page* page, const Row<Page> (&rows)[count], KestromPushButton** values, int endStretch)
{
    for (int row = 0; row < count; ++row) {
        removeIcon(kit->addRow(row, page, &Page::showHelp, rows[row].description));
        values[row] = kit->addRowValue(row, rows[row].valueName, page, rows[row].edit, rows[row].value);
    }
    kit->column()->insertStretch(1, 2);
    kit->column()->addStretch(endStretch);
}

}  // namespace RegulationRows
}  // namespace ToolsViewWidgets
