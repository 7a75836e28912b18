/*
 * Builds the installer menu with its nine pages, two chains among them, and a grid of five page
 * buttons plus clear totals, import and export. Clear totals opens a keypad whose entry, if it
 * matches the stored code, switches the stack to the delete-totals page. Import asks first, copies
 * the stick's file beside the console's and swaps it in, then puts back both the file and any
 * changed datastore items if the core's read-in refuses it. Export writes the file straight to the
 * stick and syncs; the drive watcher keeps each button enabled only when it can work.
 */
#include "configoem.h"

#include "cdebug.h"
#include "cfgdt_if.h"
#include "cmdrunner.h"
#include "configoemdeletetotals.h"
#include "configoemimplparam.h"
#include "configoemimplparam2.h"
#include "configoemregulationdetails.h"
#include "configoemregulationdetails2.h"
#include "configoemregulationdetails3.h"
#include "configoemsensorpresence.h"
#include "configoemtanksetup.h"
#include "configoemvalvesetup.h"
#include "cpopupmessage.h"
#include "cpopupquery.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "filedesc.h"
#include "greyfellcommon.h"
#include "guigeometry.h"
#include "pagemenu.h"
#include "processevent.h"
#include "thumbdrivewatcher.h"
#include "toolsmisc.h"

#include <QFile>
#include <QGridLayout>
#include <QStackedWidget>

#include <cstdio>
#include <vector>

#include <sys/stat.h>

namespace ToolsViewWidgets {

namespace {

// Largest code the keypad accepts: seven digits.
constexpr uint32_t kMaxCode = 9999999;
// Times sync is run after an export, each run checked.
constexpr int kSyncCount = 3;

// Ids of the page buttons are the stack indexes of their pages.
const int kButtonPages[] = {ConfigOem::SensorPresencePage, ConfigOem::ImplParamPage, ConfigOem::ValveSetupPage,
                            ConfigOem::TankSetupPage, ConfigOem::RegulationDetailsPage};

// Anything at path, a dangling link included.
bool pathExists(const std::string& path)
{
    // lstat does not follow links, so a link whose target is gone still counts.
    struct stat status { };
    return lstat(path.c_str(), &status) == 0;
}

// Every item's bytes, to put back what a refused configuration file changed:
// the read-in may have set items before it found the fault.
std::vector<std::vector<uint8_t>> storeSnapshot()
{
    // One byte vector per item, indexed by item id; an item left empty is one that
    // restoreChangedItems skips.
    std::vector<std::vector<uint8_t>> items(DS_ITEM_COUNT);
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        // The read-in cannot set read-only items.
        if (dsCatalogue[id].readOnly != 0)
            continue;
        items[id].resize(datastoreGetSize(id));
        // An item of size zero stays empty, and a failed read clears it so that no partial bytes
        // are ever restored.
        if (!items[id].empty() && datastoreGetData(id, items[id].data()) != DS_OK)
            items[id].clear();
    }
    return items;
}

void restoreChangedItems(const std::vector<std::vector<uint8_t>>& items)
{
    // One scratch buffer, reused for every item's current bytes.
    std::vector<uint8_t> now;
    for (uint32_t id = 0; id < DS_ITEM_COUNT; ++id) {
        if (items[id].empty())
            continue;
        now.assign(items[id].size(), 0);
        // Only items whose bytes now differ are written back, so untouched items are not set
        // again.
        if (datastoreGetData(id, now.data()) == DS_OK && now != items[id])
            datastoreSetData(id, items[id].data());
    }
}

}  // namespace

