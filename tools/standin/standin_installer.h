#pragma once
// What an installer sets on the console for the board's sprayer beyond the
// configuration file: the minimum speed below which the console closes the
// main valve and the job's application rates 1 to 3, for which the file has no
// entries, and the tips of the nozzle presets. The console takes the configuration file only at its first start,
// when it writes every other setting's default over whatever its store held,
// so these go into the store that the first start left, through the store's
// own functions, while the console is not running.
#include <cstdint>
#include <string>

struct InstallerSettings {
    static constexpr uint32_t kPresets = 5;
    uint16_t minSpeedDeciKmh = 50;  // 5 km/h: the regulation's least pressure with the shipped tips
    // The tips of the five presets: standard flat fans (nozzle type 2, the
    // catalogue's QB110 for 1 to 5 bar) of the sizes the console's own presets
    // have, 01 to 03 (size index = preset), so with their flows and targets.
    // The console's own flat fans for 1 to 4 bar leave no room above 11 km/h;
    // these spray 6 to 12 km/h at 1.1 to 4.5 bar.
    uint16_t presetTipType = 2;
    // Rate 1 is the target of the tip preset the console sprays; 2 and 3 lie
    // inside the shipped tips' band at 8 km/h (1.2 and 3.0 bar). l/ha x 10.
    uint16_t rate2 = 500;
    uint16_t rate3 = 800;
};

// The console's store on the board.
std::string installerStorePath(const std::string& root);

// The store holds a whole image of this console's layout: its first start has
// written it. Reads the file only.
bool installerStoreReady(const std::string& root);

// Writes the settings into the board's store (the tips into its tip preset
// table, the presets' targets kept); false, with the reason, when the store is
// not a whole image of this console's layout or cannot be written.
// Once per process: the store's state is the process's own.
bool installerApplySettings(const std::string& root, const InstallerSettings& settings, std::string* reason);
