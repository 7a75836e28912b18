#pragma once
// The tank-level sensor's calibration menu: the empty, minimum, maximum and
// shape calibrations in a page stack of its own, and the transfer of the tank
// calibration file "ShapeCal.ini" between the console's configuration
// directory and the root of the USB stick, each way after a question where a
// file would be replaced. A transfer never leaves a part of a file behind:
// export writes beside the stick's file and replaces it; a failed import puts
// the console's previous file back, so the calibration it holds stays.
#include <QString>
#include "calmenu.h"

#include <string>

class CPopupQuery;
class KestromPushButton;

namespace ToolsViewWidgets {

class ConfigMachineCalTankLevelSensorEmpty;
class ConfigMachineCalTankLevelSensorMax;
class ConfigMachineCalTankLevelSensorMin;
class ConfigMachineCalTankLevelSensorShape;

class ConfigMachineCalTankLevel : public CalMenu {
    Q_OBJECT
public:
    explicit ConfigMachineCalTankLevel(QWidget* parent = nullptr);

    SettingPageKit* kit() const { return mKit; }
    ConfigMachineCalTankLevelSensorEmpty* emptyPage() const { return mEmptyPage; }
    ConfigMachineCalTankLevelSensorMin* minimumPage() const { return mMinPage; }
    ConfigMachineCalTankLevelSensorMax* maximumPage() const { return mMaxPage; }
    ConfigMachineCalTankLevelSensorShape* shapePage() const { return mShapePage; }
    KestromPushButton* importButton() const { return mImportButton; }
    KestromPushButton* exportButton() const { return mExportButton; }

public slots:
    void usbChange(bool present);
    void importTankCalibration();
    void exportTankCalibration();
    void ImportResponseYesNoClicked(CPopupQuery* query, int answer);
    void ExportResponseYesNoClicked(CPopupQuery* query, int answer);

private:
    void retranslate();
    void askTransfer(const QString& question, void (ConfigMachineCalTankLevel::*answered)(CPopupQuery*, int));
    void showTransferResult(const QString& title, const QString& result);
    bool importFromStick();
    bool exportToStick();

    const std::string mUsbFile;
    const std::string mConfigFile;
    ConfigMachineCalTankLevelSensorEmpty* mEmptyPage;
    ConfigMachineCalTankLevelSensorMin* mMinPage;
    ConfigMachineCalTankLevelSensorMax* mMaxPage;
    ConfigMachineCalTankLevelSensorShape* mShapePage;
    KestromPushButton* mEmptyButton;
    KestromPushButton* mMinButton;
    KestromPushButton* mMaxButton;
    KestromPushButton* mShapeButton;
    KestromPushButton* mExportButton;
    KestromPushButton* mImportButton;
};

}  // namespace ToolsViewWidgets
