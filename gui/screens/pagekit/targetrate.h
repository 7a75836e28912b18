#pragma once
// The target application rate as the operator sets it, on the working screen's
// top bar and on the job parameters page alike: choosing one of the three
// stored rates, and typing a new value for the chosen one. The steps that the
// core sees are here; each page adds its own refresh around them.
#include <cstdint>

namespace TargetRate {

// The rate items and the target rate are 16-bit.
constexpr int32_t kLargest = 65535;

// How choosing a rate number brings the boost back to 100 %: the top bar posts
// it behind the choice, the job parameters page has the core apply it at once.
enum class BoostReset { Posted, Immediate };

// The stored rate item of a rate number: 2 and 3 their own, any other number rate 1's.
uint32_t rateItem(int number);

// A keypad entry in base units of the rate quantity q. The keypad's maximum is
// 65535 base units rounded to the display step, so its largest entry can
// convert to a little more: that gives the largest rate the items hold, never
// the low bits of the larger value.
int32_t baseFromTyped(uint32_t q, double typed);

// The keypad's range for a typed rate in the display units of the rate
// quantity q: the live target's store limits, an upper limit of 0 standing
// for the largest rate the items hold.
double displayMinimum(uint32_t q);
double displayMaximum(uint32_t q);

// Makes rate number n (1..3, any other number is 1) the selected one and its
// stored rate the target: item 136, the trace, the target, the boost back to
// 100 % and the posted rate change, the rate-changed flag cleared. Returns the
// number chosen.
int chooseNumber(int number, BoostReset boost);

// Sets the target rate, and the selected number's stored rate, to base (in the
// items' range) unless the target already holds it: the trace, the boost back
// to 100 % at once, the posted rate change, the rate-changed flag cleared.
// Returns whether anything was set.
bool setTarget(int32_t base);

}  // namespace TargetRate
