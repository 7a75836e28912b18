/*
 * Builds filling page 2 through a SettingPageKit: the desired content can be edited, the actual
 * content is shown read-only, and a button starts or stops automatic filling, with a progress bar
 * shown while it runs. Showing the page switches to filling mode. A hide caused by the program
 * stops and closes filling, then restores home or working mode. The timed update drives the
 * progress bar, the values and the button icon from the datastore. A key press flips a local
 * toggle which, together with the active flag, decides between start and stop.
 */
#include "toolsviewconfigfilling2.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "fillingunits.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "machineresources.h"
#include "numerickeypadwidget.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "unitwords.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QHideEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Help ids do not follow the row order: each label button is given its HelpId through setId, so
// showHelp receives these ids, not row indices.
enum Row { DesiredRow = 0, ActualRow = 1, FillingRow = 2 };
// Help ids of the rows' label buttons.
enum HelpId { FillingHelp = 0, DesiredHelp = 1, ActualHelp = 2 };

int fullTankDecimals()
{
    // Gives the desired-content limits and the range help the full-tank quantity's decimals.
    return PageValues::decimals(FillingUnits::fullTankQuantity());
}

}  // namespace

ToolsViewConfigFilling2::ToolsViewConfigFilling2(QWidget* parent, bool menuInstance)
    : WidgetTimedFocusUpdateQt(parent), mMenuInstance(menuInstance), mKit(nullptr)
{
    machineScreensInitResources();
    setObjectName(QStringLiteral("ToolsViewConfigFilling2"));

    mKeypad = SettingPageKit::addKeypad(this);
    mKit = SettingPageKit::forPage(this, &ToolsViewConfigFilling2::buildInside);
    mKit->onShow([this] {
        // Set on every show; hideEvent undoes it.
        SettingPageKit::setPageMode(PageMode::Filling);
        mKit->refreshValues();
    });
}

void ToolsViewConfigFilling2::buildInside()
{
    // Next is always offered here, unlike page 1, where it depends on the sensors.
    mKit->buttonBar()->setButtonsVisible(true, true, mMenuInstance);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(mMenuInstance ? Place::MachineFilling2 : Place::OperationFilling2);
    mKit->retranslateWith(this, &ToolsViewConfigFilling2::retranslate);

    mKit->addRow(DesiredRow, this, &ToolsViewConfigFilling2::showHelp,
                 {[] { return tr("Desired Content", "setting label"); },
                  [this] {
                      // The same 0 to full-tank limits that editDesiredContent gives the keypad.
                      SettingPageKit::showRangeHelp(
                          tr("Desired Content", "definition header"),
                          tr("Establishes the desired maximum content volume. Range is %L1 through %L2 %3.",
                             "Desired Content definition. %L1 & %L2 are the range values. %3 is the units."),
                          0.0, FillingUnits::fullTankContent(), fullTankDecimals(), contentUnit(true));
                  }},
                 ":/images/tank_half_full.svg")
        ->setId(DesiredHelp);
    // Read through the desired-content quantity, which commitDesiredContent also converts with.
    mKit->addRowValue(DesiredRow, "m_tankContentValue", this, &ToolsViewConfigFilling2::editDesiredContent,
                      [this] { return contentText(FillingUnits::desiredContentQuantity(), DS_DESIRED_CONTENT); });

    mKit->addRow(ActualRow, this, &ToolsViewConfigFilling2::showHelp,
                 {[] { return tr("Actual Content", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Actual Content", "definition header"),
                          tr("Displays the current volume of content in the tank.", "Actual Content definition"));
                  }},
                 ":/images/tank_half_full.svg")
        ->setId(ActualHelp);
    // A plain label, not a button: actual content cannot be edited here; keepValue receives its
    // text lambda so it is refreshed with the other values.
    QLabel* actualValue = new QLabel(this);
    actualValue->setObjectName(QStringLiteral("m_lblTankContentValue"));
    actualValue->setAlignment(Qt::AlignCenter);
    actualValue->setMinimumSize(GuiGeometry::settingButtonSize());
    mKit->addRowWidget(ActualRow, actualValue);
    mKit->keepValue(actualValue,
                    [this] { return contentText(FillingUnits::actualContentQuantity(), DS_ACTUAL_CONTENT); });

    mKit->addRow(FillingRow, this, &ToolsViewConfigFilling2::showHelp,
                 {[] { return tr("Automatic Filling", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Automatic Filling", "definition header"),
                                               tr("Activate the button to start and stop the automatic filling.",
                                                  "Automatic Filling definition"));
                  }},
                 ":/images/waterTap.svg")
        ->setId(FillingHelp);
    mFillingButton = new KestromPushButton(FillingRow, this);
    mFillingButton->setObjectName(QStringLiteral("m_fillingButton"));
    mFillingButton->setMinimumSize(GuiGeometry::settingButtonSize());
    mKit->addRowWidget(FillingRow, mFillingButton);
    connect(mFillingButton, &KestromPushButton::takeAction, this, &ToolsViewConfigFilling2::activateFilling);

    mStartLabel = new QLabel(this);
    mStartLabel->setObjectName(QStringLiteral("m_lblFillStart"));
    mStartLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mProgress = new QProgressBar(this);
    mProgress->setObjectName(QStringLiteral("m_fillProgress"));
    // A percent scale: timedUpdate sets DS_FILL_PROGRESS into it directly, and QProgressBar leaves
    // the bar unchanged for a value outside 0 to 100.
    mProgress->setRange(0, 100);
    mProgress->setValue(0);
    mProgress->setTextVisible(false);
    mFullLabel = new QLabel(this);
    mFullLabel->setObjectName(QStringLiteral("m_lblFillFull"));
    mFullLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The Start and Full labels flank the bar at 1:3:1, and the stretches above and below center
    // the row.
    QHBoxLayout* progressRow = new QHBoxLayout;
    progressRow->addWidget(mStartLabel, 1);
    progressRow->addWidget(mProgress, 3);
    progressRow->addWidget(mFullLabel, 1);
    mKit->column()->addStretch(1);
    mKit->column()->addLayout(progressRow);
    mKit->column()->addStretch(1);
    // Sets the icon and visibility before the first show, so the progress row starts hidden unless
    // filling is already active.
    refreshFillingState();
    mKit->retranslate();
}

