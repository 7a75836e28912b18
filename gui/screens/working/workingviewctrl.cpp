/*
 * Runs the working screen. It builds the child views at fixed geometry and owns a tool-bar popup
 * that is a window of its own. It turns tool-bar signals and event-hub signals into datastore
 * writes, processEvent calls or posted events. Boost is a datastore percentage where 100 means no
 * boost, and manual pressure changes are bits of DS_MANUAL_PRESSURE_BITS, set on press and cleared
 * on release. Depending on DS_TOUCH_OPERATION, a touch on the tank opens the filling view on a tap
 * or after a two-second hold, and a shorter hold toggles the master switch. Releases in the bottom
 * third of the screen toggle boom sections by their horizontal position.
 */
#include "workingviewctrl.h"

#include "alarm.h"
#include "alarmpopuplistener.h"
#include "beep.h"
#include "boomviewwidget.h"
#include "clocktimer.h"
#include "cpopupmessage.h"
#include "cpopupquery.h"
#include "datastore.h"
#include "dropletsizewidget.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "eventsignals.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "processevent.h"
#include "qtimagetools.h"
#include "screenbackdrop.h"
#include "spraytankwidget.h"
#include "workingresources.h"
#include "worknozzleinfowidget.h"
#include "worktoolbarwidget.h"
#include "worktopinfobarwidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVariant>

#include <cstdio>

namespace {
// Hold time on the tank before the filling view opens in touch operation.
const int kLongPressMs = 2000;
// Bits of DS_MANUAL_PRESSURE_BITS that ask for rising or falling liquid pressure; other bits of
// the word are kept as they are.
const uint16_t kIncreaseBit = 0x0002;
const uint16_t kDecreaseBit = 0x0004;
// The alarm list shows at most this many alarms, then an ellipsis.
const int kAlarmListLines = 7;

// Writes a line and flushes it, so it appears at once even when stdout is buffered.
void trace(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}
}  // namespace

// Static, so it is shared by every instance: EV_WORK_SCREEN_SHOWN is posted once per process, not
// once per widget.
bool WorkingViewCtrl::sFirstShowDone = false;

