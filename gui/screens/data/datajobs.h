#pragma once
// The jobs page: picks the active job (1 to 10 on the keypad; the core makes
// the requested job active), shows its start time, area, amount, distance and
// working time every 100 ms while shown, clears its counters on the operator's
// confirmation and asks the core for its PDF report on the USB stick. Index 1
// of the data menu's page stack; built at its first show, its keypad before.
#include "counterpage.h"
#include "countertexts.h"

class CPopupQuery;
class KestromPushButton;
class NumericKeypadWidget;
class QLabel;

namespace ToolsViewWidgets {

class DataJobs : public CounterPage {
    Q_OBJECT
public:
    explicit DataJobs(QWidget* parent = nullptr);

public slots:
    void editJobNumber();
    void commitJobNumber(double value);
    void clearJobData();
    void saveJobData();
    void showHelp(int id);
    void ResponseYesNoClicked(CPopupQuery* query, int code);
    void JobDataSaved(bool ok);

private:
    void buildInside() override;
    CounterUnitWords unitWords() const;
    // The job button and the active job's counters.
    void refreshValues() override;

    KestromPushButton* mJobButton = nullptr;
    NumericKeypadWidget* mKeypad = nullptr;
    QLabel* mStartValue = nullptr;
    QLabel* mAreaValue = nullptr;
    QLabel* mAmountValue = nullptr;
    QLabel* mDistanceValue = nullptr;
    QLabel* mTimeValue = nullptr;
    KestromPushButton* mClearButton = nullptr;
    KestromPushButton* mSavePdfButton = nullptr;
};

}  // namespace ToolsViewWidgets
