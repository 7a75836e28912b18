/*
 * Shows the total area, volume and time counters and a button that clears them. The kit builds the
 * rows when it first needs them; each counter label keeps a value function that timedUpdate sets
 * again on every tick, so the figures follow the core. Clear asks for confirmation, and only yes
 * posts the clearing event to the periodic owner.
 */
#include "configoemdeletetotals.h"

#include "cpopupquery.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "guigeometry.h"
#include "dataresources.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Row numbers also index mCounters and the rows array; the first three rows hold counters.
enum Row { AreaRow = 0, VolumeRow = 1, TimeRow = 2, ClearRow = 3 };

// Imperial and US share units here: acres or thousand square feet, pounds, gallons.
bool imperialOrUs()
{
    const uint32_t system = unitGetSystem();
    return system == UNIT_SYSTEM_IMPERIAL || system == UNIT_SYSTEM_US;
}

bool turf()
{
    return datastoreGetBool(DS_TURF_UNITS) != 0;
}

bool nh3Mode()
{
    return datastoreGetBool(DS_NH3_MODE) != 0;
}

// Turf units apply only to imperial and US; metric always shows hectares.
QString areaUnitText()
{
    if (imperialOrUs())
        return turf() ? QCoreApplication::translate("QObject", "1000 sq ft", "abbr. for 1000 square feet")
                      : QCoreApplication::translate("QObject", "ac", "abbr. for acre");
    return QCoreApplication::translate("QObject", "ha", "abbr. for hectare");
}

QString massOrVolumeUnitText(bool mass)
{
    if (mass)
        return imperialOrUs() ? QCoreApplication::translate("QObject", "lb", "abbr for pound")
                              : QCoreApplication::translate("QObject", "kg", "abbr for kilogram");
    return imperialOrUs() ? QCoreApplication::translate("QObject", "gal", "abbr for gallon")
                          : QCoreApplication::translate("QObject", "l", "abbr for liter");
}

QString areaText()
{
    // Turf picks its own area quantity, but both are divided by the total-area scale: a display
    // value of 12345 with a scale of 100 gives 123.45 ha.
    const uint32_t q = turf() ? UQ_AREA_TURF : UQ_TOTAL_AREA;
    const float area =
        static_cast<float>(unitBaseToDisplay(q, static_cast<int32_t>(datastoreGetUint32(DS_TOTAL_AREA)))) /
        static_cast<float>(unitGetScale(UQ_TOTAL_AREA));
    return QStringLiteral("%1 %2").arg(area, 0, 'f', 2).arg(areaUnitText());
}

QString volumeText()
{
    // In NH3 mode the volume total is shown as a mass, in kg or lb, with no decimals.
    const bool mass = nh3Mode();
    const uint32_t q = mass ? UQ_TOTAL_MASS : UQ_TOTAL_VOLUME;
    const float volume =
        static_cast<float>(unitBaseToDisplay(q, static_cast<int32_t>(datastoreGetUint32(DS_TOTAL_VOLUME)))) /
        static_cast<float>(unitGetScale(UQ_TOTAL_VOLUME));
    return QStringLiteral("%1 %2").arg(volume, 0, 'f', 0).arg(massOrVolumeUnitText(mass));
}

}  // namespace

ConfigOemDeleteTotals::ConfigOemDeleteTotals(QWidget* parent) : WidgetTimedFocusUpdateQt(parent)
{
    // The data screens' resources are registered before anything on this page can use them.
    dataScreensInitResources();
    setObjectName(QStringLiteral("ConfigOemDeleteTotals"));
    // Only the kit is made here; buildInside runs when the kit first needs the inside.
    mKit = SettingPageKit::forPage(this, &ConfigOemDeleteTotals::buildInside);
}

