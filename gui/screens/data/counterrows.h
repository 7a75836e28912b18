#pragma once
// The area, amount and working-time counters as the data pages show them, and
// the three rows that hold them on the campaign and totals pages: help labels
// in column 1 (ids 0 to 2) and counter labels in column 2. Formats and words
// are the page's own tr() texts, so that every page keeps its context.
#include "counterlabel.h"
#include "countertexts.h"
#include "settingpagekit.h"

#include <array>
#include <cstdint>

class QLabel;

namespace ToolsViewWidgets {

// The counter items and the quantities they show through.
struct CounterItems {
    uint32_t area;
    uint32_t volume;
    uint32_t time;
    uint32_t areaQuantity;
    uint32_t volumeQuantity;
    uint32_t massQuantity;
};

// The page's translations: "%L1 %2" for area and amount, "%1h %2m" for time.
struct CounterFormats {
    CounterUnitWords words;
    QString area;
    QString amount;
    QString time;
};

// Area (two decimals), amount (none) and time of the items, in the unit
// system, turf and NH3 flags in force.
void showCounters(QLabel* area, QLabel* amount, QLabel* time, const CounterFormats& formats, const CounterItems& items);

class CounterRows {
public:
    enum { AreaRow = 0, AmountRow = 1, TimeRow = 2, RowCount = 3 };

    // The rows, each label followed by its value "m_areaValue",
    // "m_volumeValue", "m_timeValue"; a label's touch calls help(row).
    template <class Page>
    void build(SettingPageKit* kit, Page* page, void (Page::*help)(int))
    {
        static const char* const kValueNames[RowCount] = {"m_areaValue", "m_volumeValue", "m_timeValue"};
        for (int row = 0; row < RowCount; ++row) {
            mLabels[row] = kit->addLabelButton(row, page, help);
            mValues[row] = addCounterLabel(kit, row, kValueNames[row]);
        }
    }

    void setLabelTexts(const QString& area, const QString& amount, const QString& time);
    void show(const CounterFormats& formats, const CounterItems& items);

private:
    std::array<KestromPushButton*, RowCount> mLabels{};
    std::array<QLabel*, RowCount> mValues{};
};

}  // namespace ToolsViewWidgets
