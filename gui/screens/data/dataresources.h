#pragma once
// Registers the data pages' compiled-in pictures (idempotent; the library is
// static). The pages do it themselves on construction; the framework does it
// at start-up.
void dataScreensInitResources();
