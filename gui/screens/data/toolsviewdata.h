#pragma once
// The data menu (the view stack's data page): a top page with the jobs,
// campaign and totals buttons and the save-CSV button, which asks the core to
// write every counter to the USB stick, and the three counter pages in a page
// stack of its own. Home from any of them returns the stack to the top page
// before the home view is asked for. The menu's top page and each counter
// page build their inside at their first show.
#include <QWidget>

class KestromPushButton;
class QStackedWidget;

namespace ToolsViewWidgets {

class DataCampaign;
class DataJobs;
class DataTotals;
class SettingPageKit;
template <typename Menu>
class PageMenu;

class ToolsViewData : public QWidget {
    Q_OBJECT
public:
    explicit ToolsViewData(QWidget* parent = nullptr);

    QStackedWidget* pageStack() const;
    // Asking for a counter page builds its inside: the caller looks into it.
    DataJobs* jobsPage() const;
    DataCampaign* campaignPage() const;
    DataTotals* totalsPage() const;

signals:
    void ShowHomeView();

public slots:
    void showTopPage();
    void handleButtonBarPressed(int id);
    void saveCsvData();
    void dataSaved(bool ok);

private:
    // The top page's kit, buttons and texts, at its first show.
    void buildTopPage();
    void retranslate();

    PageMenu<ToolsViewData>* mMenu;
    SettingPageKit* mKit = nullptr;
    DataJobs* mJobs;
    DataCampaign* mCampaign;
    DataTotals* mTotals;
    int mJobsIndex = 0;
    int mCampaignIndex = 0;
    int mTotalsIndex = 0;
    KestromPushButton* mJobsButton = nullptr;
    KestromPushButton* mCampaignButton = nullptr;
    KestromPushButton* mTotalsButton = nullptr;
    KestromPushButton* mSaveCsvButton = nullptr;
};

}  // namespace ToolsViewWidgets
