#pragma once
// Part of the paint log: with PAINTLOG_STACKS set to a number of
// milliseconds, the GUI thread is sampled every 100 us while it repaints,
// and each repaint that took at least that much GUI-thread CPU writes its
// samples, one stack a line (innermost frame first), to
// PAINTLOG_STACKS_FILE.<pid> (standard error without it), with the page
// faults and context switches of the thread meanwhile. What a slow repaint
// spent its time on shows as the frames its samples share. A thread that
// does not run takes at most one sample, so a repaint with far fewer samples
// than its CPU time has room for (one per 100 us) was charged time it did not
// run: the machine's, not the repaint's.
namespace PaintStacks {

// Reads the variables; false when there is nothing to sample.
bool install();
void begin();
// at: the paint log's time of the repaint (ms); cpuNs: its GUI-thread CPU.
void end(long long at, long long cpuNs);

}  // namespace PaintStacks
