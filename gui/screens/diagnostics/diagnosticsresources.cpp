/*
 * Registers this module's Qt resources once per process, then has the machine and data screens
 * register theirs.
 */
#include "diagnosticsresources.h"

#include "dataresources.h"
#include "machineresources.h"

#include <QtGlobal>

static void registerDiagnosticsResources()
{
    Q_INIT_RESOURCE(diagnostics);
}

void diagnosticsScreensInitResources()
{
    static const bool registered = (registerDiagnosticsResources(), true);
    (void)registered;
    machineScreensInitResources();
    dataScreensInitResources();
}
