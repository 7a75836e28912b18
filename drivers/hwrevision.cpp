#include "hwrevision.h"

#include "adc128s.h"
#include "cdebug.h"
#include "kernel.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

struct RevisionRow {
    uint16_t minimum;
    uint16_t maximum;
    uint32_t revision;
};

const RevisionRow kRevisions[48] = {
    {0, 6, 0},      {7, 18, 1},     {19, 26, 2},    {27, 38, 3},     {39, 55, 4},      {56, 71, 5},      {72, 84, 6},
    {85, 100, 7},   {101, 120, 8},  {121, 144, 9},  {145, 169, 10},  {170, 200, 11},   {201, 226, 12},   {227, 245, 13},
    {246, 270, 14}, {271, 297, 15}, {298, 317, 16}, {318, 347, 17},  {348, 379, 18},   {380, 402, 19},   {403, 426, 20},
    {427, 449, 21}, {450, 474, 22}, {475, 511, 23}, {512, 549, 24},  {550, 573, 25},   {574, 597, 26},   {598, 620, 27},
    {621, 643, 28}, {644, 676, 29}, {677, 706, 30}, {707, 726, 31},  {727, 753, 32},   {754, 778, 33},   {779, 796, 34},
    {797, 822, 35}, {823, 853, 36}, {854, 878, 37}, {879, 902, 38},  {903, 922, 39},   {923, 938, 40},   {939, 952, 41},
    {953, 968, 42}, {969, 984, 43}, {985, 996, 44}, {997, 1005, 45}, {1006, 1016, 46}, {1017, 1023, 47},
};

const uint32_t kPeriodMs = 50;
// The reader reads the channel every 50 ms; far longer without a reading means
// it is not reading at all.
const uint32_t kReadingLimitMs = 3000;
const uint32_t kPollMs = 5;
const int kSamples = 10;

// The first call measures under this lock, so two threads never measure at once.
std::mutex detectLock;
bool done = false;
int found = 0;
uint32_t foundRevision = 0;
char revisionText[13] = "NOT DEF.";

// Waits for a reading of channel 1 that the reader took after the channel was
// configured and that no earlier call has given. False when none comes in time.
// The limit counts the delays, which pass in real time: the reader's schedule
// follows the program's clock, and a clock held still must not hold this forever.
bool nextReading(uint16_t* value)
{
    for (uint32_t waited = 0; !adc128sReadNew(1, value); waited += kPollMs) {
        if (waited >= kReadingLimitMs)
            return false;
        kernelDelay(kPollMs);
    }
    return true;
}

}  // namespace

int hwRevisionLookup(uint32_t average, uint32_t* revision)
{
    for (const RevisionRow& row : kRevisions) {
        if (row.minimum <= average && average <= row.maximum) {
            *revision = row.revision;
            return 1;
        }
    }
    return 0;
}

int hwRevisionDetect(uint32_t* revision, char* text)
{
    std::lock_guard<std::mutex> guard(detectLock);
    if (!done) {
        uint16_t value = 0;
        adc128sConfig(1, kPeriodMs, nullptr, 0);
        // The first reading is left out; the ten after it are averaged.
        uint32_t sum = 0;
        int samples = 0;
        if (nextReading(&value)) {
            while (samples < kSamples && nextReading(&value)) {
                sum += value;
                ++samples;
            }
        }
        adc128sConfig(1, 0, nullptr, 0);
        if (samples == kSamples) {
            const uint32_t average = sum / kSamples;
            printf("hw ver. raw: %i\n", static_cast<int>(average));
            if (hwRevisionLookup(average, &foundRevision)) {
                found = 1;
                snprintf(revisionText, sizeof revisionText, "%0.2f", foundRevision / 100.0);
            }
        } else {
            CDEBUG_LOG(CDebugLevel::CRI, "cDefault", "hw ver.: no reading of ADC channel 1");
        }
        done = true;
    }
    if (revision)
        *revision = foundRevision;
    if (text)
        memcpy(text, revisionText, strlen(revisionText) + 1);
    return found;
}
