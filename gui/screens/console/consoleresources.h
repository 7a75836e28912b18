#pragma once
// Registers the console pages' compiled-in pictures (the library is static).
// The pages do it themselves on construction; the framework does it at start-up.
void consoleScreensInitResources();