WorkingViewCtrl::WorkingViewCtrl(QWidget* parent) : QWidget(parent)
{
    workingScreensInitResources();
    setObjectName(QStringLiteral("WorkingViewCtrl"));
    setContentsMargins(0, 0, 0, 0);
    // The parts repaint without the pages, stack and window under the screen.
    ScreenBackdrop::attach(this);

    EvSignal::EventSignals* hub = EvSignal::EventSignals::instance();
    connect(hub, &EvSignal::EventSignals::eventAlarmActivate, this, &WorkingViewCtrl::handleAlarmActivate);
    connect(hub, &EvSignal::EventSignals::eventAlarmDeactivate, this, &WorkingViewCtrl::handleAlarmDeactivate);
    connect(hub, &EvSignal::EventSignals::isSpraying, this, &WorkingViewCtrl::workingStatusChanged);
    connect(hub, &EvSignal::EventSignals::eventClearBoostPct, this, &WorkingViewCtrl::handleZeroBoostPct);
    connect(hub, &EvSignal::EventSignals::eventCanSpeedBack, this, &WorkingViewCtrl::handleCanSpeedBack);

    // Creation order is stacking order: the show-filling button, last, lies over the tank.
    m_topInfoView = new WorkTopInfoBarWidget(this);
    m_topInfoView->setObjectName(QStringLiteral("m_topInfoView"));
    m_topInfoView->setGeometry(QRect(GuiGeometry::topInfoBarPos(), GuiGeometry::topInfoBarSize()));

    m_showToolBarButton = new KestromPushButton(this);
    m_showToolBarButton->setObjectName(QStringLiteral("m_showToolBarButton"));
    m_showToolBarButton->setGeometry(QRect(GuiGeometry::showToolBarButtonPos(), GuiGeometry::showToolBarButtonSize()));
    m_showToolBarButton->setSvgIcon(":/images/arrow_left_green.svg", GuiGeometry::showToolBarIconSize());

    m_sprayTankView = new SprayTankWidget(this);
    m_sprayTankView->setObjectName(QStringLiteral("m_sprayTankView"));
    m_sprayTankView->setGeometry(QRect(GuiGeometry::sprayTankPos(), GuiGeometry::sprayTankSize()));

    m_nozzleInfoView = new WorkNozzleInfoWidget(this);
    m_nozzleInfoView->setObjectName(QStringLiteral("m_nozzleInfoView"));
    m_nozzleInfoView->setGeometry(QRect(GuiGeometry::nozzleInfoPos(), GuiGeometry::nozzleInfoSize()));

    m_boostLabel = new QLabel(this);
    m_boostLabel->setObjectName(QStringLiteral("m_boostLabel"));
    m_boostLabel->setGeometry(QRect(GuiGeometry::workLabelPos(), GuiGeometry::workLabelSize()));
    m_boostLabel->setProperty("fontsize", "medium");
    m_boostLabel->setAlignment(Qt::AlignCenter);

    m_alarmButton = new KestromPushButton(this);
    m_alarmButton->setObjectName(QStringLiteral("m_alarmButton"));
    m_alarmButton->setGeometry(QRect(GuiGeometry::warningButtonPos(), GuiGeometry::warningButtonSize()));
    m_alarmButton->setProperty("transparent", true);
    m_alarmButton->setSvgIcon(":/images/msg_warning.svg", GuiGeometry::warningIconSize());
    m_alarmButton->hide();

    m_dropletSizeView = new DropletSizeWidget(this);
    m_dropletSizeView->setObjectName(QStringLiteral("m_dropletSizeView"));
    m_dropletSizeView->setGeometry(QRect(GuiGeometry::dropletWidgetPos(), GuiGeometry::dropletWidgetSize()));

    m_boomView = new BoomViewWidget(this);
    m_boomView->setObjectName(QStringLiteral("m_boomView"));
    m_boomView->setGeometry(QRect(GuiGeometry::boomViewPos(), GuiGeometry::boomViewSize()));

    // Made without a parent, so it is a top-level popup window: the destructor deletes it, and
    // handleShowToolBar places it in global coordinates.
    m_workToolBarView = new WorkToolBarWidget;
    m_workToolBarView->setObjectName(QStringLiteral("m_workToolBarView"));
    m_workToolBarView->resize(GuiGeometry::workToolBarSize());
    m_workToolBarView->hide();

    // Same geometry as the tank and transparent, so touches on the tank reach this button while
    // the tank still shows.
    m_btnShowFilling = new KestromPushButton(this);
    m_btnShowFilling->setObjectName(QStringLiteral("m_btnShowFilling"));
    m_btnShowFilling->setGeometry(m_sprayTankView->geometry());
    m_btnShowFilling->setProperty("transparent", true);

    connect(m_showToolBarButton, &KestromPushButton::takeAction, this, &WorkingViewCtrl::handleShowToolBar);
    connect(m_alarmButton, &KestromPushButton::takeAction, this, &WorkingViewCtrl::ViewActiveAlarms);

    WorkToolBarWidget* bar = m_workToolBarView;
    connect(bar, &WorkToolBarWidget::CloseWorkToolBarView, this, &WorkingViewCtrl::handleCloseWorkToolBar);
    connect(bar, &WorkToolBarWidget::ShowHomeView, this, &WorkingViewCtrl::handleHomeButtonPressed);
    connect(bar, &WorkToolBarWidget::AutoManRegStateChanged, this, &WorkingViewCtrl::handleAutoManStateChanged);
    connect(bar, &WorkToolBarWidget::ZeroBoostPct, this, &WorkingViewCtrl::handleZeroBoostPct);
    connect(bar, &WorkToolBarWidget::IncBoostPct, this, &WorkingViewCtrl::handleIncBoostPct);
    connect(bar, &WorkToolBarWidget::IncLiqPressure, this, &WorkingViewCtrl::handleIncLiqPressure);
    connect(bar, &WorkToolBarWidget::DecBoostPct, this, &WorkingViewCtrl::handleDecBoostPct);
    connect(bar, &WorkToolBarWidget::DecLiqPressure, this, &WorkingViewCtrl::handleDecLiqPressure);
    connect(bar, &WorkToolBarWidget::StopLiqPressureChange, this, &WorkingViewCtrl::handleStopLiqPressureChange);
    // The bar disables its home button while spraying.
    connect(this, &WorkingViewCtrl::workStatusChanged, bar, &WorkToolBarWidget::handleWorkStatusChanged);

    // Long press or tap on the tank, chosen once: the operator's habit does not change mid-job.
    if (datastoreGetBool(DS_TOUCH_OPERATION) != 0) {
        // Exists only in touch operation; the press and release handlers test it for nullptr,
        // because the datastore flag can change after construction.
        m_longPressTimer = new ClockTimer(this);
        connect(m_longPressTimer, &ClockTimer::timeout, this, &WorkingViewCtrl::handleWorkShowFilling);
        connect(m_btnShowFilling, &QAbstractButton::pressed, this, &WorkingViewCtrl::SprayTankPressed);
        connect(m_btnShowFilling, &QAbstractButton::released, this, &WorkingViewCtrl::SprayTankReleased);
        connect(m_btnShowFilling, &CIdPushButton::Cancelled, this, &WorkingViewCtrl::SprayTankCancelled);
    } else {
        connect(m_btnShowFilling, &KestromPushButton::takeAction, this, &WorkingViewCtrl::handleWorkShowFilling);
    }

    updateBoostLabel();
}

