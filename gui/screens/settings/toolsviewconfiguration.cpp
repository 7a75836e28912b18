/*
 * Builds the settings entry as a PageMenu whose top page is made by buildTopPage() at first show,
 * while the five sub-pages are created and added to the menu's stack at once. Their stack indexes
 * are kept so that the installer code, the maker-service code and showMachineConfig() can switch
 * pages directly. The installer button is not an ordinary menu button: its press goes through
 * editPassword(), which skips the keypad when the installer code was already accepted, and
 * commitPassword(), which decides which page, if any, the entered number opens.
 */
#include "toolsviewconfiguration.h"

#include "configdiagnostics.h"
#include "configoem.h"
#include "configvelmaronly.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "guigeometry.h"
#include "pagemenu.h"
#include "settingsresources.h"
#include "toolsviewconfigjobparam.h"
#include "toolsviewconfigmachine.h"

#include <QGridLayout>
#include <QStackedWidget>

namespace ToolsViewWidgets {

namespace {

// The whole entered number: the keypad passes at most 1000000, and a code
// must match in full (a number a multiple of 65536 away is another number).
uint32_t enteredCode(double value)
{
    // Zero, negative and NaN entries all give 0, since NaN fails every comparison.
    if (!(value > 0.0))
        return 0;
    // Large values saturate instead of wrapping, so a huge entry can never land on a valid code by
    // overflow.
    if (value >= 4294967295.0)
        return UINT32_MAX;
    // The fraction is cut off, so 42.7 becomes 42.
    return static_cast<uint32_t>(value);
}

}  // namespace

ToolsViewConfiguration::ToolsViewConfiguration(QWidget* parent) : QWidget(parent)
{
    settingsScreensInitResources();
    setObjectName(QStringLiteral("ToolsViewConfiguration"));

    // Only the keypad is added to the top page now; the buttons, the grid and the texts come later
    // from the lambda, when buildTopPage() runs.
    mMenu = new PageMenu<ToolsViewConfiguration>(this, "settingsTopPage", [this] { buildTopPage(); });
    mKeypad = SettingPageKit::addKeypad(mMenu->topPage());

    mJobParam = new ToolsViewConfigJobParam(this);
    mMachine = new ToolsViewConfigMachine(this);
    mInstaller = new ConfigOem(this);
    mDiagnostics = new ConfigDiagnostics(this);
    mMakerService = new ConfigVelmarOnly(this);
    // The returned stack indexes are what editPassword(), commitPassword() and showMachineConfig()
    // later pass to setCurrentIndex().
    mJobParamIndex = mMenu->addPage(mJobParam);
    mMachineIndex = mMenu->addPage(mMachine);
    mInstallerIndex = mMenu->addPage(mInstaller);
    mDiagnosticsIndex = mMenu->addPage(mDiagnostics);
    mMakerServiceIndex = mMenu->addPage(mMakerService);
}

void ToolsViewConfiguration::buildTopPage()
{
    // mKit and the four buttons stay null until this runs, and retranslate() needs them, so it is
    // first called at the end of this method.
    mKit = mMenu->kit();
    mKit->setPlace(Place::Settings);
    mKit->retranslateWith(this, &ToolsViewConfiguration::retranslate);

    mJobParamButton = mMenu->addButton(mJobParamIndex, "m_jobParamButton");
    mMachineButton = mMenu->addButton(mMachineIndex, "m_machineButton");
    mDiagnosticsButton = mMenu->addButton(mDiagnosticsIndex, "m_diagnosticsButton");
    // The installer menu only through its code.
    mInstallerButton = new KestromPushButton(mInstallerIndex, mMenu->topPage());
    mInstallerButton->setObjectName(QStringLiteral("m_oemButton"));
    mInstallerButton->setMinimumSize(GuiGeometry::menuButtonSize());
    connect(mInstallerButton, &KestromPushButton::takeAction, this, &ToolsViewConfiguration::editPassword);

    QGridLayout* grid = mKit->rowGrid();
    grid->addWidget(mJobParamButton, 0, 0);
    grid->addWidget(mMachineButton, 0, 1);
    grid->addWidget(mInstallerButton, 1, 0);
    grid->addWidget(mDiagnosticsButton, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    retranslate();
}

QStackedWidget* ToolsViewConfiguration::pageStack() const
{
    return mMenu->stack();
}

void ToolsViewConfiguration::showTopPage()
{
    mMenu->showTopPage();
}

void ToolsViewConfiguration::showMachineConfig()
{
    pageStack()->setCurrentIndex(mMachineIndex);
}

void ToolsViewConfiguration::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ToolsViewConfiguration::editPassword()
{
    // After one accepted entry, DS_LAST_PASSWORD holds the installer code, and later presses go
    // straight to commitPassword() without the keypad.
    const uint16_t accepted = datastoreGetUint16(DS_LAST_PASSWORD);
    if (accepted == datastoreGetUint16(DS_SETTINGS_PASSWORD)) {
        commitPassword(accepted);
        return;
    }
    KeypadSetting setting;
    setting.value = 0;
    setting.minimum = 0;
    setting.maximum = 1000000;
    setting.decimals = 0;
    setting.units = tr("%");
    setting.title = tr("Password", "keyboard header");
    mMenu->kit()->openKeypad(mKeypad, setting, this, &ToolsViewConfiguration::commitPassword);
}

void ToolsViewConfiguration::commitPassword(double value)
{
    const uint32_t code = enteredCode(value);
    const uint16_t installerCode = datastoreGetUint16(DS_SETTINGS_PASSWORD);
    // The comparison uses the whole 32-bit number, so an entry such as 65536 plus the code does
    // not match.
    if (code == installerCode) {
        datastoreSetUint16(DS_LAST_PASSWORD, installerCode);
        pageStack()->setCurrentIndex(mInstallerIndex);
    } else if (code == MakerServiceCode) {
        pageStack()->setCurrentIndex(mMakerServiceIndex);
    }
}

void ToolsViewConfiguration::retranslate()
{
    mJobParamButton->setText(tr("Job Parameters", "button"));
    mMachineButton->setText(tr("Machine", "button"));
    mInstallerButton->setText(tr("OEM", "button"));
    mDiagnosticsButton->setText(tr("Diagnostics", "button"));
}

}  // namespace ToolsViewWidgets
