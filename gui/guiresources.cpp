/*
 * Registers the Qt resources of the GUI and of each screen library so the widgets' ":/" paths
 * resolve; main runs it before a resource splash, and MainWindow runs it as it is built.
 */
#include "calibrationresources.h"
#include "colourschemes.h"
#include "consoleresources.h"
#include "dataresources.h"
#include "diagnosticsresources.h"
#include "machineresources.h"
#include "nozimage.h"
#include "qtimagetools.h"
#include "settingsresources.h"
#include "workingresources.h"

void guiInitResources()
{
    guiWidgetsInitResources();
    nozImageInitResources();
    colourSchemesInitResources();
    Q_INIT_RESOURCE(gui);
    calibrationScreensInitResources();
    consoleScreensInitResources();
    machineScreensInitResources();
    settingsScreensInitResources();
    diagnosticsScreensInitResources();
    workingScreensInitResources();
    dataScreensInitResources();
}
