/*
 * Provides the working screen's tool-bar popup: home, close, auto/manual regulation, zero boost,
 * and up and down arrows. It does not act on boost or pressure itself; it emits signals that the
 * working screen carries out. The up and down arrows serve two modes: a completed click asks for a
 * boost step under automatic regulation, while press and release or cancel start and stop a liquid
 * pressure change otherwise. Button text follows the manual regulation bit of
 * DS_MANUAL_PRESSURE_BITS and is set by showButtons. mInside is given the build, retranslate and
 * show methods, and state changes ask it to refresh.
 */
#include "worktoolbarwidget.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "workingresources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVariant>
#include <QVBoxLayout>

namespace {
// The manual regulation bit of DS_MANUAL_PRESSURE_BITS, next to the pressure direction bits that
// the working screen uses.
const uint16_t kManualRegulationBit = 0x0001;
}  // namespace

// Static, so timedUpdate's edge detection is shared by every tool bar.
bool WorkToolBarWidget::sLastSpraying = false;

WorkToolBarWidget::WorkToolBarWidget()
    : ModalPopupWindow(nullptr),
      mInside(this, &WorkToolBarWidget::buildButtons, &WorkToolBarWidget::retranslate, &WorkToolBarWidget::showButtons)
{
    workingScreensInitResources();
    setContentsMargins(10, 10, 10, 10);
    setProperty("hasBorder", true);
}

void WorkToolBarWidget::buildButtons()
{
    mHomeButton = makeButton("m_btnHome");
    mHomeButton->setSvgIcon(":/images/home.svg", GuiGeometry::workToolIconSize());
    mCloseButton = makeButton("m_btnClose");
    mCloseButton->setSvgIcon(":/images/arrow_right_green.svg", GuiGeometry::workToolIconSize());
    mAutoManButton = makeButton("m_btnAutoMan");
    mAutoManButton->setProperty("fontsize", "medium");
    mZeroBoostButton = makeButton("m_btnZeroBoost");
    mZeroBoostButton->setProperty("fontsize", "medium");
    mUpButton = makeButton("m_btnUp");
    mUpButton->setSvgIcon(":/images/ArrowUp.svg", GuiGeometry::workToolSmallIconSize());
    mUpButton->setProperty("fontsize", "medium");
    mDownButton = makeButton("m_btnDown");
    mDownButton->setSvgIcon(":/images/ArrowDown.svg", GuiGeometry::workToolSmallIconSize());
    mDownButton->setProperty("fontsize", "medium");

    // Two rows of three, in columns 1 to 3: home, mode and up on top; close, zero and down below.
    auto* grid = new QGridLayout;
    grid->setSpacing(GuiGeometry::spacing1());
    grid->addWidget(mHomeButton, 0, 1);
    grid->addWidget(mAutoManButton, 0, 2);
    grid->addWidget(mUpButton, 0, 3);
    grid->addWidget(mCloseButton, 1, 1);
    grid->addWidget(mZeroBoostButton, 1, 2);
    grid->addWidget(mDownButton, 1, 3);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(grid);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(GuiGeometry::standardMargins());
    column->addLayout(row);

    connect(mHomeButton, &KestromPushButton::takeAction, this, &WorkToolBarWidget::handleHomeBtnPressed);
    connect(mCloseButton, &KestromPushButton::takeAction, this, &WorkToolBarWidget::handleCloseBtnPressed);
    connect(mAutoManButton, &KestromPushButton::takeAction, this, &WorkToolBarWidget::handleAutoManBtnPressed);
    connect(mZeroBoostButton, &KestromPushButton::takeAction, this, &WorkToolBarWidget::handleZeroBoostBtnPressed);
    // Each arrow drives two paths: takeAction for a boost step and pressed for pressure. The
    // handlers test DS_AUTOMATIC_REGULATION in opposite ways, so only one path acts for a given
    // state.
    connect(mUpButton, &KestromPushButton::takeAction, this, &WorkToolBarWidget::handleIncBoostBtnPressed);
    connect(mUpButton, &QAbstractButton::pressed, this, &WorkToolBarWidget::handleIncLiqPressureBtnPressed);
    connect(mDownButton, &KestromPushButton::takeAction, this, &WorkToolBarWidget::handleDecBoostBtnPressed);
    connect(mDownButton, &QAbstractButton::pressed, this, &WorkToolBarWidget::handleDecLiqPressureBtnPressed);
    for (KestromPushButton* arrow : {mUpButton, mDownButton}) {
        connect(arrow, &QAbstractButton::released, this, &WorkToolBarWidget::handleLiqPressureBtnReleased);
        // A finger that slides off an arrow ends the pressure change as a release
        // does; the button sends no release after a cancel.
        connect(arrow, &CIdPushButton::Cancelled, this, &WorkToolBarWidget::handleLiqPressureBtnReleased);
    }

    // Sets the fixed text, and through it the state-dependent text, once the buttons exist.
    retranslate();
}