WorkingViewCtrl::~WorkingViewCtrl()
{
    delete m_workToolBarView;
}

// Shows the boost as its offset from 100: 115 shows "15%" and 90 shows "-10%". The label is hidden
// at exactly 100 or when automatic regulation is off.
void WorkingViewCtrl::updateBoostLabel()
{
    const int boost = datastoreGetUint16(DS_BOOST_PERCENT);
    if (boost == 100 || datastoreGetBool(DS_AUTOMATIC_REGULATION) == 0) {
        m_boostLabel->hide();
        return;
    }
    m_boostLabel->setText(tr("%1%", "Value for boost percentage (no decimals)").arg(boost - 100));
    m_boostLabel->show();
}

// Walks every alarm id up to ALARM_MAX_ID inclusive and lists the active ones, with the id
// right-aligned in three columns, as "[#  7] title". When an eighth active alarm is met, "   ...
// " is appended and the walk stops.
QString WorkingViewCtrl::activeAlarmsText()
{
    QString text;
    int listed = 0;
    for (uint32_t id = 0; id <= ALARM_MAX_ID; ++id) {
        if (alarmIsActive(id) == 0)
            continue;
        if (listed == kAlarmListLines) {
            text += QStringLiteral("   ...   ");
            break;
        }
        text += QStringLiteral("[#%1] %2\n")
                    .arg(id, 3, 10, QLatin1Char(' '))
                    .arg(KSMPopupListener::PopupListener::alarmTitle(static_cast<int>(id)));
        ++listed;
    }
    return text;
}

void WorkingViewCtrl::handleShowToolBar()
{
    // The tool bar is a top-level window, so the local position is mapped to global coordinates.
    m_workToolBarView->move(mapToGlobal(GuiGeometry::workToolBarPos()));
    m_workToolBarView->show();
}

void WorkingViewCtrl::handleHomeButtonPressed()
{
    // The popup is its own window, so it is hidden before the switch; otherwise it would stay over
    // the page that follows.
    m_workToolBarView->hide();
    emit ShowHomeView();
}

void WorkingViewCtrl::handleCloseWorkToolBar()
{
    m_workToolBarView->hide();
}

void WorkingViewCtrl::handleAutoManStateChanged(bool manual)
{
    updateBoostLabel();
    std::printf("Manual regulation mode:%d\n", manual ? 1 : 0);
    std::fflush(stdout);
}

