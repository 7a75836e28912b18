#pragma once
// How the process heap treats large blocks. A block of 128 kB or more (the
// pixels of a pop-up window among them) is mapped on its own and goes back to
// the system when it is freed. glibc would otherwise raise that threshold to
// the size of each such block freed: after the first keypad closed, every
// later window's pixels came from the heap, where they stayed resident once
// freed, and the heap's top was kept up to twice that size.
// Called once, first thing in the program.
void processHeapInit();
