#pragma once
// The live sensor bar of the calibration pages: a progress bar without text
// between a right-aligned low-end label and a left-aligned high-end label,
// widths 1 : 3 : 1. The page sets the labels' texts (its own tr()).
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QWidget;

namespace ToolsViewWidgets {

class SettingPageKit;

struct SensorBarRow {
    QLabel* low = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* high = nullptr;
    QHBoxLayout* layout = nullptr;

    // The bar runs 0..maximum from 0; objectName names the bar.
    static SensorBarRow create(QWidget* parent, int maximum, const char* objectName);
    // The raw reading's bar of a point calibration page ("m_sensorBar",
    // 0..1024), under the kit's rows.
    static SensorBarRow addToPointPage(SettingPageKit* kit);
};

}  // namespace ToolsViewWidgets
