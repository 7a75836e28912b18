/*
 * Holds the datastore writes and events behind choosing and typing the target rate. rateItem maps
 * a rate number to its stored item, and baseFromTyped and the display limits keep keypad entries
 * inside the 16-bit items. chooseNumber and setTarget then write the target, reset the boost, post
 * the rate change and clear the rate-changed flag, in that order.
 */
#include "targetrate.h"

#include "datastore.h"
#include "debugout.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "pagevalues.h"
#include "processevent.h"

#include <algorithm>

namespace TargetRate {

uint32_t rateItem(int number)
{
    // Any number other than 2 or 3, including 0 and negatives, falls back to rate 1's item.
    switch (number) {
    case 2:
        return DS_APPL_RATE_2;
    case 3:
        return DS_APPL_RATE_3;
    default:
        return DS_APPL_RATE_1;
    }
}

int32_t baseFromTyped(uint32_t q, double typed)
{
    // The conversion can exceed the items' range, e.g. 65540 for the keypad's largest entry, which
    // becomes 65535; a negative result becomes 0.
    return std::min(std::max(PageValues::baseFromTyped(q, typed), 0), kLargest);
}

double displayMinimum(uint32_t q)
{
    return PageValues::displayFromBase(q, PageValues::itemWholeMinimum(DS_LIVE_TARGET_RATE));
}

double displayMaximum(uint32_t q)
{
    int32_t maximum = PageValues::itemWholeMaximum(DS_LIVE_TARGET_RATE);
    // An upper store limit of 0 or below stands for no limit, so the largest 16-bit rate is used
    // instead.
    if (maximum <= 0)
        maximum = kLargest;
    return PageValues::displayFromBase(q, maximum);
}

int chooseNumber(int number, BoostReset boost)
{
    if (number != 2 && number != 3)
        number = 1;
    const uint16_t rate = datastoreGetUint16(rateItem(number));
    datastoreSetUint16(DS_APPL_RATE_NUMBER, static_cast<uint16_t>(number));
    debugPrintf(0, "TDR Target rate = %u (%ld)\r\n", static_cast<unsigned>(rate), static_cast<long>(rate));
    datastoreSetUint16(DS_TARGET_RATE, rate);
    // Posted queues the boost reset for the periodic owner; Immediate runs it now through
    // processEvent.
    if (boost == BoostReset::Posted)
        eventPost(EV_OWNER_PERIODIC, EV_SET_BOOST, 100);
    else
        processEvent(EV_SET_BOOST, 100);
    eventPost(EV_OWNER_PERIODIC, EV_TARGET_RATE_CHANGED, rate);
    datastoreSetBool(DS_RATE_CHANGED_FLAG, 0);
    return number;
}

bool setTarget(int32_t base)
{
    // Example: base 70000 clamps to 65535; if the target already holds 65535, nothing is written
    // and false is returned.
    const uint16_t rate = static_cast<uint16_t>(std::min(std::max(base, 0), kLargest));
    if (rate == datastoreGetUint16(DS_TARGET_RATE))
        return false;
    // A stored number outside 1..3 leaves every rate item untouched; only the target changes.
    const int number = datastoreGetUint16(DS_APPL_RATE_NUMBER);
    if (number >= 1 && number <= 3)
        datastoreSetUint16(rateItem(number), rate);
    debugPrintf(0, "TDR Target rate = %ld\r\n", static_cast<long>(rate));
    datastoreSetUint16(DS_TARGET_RATE, rate);
    processEvent(EV_SET_BOOST, 100);
    eventPost(EV_OWNER_PERIODIC, EV_TARGET_RATE_CHANGED, rate);
    datastoreSetBool(DS_RATE_CHANGED_FLAG, 0);
    return true;
}

}  // namespace TargetRate