KestromPushButton* WorkToolBarWidget::makeButton(const char* objectName)
{
    auto* button = new KestromPushButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumSize(GuiGeometry::workToolButtonSize());
    return button;
}

void WorkToolBarWidget::retranslate()
{
    mZeroBoostButton->setText(tr("0%"));
    showButtons();
}

// Home is disabled while spraying. In manual mode the 0% button is hidden and the arrows show only
// their icons. The mode button names the mode it switches to, and in automatic mode the arrows
// show the step, such as "5%" for step 5.
void WorkToolBarWidget::showButtons()
{
    mHomeButton->setEnabled(!mSpraying);
    const bool manual = (datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) & kManualRegulationBit) != 0;
    if (manual) {
        mZeroBoostButton->hide();
        mUpButton->setText(QString());
        mDownButton->setText(QString());
        mAutoManButton->setText(tr("Auto\nReg", "small button, abbr for Automatic Regulation"));
    } else {
        mZeroBoostButton->show();
        mUpButton->setText(tr("%1%").arg(mRateStep));
        mDownButton->setText(tr("%1%").arg(mRateStep));
        mAutoManButton->setText(tr("Man\nReg", "small button, abbr for Manual Regulation"));
    }
}

void WorkToolBarWidget::handleHomeBtnPressed()
{
    emit ShowHomeView();
}

void WorkToolBarWidget::handleCloseBtnPressed()
{
    emit CloseWorkToolBarView();
}

// Flips the manual regulation bit and keeps the rest of the word. Switching to manual also posts
// boost 100, which means no boost. The signal carries the new state, and the working screen
// refreshes its boost label from it.
void WorkToolBarWidget::handleAutoManBtnPressed()
{
    uint16_t bits = datastoreGetUint16(DS_MANUAL_PRESSURE_BITS);
    if ((bits & kManualRegulationBit) == 0) {
        bits |= kManualRegulationBit;
        // Manual regulation starts without a boost.
        eventPost(EV_OWNER_PERIODIC, EV_SET_BOOST, 100);
    } else {
        bits &= static_cast<uint16_t>(~kManualRegulationBit);
    }
    datastoreSetUint16(DS_MANUAL_PRESSURE_BITS, bits);
    emit AutoManRegStateChanged((bits & kManualRegulationBit) != 0);
    mInside.refreshLiveValues();
}

void WorkToolBarWidget::handleZeroBoostBtnPressed()
{
    emit ZeroBoostPct();
}

void WorkToolBarWidget::handleIncBoostBtnPressed()
{
    if (datastoreGetBool(DS_AUTOMATIC_REGULATION))
        emit IncBoostPct(mRateStep);
}

void WorkToolBarWidget::handleIncLiqPressureBtnPressed()
{
    if (!datastoreGetBool(DS_AUTOMATIC_REGULATION))
        emit IncLiqPressure();
}

void WorkToolBarWidget::handleDecBoostBtnPressed()
{
    if (datastoreGetBool(DS_AUTOMATIC_REGULATION))
        emit DecBoostPct(mRateStep);
}

void WorkToolBarWidget::handleDecLiqPressureBtnPressed()
{
    if (!datastoreGetBool(DS_AUTOMATIC_REGULATION))
        emit DecLiqPressure();
}

void WorkToolBarWidget::handleLiqPressureBtnReleased()
{
    if (!datastoreGetBool(DS_AUTOMATIC_REGULATION))
        emit StopLiqPressureChange();
}

void WorkToolBarWidget::handleWorkStatusChanged(bool spraying)
{
    mSpraying = spraying;
    mInside.refreshLiveValues();
}

// Only a show made by the program reloads the rate step and refreshes; a spontaneous show from the
// window system leaves them as they are.
void WorkToolBarWidget::showEvent(QShowEvent* event)
{
    ModalPopupWindow::showEvent(event);
    if (event->spontaneous())
        return;
    mRateStep = datastoreGetUint16(DS_APPL_RATE_STEP);
    mInside.refreshLiveValues();
}

void WorkToolBarWidget::hideEvent(QHideEvent* event)
{
    ModalPopupWindow::hideEvent(event);
}

// Acts only on a change of DS_SPRAYING_ACTIVE, so home-button state is not refreshed on every
// tick.
void WorkToolBarWidget::timedUpdate()
{
    const bool spraying = datastoreGetBool(DS_SPRAYING_ACTIVE) != 0;
    if (spraying == sLastSpraying)
        return;
    sLastSpraying = spraying;
    handleWorkStatusChanged(spraying);
}