// The stick path is a fixed name under the USB root; the console path comes from the configuration
// module.
ConfigOem::ConfigOem(QWidget* parent)
    : QWidget(parent), mStickFile(GreyfellCommon::usbRootPath() + QStringLiteral("/cfgfile.xml")),
      mConsoleFile(QString::fromStdString(cfgdtConfigFilePath()))
{
    setObjectName(QStringLiteral("ConfigOem"));
    mMenu = new PageMenu<ConfigOem>(this, "ConfigOemMenu");
    mKit = mMenu->kit();
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setPlace(Place::Oem);
    mKit->retranslateWith(this, &ConfigOem::retranslate);

    auto* sensorPresence = new ConfigOemSensorPresence(this);
    auto* implParam = new ConfigOemImplParam(this);
    auto* implParam2 = new ConfigOemImplParam2(this);
    auto* valveSetup = new ConfigOemValveSetup(this);
    auto* tankSetup = new ConfigOemTankSetup(this);
    auto* regulation1 = new ConfigOemRegulationDetails(this);
    auto* regulation2 = new ConfigOemRegulationDetails2(this);
    auto* regulation3 = new ConfigOemRegulationDetails3(this);
    auto* deleteTotals = new ConfigOemDeleteTotals(this);
    mMenu->addPage(sensorPresence);
    mMenu->addPage(implParam);
    mMenu->addPage(implParam2);
    mMenu->addPage(valveSetup);
    mMenu->addPage(tankSetup);
    mMenu->addPage(regulation1);
    mMenu->addPage(regulation2);
    mMenu->addPage(regulation3);
    mMenu->addPage(deleteTotals);
    // Only the first page of each chain appears in kButtonPages; the later pages get no menu
    // button of their own.
    mMenu->addChain(implParam, implParam2);
    mMenu->addChain(regulation1, regulation2, regulation3);

    static const char* const kButtonNames[] = {"m_btnSensorPresence", "m_btnImplementParameters", "m_btnValveSetup",
                                               "m_btnTankSetup", "m_btnRegulationDetails"};
    QWidget* menu = mMenu->topPage();
    QGridLayout* grid = new QGridLayout;
    grid->setSpacing(GuiGeometry::spacing1());
    // Two buttons per row from i / 2 and i % 2: i = 3 lands in row 1, column 1, and i = 4 in row
    // 2, column 0, beside clear totals at row 2, column 1.
    for (int i = 0; i < 5; ++i) {
        mPageButtons[i] = mMenu->addButton(kButtonPages[i], kButtonNames[i]);
        grid->addWidget(mPageButtons[i], i / 2, i % 2);
    }
    // Its press is connected to the code keypad; commitPassword opens the page only for the right
    // code.
    mClearTotalsButton = SettingPageKit::makeMenuButton(DeleteTotalsPage, menu, "m_btnClearTotals");
    connect(mClearTotalsButton, &KestromPushButton::takeAction, this, &ConfigOem::editClearTotalPassword);
    grid->addWidget(mClearTotalsButton, 2, 1);
    mImportButton = new KestromPushButton(menu);
    mImportButton->setObjectName(QStringLiteral("m_btnImportConfig"));
    mImportButton->setSvgIcon(":/images/usb_import.svg", GuiGeometry::iconSize50());
    connect(mImportButton, &KestromPushButton::takeAction, this, &ConfigOem::importConfig);
    grid->addWidget(mImportButton, 3, 0);
    mExportButton = new KestromPushButton(menu);
    mExportButton->setObjectName(QStringLiteral("m_btnExportConfig"));
    mExportButton->setSvgIcon(":/images/usb_export.svg", GuiGeometry::iconSize50());
    connect(mExportButton, &KestromPushButton::takeAction, this, &ConfigOem::exportConfig);
    grid->addWidget(mExportButton, 3, 1);
    // Only direct children of the menu get the menu-button size; nested widgets keep theirs.
    for (KestromPushButton* button : menu->findChildren<KestromPushButton*>())
        if (button->parentWidget() == menu)
            button->setMinimumSize(GuiGeometry::menuButtonSize());
    // Stretches of 1 above and 10 below keep the grid near the top of the column.
    mKit->column()->addStretch(1);
    mKit->column()->addLayout(grid);
    mKit->column()->addStretch(10);

    mKeypad = mKit->addKeypad();

    // The watcher is parented to the page for its lifetime, and the first usbChange call sets the
    // buttons for a stick already present.
    mUsbWatcher = new CThumbDriveWatcher(GreyfellCommon::usbRootPath().toStdString());
    mUsbWatcher->setParent(this);
    connect(mUsbWatcher, &CThumbDriveWatcher::Changed, this, &ConfigOem::usbChange);
    usbChange(mUsbWatcher->isPresent());
    retranslate();
}

ConfigOem::~ConfigOem() = default;

void ConfigOem::retranslate()
{
    mPageButtons[0]->setText(tr("Sensor Presence", "button"));
    mPageButtons[1]->setText(tr("Implement Parameters", "button"));
    mPageButtons[2]->setText(tr("Valve Setup", "button"));
    mPageButtons[3]->setText(tr("Tank Setup", "button"));
    mPageButtons[4]->setText(tr("Regulation Details", "button"));
    mClearTotalsButton->setText(tr("Clear Totals", "button"));
}

QStackedWidget* ConfigOem::pageStack() const
{
    return mMenu->stack();
}

void ConfigOem::showTopPage()
{
    mMenu->showTopPage();
}

void ConfigOem::showNextPage()
{
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "%s", "");
    mMenu->showNextPage();
}

void ConfigOem::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ConfigOem::editClearTotalPassword()
{
    // Whole codes from 0 to kMaxCode; the entry goes to commitPassword.
    mKit->openKeypad(mKeypad, KeypadSetting::forRange(0, 0, kMaxCode, 0, tr("%"), tr("Password", "keyboard header")),
                     this, &ConfigOem::commitPassword);
}

void ConfigOem::commitPassword(double value)
{
    // The whole number entered must be the code: 65536 more is another code.
    if (value < 0 || value > kMaxCode)
        return;
    // The cast drops any fraction, so 1234.9 matches a stored code of 1234.
    if (static_cast<uint32_t>(value) == datastoreGetUint16(DS_CLEAR_TOTALS_CODE))
        pageStack()->setCurrentIndex(DeleteTotalsPage);
}