void ConfigOemDeleteTotals::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::ClearTotals);
    mKit->retranslateWith(this, &ConfigOemDeleteTotals::retranslate);
    // Each entry pairs a label text with its help popup, in Row order.
    const RowDescription rows[RowCount] = {
        {[] { return tr("Area Counter", "setting label"); },
         [] {
             SettingPageKit::showHelp(tr("Area Counter", "definition header"),
                                      tr("Displays total applied area for all jobs.", "Area Counter definition"));
         }},
        {[] { return tr("Volume Counter", "setting label"); },
         [] {
             SettingPageKit::showHelp(
                 tr("Volume Counter", "definition header"),
                 tr("Displays total volume of material applied during all jobs.", "Volume Counter definition"));
         }},
        {[] { return tr("Time Counter", "setting label"); },
         [] {
             SettingPageKit::showHelp(tr("Time Counter", "definition header"),
                                      tr("Displays total time traveled for all jobs.", "Time Counter definition"));
         }},
        {[] { return tr("Clear All Total Counters", "setting label"); },
         [] {
             SettingPageKit::showHelp(
                 tr("Clear All Total Counters", "definition header"),
                 tr("Press \"Clear\" to clear all accumulated total counters.", "Clear All Total Counters definition"));
         }},
    };
    // Every row gets a label and help; the clear row's picture is the trash icon instead of the
    // default help icon.
    for (int row = AreaRow; row <= ClearRow; ++row)
        mKit->addRow(row, this, &ConfigOemDeleteTotals::showHelp, rows[row],
                     row == ClearRow ? ":/images/trash.svg" : SettingPageKit::DefaultHelpIcon);
    static const char* const kNames[] = {"m_lblTotalArea", "m_lblTotalVolume", "m_lblTotalTime"};
    for (int row = AreaRow; row <= TimeRow; ++row) {
        mCounters[row] = new QLabel(this);
        mCounters[row]->setObjectName(QString::fromLatin1(kNames[row]));
        mCounters[row]->setProperty("hasBorder", true);
        mCounters[row]->setMinimumSize(GuiGeometry::menuButtonSize());
        mCounters[row]->setAlignment(Qt::AlignCenter);
        // Counters sit in column 1, aligned right, at menu-button size.
        mKit->rowGrid()->addWidget(mCounters[row], row, 1, Qt::AlignRight);
    }
    mKit->keepValue(mCounters[AreaRow], areaText);
    mKit->keepValue(mCounters[VolumeRow], volumeText);
    // timeText is a member, so it is reached through a lambda on this.
    mKit->keepValue(mCounters[TimeRow], [this] { return timeText(); });
    mClear = new KestromPushButton(this);
    mClear->setObjectName(QStringLiteral("m_btnClear"));
    mClear->setMinimumSize(GuiGeometry::menuButtonSize());
    mKit->rowGrid()->addWidget(mClear, ClearRow, 1, Qt::AlignRight);
    connect(mClear, &KestromPushButton::takeAction, this, &ConfigOemDeleteTotals::ClearTotals);
    // A stretch of 2 after the column's first item and 10 at its end keep the rows near the top.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    // Every text, the clear button's included, is set once the rows exist.
    mKit->retranslate();
}

ConfigOemDeleteTotals::~ConfigOemDeleteTotals() = default;

void ConfigOemDeleteTotals::retranslate()
{
    // The build writes the texts of the language of that moment.
    mClear->setText(tr("Clear", "button"));
}

QString ConfigOemDeleteTotals::timeText() const
{
    const int32_t seconds = static_cast<int32_t>(datastoreGetUint32(DS_TOTAL_TIME));
    // For 7384 seconds: hours = 2, 7384 % 3600 = 184, 184 / 60 = 3 minutes, shown as " 2h 3m" with
    // the hours padded to two places.
    const int32_t hours = seconds / 3600;
    return tr("%1h %2m").arg(static_cast<double>(hours), 2, 'f', 0, QLatin1Char(' ')).arg((seconds % 3600) / 60);
}

void ConfigOemDeleteTotals::timedUpdate()
{
    // Each tick sets all kept values again, so the counters follow the core while the page is up.
    mKit->refreshValues();
}

void ConfigOemDeleteTotals::ClearTotals(int)
{
    // Answers are 1 for yes and 0 for no.
    CPopupQuery* query = CPopupQuery::askYesNo(
        tr("Are you sure you want to clear all total counters?", "Clear All Total Counters confirmation"), 1, 0);
    connect(query, &CPopupQuery::ResponseReceived, this, &ConfigOemDeleteTotals::ResponseYesNoClicked);
}

void ConfigOemDeleteTotals::ResponseYesNoClicked(CPopupQuery*, int answer)
{
    // The counters change only when the core handles the event; the next refresh shows the cleared
    // values.
    if (answer == 1)
        eventPost(EV_OWNER_PERIODIC, EV_CLEAR_TOTAL_COUNTERS, 0);
}

void ConfigOemDeleteTotals::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ConfigOemDeleteTotals::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
