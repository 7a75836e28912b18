/*
 * Registers the data pages' compiled-in pictures once, however often it is called.
 */
#include "dataresources.h"

#include <QtGlobal>

static void registerDataResources()
{
    Q_INIT_RESOURCE(data);
}

void dataScreensInitResources()
{
    static const bool registered = (registerDataResources(), true);
    (void)registered;
}