void ConfigOem::usbChange(bool present)
{
    mExportButton->setEnabled(present);
    // Export needs only a stick; import also needs the stick's file to be a regular file.
    mImportButton->setEnabled(present && isRegularFile(mStickFile.toStdString()));
}

void ConfigOem::importConfig()
{
    // Answers are 1 for yes and 0 for no; ImportResponseYesNoClicked acts only on 1.
    CPopupQuery* query = CPopupQuery::askYesNo(
        tr("Import of Configuration Data.\nThe configuration and calibration data will be replaced. Do you want to "
           "proceed?",
           "definition"),
        1, 0);
    connect(query, &CPopupQuery::ResponseReceived, this, &ConfigOem::ImportResponseYesNoClicked);
}

bool ConfigOem::importStickFile()
{
    const std::string stick = mStickFile.toStdString();
    const std::string console = mConsoleFile.toStdString();
    // Beside the console file, in the same directory, so the later rename stays within one file
    // system.
    const std::string incoming = console + ".import";
    if (!isRegularFile(stick))
        return false;
    // The stick's file arrives whole beside the console's before it replaces it.
    std::remove(incoming.c_str());
    if (!fileCopy(incoming, stick, true)) {
        std::remove(incoming.c_str());
        return false;
    }
    // The console's current bytes are read before the swap so that a refused file can be undone;
    // an unreadable file ends the import before anything changes.
    QFile previousFile(mConsoleFile);
    const bool hadPrevious = isRegularFile(console);
    QByteArray previous;
    if (hadPrevious) {
        if (!previousFile.open(QIODevice::ReadOnly)) {
            std::remove(incoming.c_str());
            return false;
        }
        previous = previousFile.readAll();
        previousFile.close();
    }
    // From here the stick's file is the console's file; any failure before this point leaves the
    // console file untouched.
    if (std::rename(incoming.c_str(), console.c_str()) != 0) {
        std::remove(incoming.c_str());
        return false;
    }
    // The snapshot holds the values from before the read-in; a nonzero read-in result means the
    // file was accepted.
    const std::vector<std::vector<uint8_t>> items = storeSnapshot();
    if (ConfigurationReadIn(CFGDT_READ_IMPORT) != 0)
        return true;
    // Refused (and deleted by the read-in): the console keeps its own file and values.
    restoreChangedItems(items);
    // With no previous file the console is left without one, as it was before the import.
    if (hadPrevious)
        fileReplace(console, previous.constData(), static_cast<size_t>(previous.size()));
    else
        std::remove(console.c_str());
    return false;
}

void ConfigOem::ImportResponseYesNoClicked(CPopupQuery*, int answer)
{
    if (answer != 1)
        return;
    const bool imported = importStickFile();
    // Only an accepted file changed the configuration the core copies from.
    if (imported)
        processEvent(EV_CONFIG_IMPORTED, 0);
    // The user sees the result whether or not the import succeeded.
    SettingPageKit::showResult(tr("Import Configuration Data", "definition header"),
                               imported ? tr("Configuration Data was imported successfully.", "definition")
                                        : tr("Error occurred while importing Configuration Data.", "definition"));
}

void ConfigOem::exportConfig()
{
    // An existing regular file on the stick needs a confirmation before it is overwritten.
    if (isRegularFile(mStickFile.toStdString())) {
        CPopupQuery* query = CPopupQuery::askYesNo(
            tr("Export of Configuration Data.\nAn existing configuration file already exists on the USB drive and "
               "will be overwritten. Do you want to proceed?",
               "definition"),
            1, 0);
        connect(query, &CPopupQuery::ResponseReceived, this, &ConfigOem::ExportResponseYesNoClicked);
        return;
    }
    // With nothing to overwrite, the export runs at once as if yes were answered, with no query.
    ExportResponseYesNoClicked(nullptr, 1);
}

bool ConfigOem::exportToStick()
{
    const std::string stick = mStickFile.toStdString();
    // A link of that name goes; a regular file stays until the new one is whole.
    if (pathExists(stick) && !isRegularFile(stick))
        std::remove(stick.c_str());
    // A nonzero result from ConfigurationWrite means the file was written; the syncs still run
    // after a failed write.
    bool written = ConfigurationWrite(stick.c_str()) != 0;
    // Any of the three syncs failing marks the export failed, since the data may not have reached
    // the stick.
    for (int i = 0; i < kSyncCount; ++i)
        if (cmdRun("sync") == -1)
            written = false;
    return written;
}

void ConfigOem::ExportResponseYesNoClicked(CPopupQuery*, int answer)
{
    // Any answer other than 1 cancels the export.
    if (answer != 1)
        return;
    const bool exported = exportToStick();
    // The watcher sees the stick's directory only: the new file enables import here.
    usbChange(mUsbWatcher->isPresent());
    SettingPageKit::showResult(tr("Export Configuration Data", "definition header"),
                               exported ? tr("Configuration Data was exported successfully.", "definition")
                                        : tr("Error occurred while exporting Configuration Data.", "definition"));
}

}  // namespace ToolsViewWidgets
