#pragma once
// Test Outputs (2): single section valves switched on or off by hand, and all
// of them off. The page holds at most fifteen sections, whatever the
// configuration claims; it never touches a section past them. Showing the page
// puts the core's outputs into test mode; hiding it ends test mode.
#include "diagnosticstestpage.h"

#include <array>

class ButtonGridWidget;
class KestromPushButton;

namespace ToolsViewWidgets {

class ConfigDiagnosticsTestOutputs2 : public DiagnosticsTestPage {
    Q_OBJECT
public:
    enum { SectionSlots = 15 };

    explicit ConfigDiagnosticsTestOutputs2(QWidget* parent = nullptr);
    ~ConfigDiagnosticsTestOutputs2() override;

    // Sections this page can drive: the physical section outputs, at most the slots.
    static int sectionOutputCount();
    int sectionButtonCount() const { return mButtonsInGrid; }

signals:
    void nextPage();

public slots:
    void editSectionNumber();
    void commitSectionNumber(int index);
    void editSectionState();
    void commitSectionState(int state);
    void setAllSections();
    void updateButtonSectionStates();
    void updateNoOfSections();

private:
    enum { NumberRow = 0, StateRow = 1, AllOffRow = 2 };
    void buildRows();
    // Each test starts with every section off and section 1 selected.
    void testShown() override;
    // The section's number and state, as its option shows them.
    QString sectionText(int index) const;
    QWidget* buttonStore();

    KestromPushButton* mStateLabel = nullptr;
    ButtonGridWidget* mSectionGrid = nullptr;
    ButtonGridWidget* mStateGrid = nullptr;
    // Keeps the section buttons while the grid does not hold them.
    QWidget* mButtonStore = nullptr;
    // Each made the first time the grid holds it.
    std::array<KestromPushButton*, SectionSlots> mSectionButtons{};
    // The sections the grid offers, made or not.
    int mButtonsInGrid = 0;
    std::array<int, SectionSlots> mSectionStates{};
    int mSelected = 0;
    int mSectionCount = 9;
    int mOutputCount = 0;
};

}  // namespace ToolsViewWidgets
