#pragma once
// Tank contents on the filling and alarm pages go through the volume
// quantities, or through the mass quantity in NH3 mode.
#include <cstdint>

namespace FillingUnits {

bool nh3Mode();
// Actual content: quantity 11 (12 in NH3 mode); full-tank content: 7 (12);
// desired content: 10 (12); the alarm's minimum content: 9 (12).
uint32_t actualContentQuantity();
uint32_t fullTankQuantity();
uint32_t desiredContentQuantity();
uint32_t minContentQuantity();

// The content stored in item, in the display units of quantity q.
double contentOf(uint32_t q, uint32_t item);
// The full-tank content in the display units of its quantity.
double fullTankContent();

}  // namespace FillingUnits