ToolsViewConfigFilling2::~ToolsViewConfigFilling2() = default;

SettingPageKit* ToolsViewConfigFilling2::kit() const
{
    return mKit;
}

void ToolsViewConfigFilling2::retranslate()
{
    mStartLabel->setText(tr("Start", "graph label"));
    mFullLabel->setText(tr("Full", "graph label"));
}

QString ToolsViewConfigFilling2::contentUnit(bool longName) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Volume,
                           longName ? UnitWords::Form::Long : UnitWords::Form::Short);
}

QString ToolsViewConfigFilling2::contentText(uint32_t q, uint32_t item) const
{
    return SettingPageKit::valueText(tr("%L1 %2", "%L1 is the value, %2 is the units"),
                                     FillingUnits::contentOf(q, item), PageValues::decimals(q), contentUnit(false));
}

void ToolsViewConfigFilling2::refreshFillingState()
{
    const bool filling = datastoreGetBool(DS_FILLING_ACTIVE) != 0;
    // section_off is shown while filling is active and section_on otherwise.
    mFillingButton->setSvgIcon(filling ? ":/images/section_off.svg" : ":/images/section_on.svg",
                               GuiGeometry::iconSize55());
    mStartLabel->setVisible(filling);
    mProgress->setVisible(filling);
    mFullLabel->setVisible(filling);
}

void ToolsViewConfigFilling2::timedUpdate()
{
    // Progress is written even while the bar is hidden.
    mProgress->setValue(datastoreGetUint16(DS_FILL_PROGRESS));
    mKit->refreshValues();
    // Icon and visibility are refreshed on every tick, so a change in the active flag shows
    // without a press.
    refreshFillingState();
}

void ToolsViewConfigFilling2::activateFilling()
{
    // Example: toggle false with no filling: it becomes true and start is sent. Next press while
    // filling: it becomes false and stop is sent. If filling ends without a press, the toggle
    // stays true; the next press makes it false, yet start is sent because nothing runs.
    mFillingToggle = !mFillingToggle;
    // A press starts whenever no filling runs; the toggle decides only while one does.
    if (mFillingToggle || !datastoreGetBool(DS_FILLING_ACTIVE))
        processEvent(EV_TANK_FILLING_START, 0);
    else
        processEvent(EV_TANK_FILLING_STOP, 0);
    // The key shows what it does now at once, not a refresh later: a second
    // touch meanwhile would take it for what it did before.
    refreshFillingState();
}

void ToolsViewConfigFilling2::editDesiredContent()
{
    const uint32_t desired = FillingUnits::desiredContentQuantity();
    KeypadSetting setting;
    // Seeded from DS_DESIRED_CONTENT in the desired-content quantity, with limits from 0 to the
    // full-tank content.
    setting.value = FillingUnits::contentOf(desired, DS_DESIRED_CONTENT);
    setting.minimum = 0.0;
    setting.maximum = FillingUnits::fullTankContent();
    setting.decimals = PageValues::decimals(desired);
    setting.units = contentUnit(true);
    setting.title = tr("Desired Content (%1)", "keyboard header. %1 is the units.").arg(contentUnit(false));
    mKit->openKeypad(mKeypad, setting, this, &ToolsViewConfigFilling2::commitDesiredContent);
}

void ToolsViewConfigFilling2::commitDesiredContent(double value)
{
    // Converted back through the same desired-content quantity and handed to the core as an event.
    processEvent(EV_SET_DESIRED_CONTENT,
                 static_cast<uint32_t>(PageValues::baseFromTyped(FillingUnits::desiredContentQuantity(), value)));
    mKit->refreshValues();
}

void ToolsViewConfigFilling2::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ToolsViewConfigFilling2::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

void ToolsViewConfigFilling2::hideEvent(QHideEvent* event)
{
    WidgetTimedFocusUpdateQt::hideEvent(event);
    // Only hides that the kit reports as caused by the program stop filling; any other hide leaves
    // filling running and the mode unchanged.
    if (!SettingPageKit::programCaused(event))
        return;
    // Leaving the page always ends a running filling.
    eventPost(EV_OWNER_PERIODIC, EV_TANK_FILLING_STOP, 0);
    // Both events are posted to the periodic owner rather than processed here, with stop queued
    // before close.
    eventPost(EV_OWNER_PERIODIC, EV_TANK_FILLING_CLOSE, 0);
    // The menu copy returns to home mode and the working-screen copy to working mode, undoing the
    // show hook's filling mode.
    SettingPageKit::setPageMode(mMenuInstance ? PageMode::Home : PageMode::Working);
}

}  // namespace ToolsViewWidgets