// Raises only while boost + step would stay under 200. With step 5, 190 becomes 195, but at 195
// nothing changes. The label is refreshed either way.
void WorkingViewCtrl::handleIncBoostPct(int step)
{
    const int boost = datastoreGetUint16(DS_BOOST_PERCENT);
    if (boost < 200 - step)
        processEvent(EV_SET_BOOST, static_cast<uint32_t>(boost + step));
    updateBoostLabel();
}

// Lowers only while boost stays above step. With step 5, 6 becomes 1, but at 5 nothing changes.
void WorkingViewCtrl::handleDecBoostPct(int step)
{
    const int boost = datastoreGetUint16(DS_BOOST_PERCENT);
    if (boost > step)
        processEvent(EV_SET_BOOST, static_cast<uint32_t>(boost - step));
    updateBoostLabel();
}

void WorkingViewCtrl::handleZeroBoostPct()
{
    processEvent(EV_SET_BOOST, 100);
    updateBoostLabel();
}

// Shared by the three pressure handlers: it writes the new bit word, then traces the action.
void WorkingViewCtrl::setManualPressureBits(uint16_t bits, const char* line)
{
    datastoreSetUint16(DS_MANUAL_PRESSURE_BITS, bits);
    trace(line);
}

// Manual pressure changes apply only when automatic regulation is off. The increase bit is ORed
// in, so the other bits of the word stay set.
void WorkingViewCtrl::handleIncLiqPressure()
{
    if (datastoreGetBool(DS_AUTOMATIC_REGULATION) != 0)
        return;
    setManualPressureBits(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) | kIncreaseBit, "Inc. Liquid pressure");
}

void WorkingViewCtrl::handleDecLiqPressure()
{
    if (datastoreGetBool(DS_AUTOMATIC_REGULATION) != 0)
        return;
    setManualPressureBits(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) | kDecreaseBit, "Dec. Liquid pressure");
}

// Clears both direction bits together and keeps the rest. When neither bit is set, nothing is
// written or traced, so a stray release or cancel leaves no trace line.
void WorkingViewCtrl::handleStopLiqPressureChange()
{
    if (datastoreGetBool(DS_AUTOMATIC_REGULATION) != 0)
        return;
    const uint16_t bits = datastoreGetUint16(DS_MANUAL_PRESSURE_BITS);
    if ((bits & (kIncreaseBit | kDecreaseBit)) == 0)
        return;
    setManualPressureBits(bits & ~(kIncreaseBit | kDecreaseBit), "Stop inc/dec Liquid pressure");
}

// Refused while spraying. Setting m_fillingOpened tells SprayTankReleased that the hold has
// already acted, so the release does not also toggle the master switch.
void WorkingViewCtrl::handleWorkShowFilling()
{
    if (datastoreGetBool(DS_SPRAYING_ACTIVE) != 0)
        return;
    m_fillingOpened = true;
    emit ShowFillingView();
}

// The alarm button's own state, not whether it is on the screen: while another
// page is shown the button is not visible, and the alarms still decide it.
void WorkingViewCtrl::handleAlarmActivate(UINT16)
{
    if (alarmCountFlagged() > 0 && m_alarmButton->isHidden())
        m_alarmButton->show();
    if (m_workToolBarView->isVisible())
        m_workToolBarView->hide();
}

void WorkingViewCtrl::handleAlarmDeactivate(UINT16)
{
    if (alarmCountFlagged() == 0 && !m_alarmButton->isHidden())
        m_alarmButton->hide();
}

void WorkingViewCtrl::workingStatusChanged(bool spraying)
{
    if (alarmCountFlagged() == 0 && !m_alarmButton->isHidden())
        m_alarmButton->hide();
    emit workStatusChanged(spraying);
}

