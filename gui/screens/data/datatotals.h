#pragma once
// The totals page: the machine's lifetime area, amount and working time,
// refreshed every 100 ms while shown. Read-only: the totals cannot be cleared
// here. Index 3 of the data menu's page stack; built at its first show.
#include "counterpage.h"
#include "counterrows.h"

namespace ToolsViewWidgets {

class DataTotals : public CounterPage {
    Q_OBJECT
public:
    explicit DataTotals(QWidget* parent = nullptr);

public slots:
    void retranslate() override;
    void showHelp(int id);

private:
    void buildInside() override;
    CounterUnitWords unitWords() const;
    void refreshValues() override;

    CounterRows mRows;
};

}  // namespace ToolsViewWidgets
