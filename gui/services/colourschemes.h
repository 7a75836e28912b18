#pragma once
// The console's built-in colour schemes, each one application style sheet,
// and the font the screens show. Day and night each keep a scheme in the store;
// night mode chooses the one in force. GUI thread only.
#include <QString>

// Registers the built-in style sheets (idempotent; the library is static).
// Every function below that names a sheet does it itself.
void colourSchemesInitResources();

namespace ColourSchemes {

// Number of built-in schemes; scheme n's style sheet is sheetPath(n).
int count();
// Resource path of a scheme's style sheet; empty (no sheet) for an unknown scheme.
QString sheetPath(int scheme);
// The scheme stored for night or day.
int storedScheme(bool night);
// Path of the stored scheme's style sheet: the night scheme while night mode
// is on, else the day scheme. Applies nothing.
QString storedSheetPath();
// Makes the board's font the application's, which every widget inherits (the
// sheets name no family: a family in a sheet gives each widget a font of its
// own); where it is missing (a desktop, the tests) a font of the same narrow
// cut stands in. Before the window is built: a text laid out in the
// platform's font before this loads that font, which then stays resident
// with the process though no screen shows it.
void installSheetFont();
// Makes the style sheet at that path the application's: the whole
// application restyles at once. False, and the current sheet stays, when it
// does not open.
bool apply(const QString& path);

}  // namespace ColourSchemes
