#pragma once
// Regulation details (1) of the installer menu: minimum and maximum regulation
// pressure, regulating-valve time and minimum regulation voltage. Each value
// goes to the core as a command in the item's own integer unit and is read
// back; next leads on to page 2.
#include <QWidget>

#include <cstdint>

class KestromPushButton;
class NumericKeypadWidget;

namespace ToolsViewWidgets {

class SettingPageKit;

class ConfigOemRegulationDetails : public QWidget {
    Q_OBJECT
public:
    explicit ConfigOemRegulationDetails(QWidget* parent = nullptr);
    ~ConfigOemRegulationDetails() override;

signals:
    void goBack();
    void ShowHomeView(int id);
    void nextPage();

public slots:
    void editMinRegPressure();
    void commitMinRegPressure(double value);
    void editMaxRegPressure();
    void commitMaxRegPressure(double value);
    void editRegValveTime();
    void commitRegValveTime(double value);
    void editMinRegVoltage();
    void commitMinRegVoltage(double value);
    void showHelp(int id);
    void handleButtonBarPressed(int id);

private:
    enum { RowCount = 4 };
    void buildInside();
    QString pressureUnitText() const;
    QString pressureText(int row) const;
    void editPressure(int row, const QString& title, void (ConfigOemRegulationDetails::*commit)(double));
    void commitPressure(int row, uint32_t event, double value);

    SettingPageKit* mKit = nullptr;
    NumericKeypadWidget* mKeypads[RowCount] = {};
    KestromPushButton* mValues[RowCount] = {};
};

}  // namespace ToolsViewWidgets
