/*
 * Wraps Q_INIT_RESOURCE, which must be called outside any namespace, as here.
 */
#include "consoleresources.h"

#include <QtGlobal>

void consoleScreensInitResources()
{
    Q_INIT_RESOURCE(console);
}