// Beeps, then asks a yes/no question; the answer arrives later through
// ResponseSpeedBackYesNoClicked.
void WorkingViewCtrl::handleCanSpeedBack()
{
    beepStart(1, 1);
    const QSize icon = GuiGeometry::scaledSize(30, 30);
    CPopupQuery* query = CPopupQuery::askYesNoWithIcon(
        tr("Speed Option", "definition header"),
        tr("CAN speed has become available again.\nDo you want to go back to CAN speed again?",
           "Speed Option definition"),
        QtImageTools::loadPixmap(":/images/msg_warning.svg", icon, false, Qt::KeepAspectRatio), 1, 0, 0);
    connect(query, &CPopupQuery::ResponseReceived, this, &WorkingViewCtrl::ResponseSpeedBackYesNoClicked);
}

void WorkingViewCtrl::ResponseSpeedBackYesNoClicked(CPopupQuery*, int answer)
{
    // Only answer 1 acts: it posts EV_USE_CAN_SPEED_AGAIN with the current speed source.
    if (answer == 1)
        eventPost(EV_OWNER_PERIODIC, EV_USE_CAN_SPEED_AGAIN, datastoreGetUint8(DS_SPEED_SOURCE));
}

void WorkingViewCtrl::ViewActiveAlarms()
{
    CPopupMessage::alarmWarning(tr("All Active Alarms", "definition header"), activeAlarmsText(), true, 60, 3, 70, 0);
}

// Starts the two-second hold and clears m_fillingOpened. If the timer fires, handleWorkShowFilling
// sets the flag again, unless spraying blocks it.
void WorkingViewCtrl::SprayTankPressed()
{
    if (datastoreGetBool(DS_TOUCH_OPERATION) == 0 || m_longPressTimer == nullptr)
        return;
    m_longPressTimer->start(kLongPressMs);
    m_fillingOpened = false;
}

// Stopping the timer first keeps a late timeout from opening the filling view after the finger is
// up. Without a completed hold, the press counts as a tap and toggles DS_SOFT_MASTER_SWITCH. While
// spraying the flag stays false, so even a long hold toggles.
void WorkingViewCtrl::SprayTankReleased()
{
    if (datastoreGetBool(DS_TOUCH_OPERATION) == 0 || m_longPressTimer == nullptr)
        return;
    m_longPressTimer->stop();
    if (!m_fillingOpened)
        datastoreToggleItem(DS_SOFT_MASTER_SWITCH);
}

// A finger that slides off the tank neither switches the master nor opens the filling view.
void WorkingViewCtrl::SprayTankCancelled()
{
    if (m_longPressTimer != nullptr)
        m_longPressTimer->stop();
}

// Posts the event before the base class handles the show, and only on the first show of any
// instance.
void WorkingViewCtrl::showEvent(QShowEvent* event)
{
    if (!sFirstShowDone) {
        eventPost(EV_OWNER_PERIODIC, EV_WORK_SCREEN_SHOWN, 0);
        sFirstShowDone = true;
    }
    QWidget::showEvent(event);
}

void WorkingViewCtrl::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from reaching the parent, so the matching release is delivered
    // to this widget.
    event->accept();
}

// Only left-button releases in touch operation count, and only below h - h/3. With h = 480 the
// release must be at y > 320.
void WorkingViewCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int h = height();
    if (datastoreGetBool(DS_TOUCH_OPERATION) == 0 || event->pos().y() <= h - h / 3) {
        trace("Did not recognise the slide command.");
        return;
    }
    // With zero sections the width cannot be split, so the release is ignored.
    const uint16_t sections = datastoreGetUint16(DS_NUMBER_OF_SECTIONS);
    if (sections == 0)
        return;
    // Equal slices numbered from 1. With width 800 and 4 sections each slice is 200 wide: x = 450
    // toggles section 3, and x = 400 toggles section 2, because a boundary belongs to the left
    // slice.
    const double slice = double(width()) / sections;
    const double x = event->pos().x();
    double bound = 0;
    for (uint32_t k = 1; k <= datastoreGetUint16(DS_NUMBER_OF_SECTIONS); ++k) {
        bound += slice;
        if (x <= bound) {
            processEvent(EV_SECTION_MASK_TOGGLE, k);
            if (datastoreGetBool(DS_KEY_BEEP) != 0)
                beepStart(0, 1);
            return;
        }
    }
}
