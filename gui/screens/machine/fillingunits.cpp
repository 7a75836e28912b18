/*
 * Each selector picks a tank-content unit quantity from the NH3 mode flag, and contentOf turns a
 * stored item into that quantity's display units. The flag is read again on every call, so a mode
 * change shows on the next lookup.
 */
#include "fillingunits.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "pagevalues.h"
#include "unitquantities.h"

namespace FillingUnits {

bool nh3Mode()
{
    return datastoreGetBool(DS_NH3_MODE) != 0;
}

uint32_t actualContentQuantity()
{
    return nh3Mode() ? UQ_TANK_CONTENT_MASS : UQ_TANK_ACTUAL_CONTENT;
}

uint32_t fullTankQuantity()
{
    return nh3Mode() ? UQ_TANK_CONTENT_MASS : UQ_TANK_MAX_CONTENT;
}

uint32_t desiredContentQuantity()
{
    return nh3Mode() ? UQ_TANK_CONTENT_MASS : UQ_FILL_DESIRED_CONTENT;
}

uint32_t minContentQuantity()
{
    return nh3Mode() ? UQ_TANK_CONTENT_MASS : UQ_FILL_MIN_CONTENT;
}

// The item is read as an unsigned 16-bit base value and widened to int32 before conversion.
double contentOf(uint32_t q, uint32_t item)
{
    return PageValues::displayFromBase(q, static_cast<int32_t>(datastoreGetUint16(item)));
}

double fullTankContent()
{
    return contentOf(fullTankQuantity(), DS_TANK_MAX_CONTENT);
}

}  // namespace FillingUnits
