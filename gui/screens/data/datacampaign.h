#pragma once
// The campaign counters page: area, amount and working time summed over all
// jobs of the season, refreshed every 100 ms while shown, and cleared on the
// operator's confirmation (the core clears them on EV_CLEAR_CAMPAIGN_COUNTERS).
// Index 2 of the data menu's page stack; built at its first show.
#include "counterpage.h"
#include "counterrows.h"

class CPopupQuery;
class KestromPushButton;

namespace ToolsViewWidgets {

class DataCampaign : public CounterPage {
    Q_OBJECT
public:
    explicit DataCampaign(QWidget* parent = nullptr);

public slots:
    void retranslate() override;
    void showHelp(int id);
    void clearCounters();
    void ResponseYesNoClicked(CPopupQuery* query, int code);

private:
    enum { ClearRow = CounterRows::RowCount };
    void buildInside() override;
    CounterUnitWords unitWords() const;
    void refreshValues() override;

    CounterRows mRows;
    KestromPushButton* mClearLabel = nullptr;
    KestromPushButton* mClearButton = nullptr;
};

}  // namespace ToolsViewWidgets
