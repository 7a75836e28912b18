/*
 * Builds the tank-level calibration menu and moves the tank calibration file between the console
 * and the USB stick. The constructor builds the whole top page at once: four calibration pages
 * with their buttons, plus import and export buttons whose state the kit ties to the stick. Import
 * and export each ask a yes/no popup whose answer reaches a slot later; export skips the question
 * when the stick holds no such file. File access goes through local helpers that read a regular
 * file whole, up to 1 MiB, and write by whole-file replacement.
 */
#include "configmachinecaltanklevel.h"

#include "calibrationmenugrid.h"
#include "configmachinecaltanklevelsensorpoints.h"
#include "configmachinecaltanklevelsensorshape.h"
#include "cpopupquery.h"
#include "filedesc.h"
#include "greyfellcommon.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"
#include "tank.h"
#include "thumbdrivewatcher.h"
#include "toolsmisc.h"

#include <QFile>

#include <sys/stat.h>

namespace ToolsViewWidgets {

namespace {

// Far above any tank calibration file (a few kilobytes): a larger one is not one.
constexpr qint64 kLargestFile = 1 << 20;
// The answers of the transfer questions.
constexpr int kYes = 1;
constexpr int kNo = 0;

// lstat does not follow links, so a dangling link still counts as existing, which lets
// writeWholeFile remove it.
bool pathExists(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

// The whole file, when it is a regular file that could be read.
bool readWholeFile(const std::string& path, std::string& content)
{
    // A link, a directory or a missing path is refused before anything is opened.
    if (!isRegularFile(path))
        return false;
    QFile file(QString::fromStdString(path));
    // The size is checked after opening; a file larger than 1,048,576 bytes is refused unread.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return false;
    const QByteArray bytes = file.readAll();
    // A short read counts as failure, so a partly read file is never passed on.
    if (bytes.size() != file.size())
        return false;
    content.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

// Something other than a regular file in the way (a link) is taken away first:
// the whole-file replacement refuses to write through it.
bool writeWholeFile(const std::string& path, const std::string& content)
{
    // Only something that is not a regular file is deleted. A missing path or a regular file goes
    // straight to the replacement, and a failed deletion stops the write.
    if (pathExists(path) && !isRegularFile(path) && !fileDelete(path))
        return false;
    // After the replacement, a regular file must stand at the path for the write to count.
    return fileReplace(path, content) && isRegularFile(path);
}

}  // namespace

// The stick path is the stick's root plus "/ShapeCal.ini". Both paths are fixed at construction.
ConfigMachineCalTankLevel::ConfigMachineCalTankLevel(QWidget* parent)
    : CalMenu(parent, "ConfigMachineCalTankLevel", "tankLevelTopPage"),
      mUsbFile((GreyfellCommon::usbRootPath() + QStringLiteral("/ShapeCal.ini")).toStdString()),
      mConfigFile(tankShapeCalPath())
{
    mKit->setPlace(Place::TankLevelSensor);
    mKit->retranslateWith(this, &ConfigMachineCalTankLevel::retranslate);

    mEmptyPage = new ConfigMachineCalTankLevelSensorEmpty(this);
    mMinPage = new ConfigMachineCalTankLevelSensorMin(this);
    mMaxPage = new ConfigMachineCalTankLevelSensorMax(this);
    mShapePage = new ConfigMachineCalTankLevelSensorShape(this);
    const int emptyIndex = mMenu->addPage(mEmptyPage);
    const int minIndex = mMenu->addPage(mMinPage);
    const int maxIndex = mMenu->addPage(mMaxPage);
    const int shapeIndex = mMenu->addPage(mShapePage);

    mEmptyButton = mMenu->addButton(emptyIndex, "m_emptyTankButton");
    mMinButton = mMenu->addButton(minIndex, "m_minTankLevelButton");
    mMaxButton = mMenu->addButton(maxIndex, "m_maxTankLevelButton");
    mShapeButton = mMenu->addButton(shapeIndex, "m_tankShapeButton");
    QWidget* top = mMenu->topPage();
    mExportButton = SettingPageKit::makeMenuButton(0, top, "m_exportButton");
    mExportButton->setSvgIcon(":/images/usb_export.svg", GuiGeometry::iconSize50());
    mImportButton = SettingPageKit::makeMenuButton(0, top, "m_importButton");
    mImportButton->setSvgIcon(":/images/usb_import.svg", GuiGeometry::iconSize50());
    connect(mImportButton, &KestromPushButton::takeAction, this, &ConfigMachineCalTankLevel::importTankCalibration);
    connect(mExportButton, &KestromPushButton::takeAction, this, &ConfigMachineCalTankLevel::exportTankCalibration);
    // Export needs a stick; import also a file of that name on it (a link does not count).
    mKit->addUsbButton(mExportButton);
    // The import button's extra check runs in the kit, so it is enabled only while a regular
    // ShapeCal.ini sits on the stick.
    mKit->addUsbButton(mImportButton, [this] { return isRegularFile(mUsbFile); });
    // Stick insertion and removal reach the kit through usbChange, which re-applies the button
    // states.
    connect(mKit->usbWatcher(), &CThumbDriveWatcher::Changed, this, &ConfigMachineCalTankLevel::usbChange);

    layOutCalibrationMenu(mKit, {mEmptyButton, mMinButton, mMaxButton, mShapeButton, mImportButton, mExportButton}, 10);
    retranslate();
}

void ConfigMachineCalTankLevel::usbChange(bool present)
{
    mKit->applyUsbState(present);
}

void ConfigMachineCalTankLevel::askTransfer(const QString& question,
                                            void (ConfigMachineCalTankLevel::*answered)(CPopupQuery*, int))
{
    // The popup answers kYes or kNo; the answer arrives later through the connected slot, not as a
    // return value.
    CPopupQuery* query = CPopupQuery::askYesNo(question, kYes, kNo);
    connect(query, &CPopupQuery::ResponseReceived, this, answered);
}

void ConfigMachineCalTankLevel::showTransferResult(const QString& title, const QString& result)
{
    SettingPageKit::showResult(title, result);
    // The watcher sees the stick's directory come and go, not files written into
    // it: the buttons follow the stick's content anew after every transfer.
    mKit->refreshUsbButtons();
}

void ConfigMachineCalTankLevel::importTankCalibration()
{
    askTransfer(
        tr("Import of tank sensor calibration data.\nAll tank sensor calibration data will be replaced. This will "
           "require new Empty, Minimum and Maximum calibration. Do you want to proceed?",
           "definition"),
        &ConfigMachineCalTankLevel::ImportResponseYesNoClicked);
}

void ConfigMachineCalTankLevel::ImportResponseYesNoClicked(CPopupQuery*, int answer)
{
    // Any answer other than kYes (1) leaves both files untouched.
    if (answer != kYes)
        return;
    const bool ok = importFromStick();
    showTransferResult(tr("Import Tank Sensor Calibration", "definition header"),
                       ok ? tr("Imported Tank Sensor Calibration successfully.", "definition")
                          : tr("Error occurred while importing Tank Sensor Calibration.", "definition"));
}

bool ConfigMachineCalTankLevel::importFromStick()
{
    // The console's own file is kept aside: whatever goes wrong, it is put back.
    std::string previous;
    const bool hadPrevious = pathExists(mConfigFile);
    // An existing console file that cannot be read stops the import before anything is written,
    // because it could not be restored afterwards.
    if (hadPrevious && !readWholeFile(mConfigFile, previous))
        return false;
    std::string imported;
    // The && short-circuits: the console file is overwritten only after the stick's file was read
    // completely.
    const bool copied = readWholeFile(mUsbFile, imported) && writeWholeFile(mConfigFile, imported);
    // The core deletes a file it refuses and keeps its items.
    if (copied && isRegularFile(mConfigFile) && tankShapeCalLoad(TANK_SHAPE_FILE_PARSE) != 0)
        return true;
    // Restore path: the previous content is written back, or, when there was none, the newly
    // written file is removed.
    if (hadPrevious)
        writeWholeFile(mConfigFile, previous);
    else if (pathExists(mConfigFile))
        fileDelete(mConfigFile);
    return false;
}

void ConfigMachineCalTankLevel::exportTankCalibration()
{
    // With no file on the stick, nothing would be overwritten, so the answer slot is called
    // directly with kYes and a null popup.
    if (!isRegularFile(mUsbFile)) {
        ExportResponseYesNoClicked(nullptr, kYes);
        return;
    }
    askTransfer(
        tr("Export of tank sensor calibration data.\nAn existing calibration file already exists on the USB drive "
           "and will be overwritten. Do you want to proceed?",
           "definition"),
        &ConfigMachineCalTankLevel::ExportResponseYesNoClicked);
}

void ConfigMachineCalTankLevel::ExportResponseYesNoClicked(CPopupQuery*, int answer)
{
    if (answer != kYes)
        return;
    const bool ok = exportToStick();
    showTransferResult(tr("Export Tank Sensor Calibration", "definition header"),
                       ok ? tr("Exported Tank Sensor Calibration successfully.", "definition")
                          : tr("Error occurred while exporting Tank Sensor Calibration.", "definition"));
}

bool ConfigMachineCalTankLevel::exportToStick()
{
    // The console's file anew from the calibration in use.
    tankShapeCalLoad(TANK_SHAPE_FILE_REWRITE);
    std::string content;
    // The stick's presence is checked first, so nothing is read or written once the stick is gone.
    return mKit->usbPresent() && readWholeFile(mConfigFile, content) && writeWholeFile(mUsbFile, content);
}

void ConfigMachineCalTankLevel::retranslate()
{
    // The import and export buttons show icons only, so they get no text here.
    mEmptyButton->setText(tr("Empty Tank", "button"));
    mMinButton->setText(tr("Minimum Tank Level", "button"));
    mMaxButton->setText(tr("Maximum Tank Level", "button"));
    mShapeButton->setText(tr("Tank Shape", "button"));
}

}  // namespace ToolsViewWidgets
