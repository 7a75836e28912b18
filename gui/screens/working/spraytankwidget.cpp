/*
 * Shows the tank content as a vertical progress bar whose full mark is the tank's maximum content
 * in display units. The constructor reads both values once. Later the maximum is rechecked only
 * when the program shows the widget, and the content is read on every sixth timedUpdate call, with
 * the bar touched only when the shown number changes. A reading whose unit has no display scale is
 * skipped, so the last value stays.
 */
#include "spraytankwidget.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "guigeometry.h"
#include "screenbackdrop.h"
#include "unitquantities.h"
#include "units.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QProgressBar>
#include <QShowEvent>
#include <QVariant>
#include <QVBoxLayout>

SprayTankWidget::SprayTankWidget(QWidget* parent) : BackgroundWidget(parent), mBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("m_sprayTankView"));
    setProperty("transparent", true);
    setContentsMargins(0, 0, 0, 0);
    ScreenBackdrop::attach(this);

    mBar->setObjectName(QStringLiteral("m_sprayTankBar"));
    mBar->setOrientation(Qt::Vertical);
    mBar->setTextDirection(QProgressBar::TopToBottom);
    // "%v" shows the value itself instead of Qt's default percentage.
    mBar->setFormat(QStringLiteral("%v"));
    mBar->setMinimum(0);
    mBar->setProperty("fontsize", "large");
    mBar->setMaximumSize(GuiGeometry::sprayTankSize());

    auto* row = new QHBoxLayout;
    row->setSpacing(GuiGeometry::spacing1());
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(mBar);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);

    int maximum = 0;
    // Without a display scale for the maximum, mMaximum keeps its starting value.
    if (maximumNow(&maximum))
        mMaximum = maximum;
    applyMaximum();
    int value = 0;
    if (valueNow(&value))
        mShownValue = value;
    mBar->setValue(mShownValue);
}

bool SprayTankWidget::maximumNow(int* maximum)
{
    const uint32_t scale = unitGetScale(UQ_TANK_MAX_CONTENT);
    if (scale == 0)
        return false;
    *maximum = static_cast<int>(static_cast<float>(unitGetItemValue(UQ_TANK_MAX_CONTENT)) / static_cast<float>(scale));
    return true;
}

bool SprayTankWidget::valueNow(int* value)
{
    // NH3 is filled and shown by mass; the bar's full mark stays the tank volume.
    const uint32_t quantity = datastoreGetBool(DS_NH3_MODE) ? UQ_TANK_CONTENT_MASS : UQ_TANK_ACTUAL_CONTENT;
    const uint32_t scale = unitGetScale(quantity);
    if (scale == 0)
        return false;
    // Converts the content to display units, then divides by the scale with the fraction dropped;
    // for example, 12345 at a scale of 10 shows 1234.
    const int32_t content = unitBaseToDisplay(quantity, datastoreGetAsInt32(DS_ACTUAL_CONTENT));
    *value = static_cast<int>(static_cast<double>(content) / static_cast<double>(scale));
    return true;
}

// A bar whose range is 0..0 plays Qt's endless busy animation: a tank whose
// full content is not set yet shows an empty bar instead.
void SprayTankWidget::applyMaximum()
{
    mBar->setMaximum(std::max(mMaximum, 1));
}

void SprayTankWidget::showEvent(QShowEvent* event)
{
    BackgroundWidget::showEvent(event);
    // Show events from the window system skip the check; only a show by the program rereads the
    // maximum.
    if (event->spontaneous())
        return;
    int maximum = 0;
    if (!maximumNow(&maximum) || maximum == mMaximum)
        return;
    mMaximum = maximum;
    applyMaximum();
    // QProgressBar resets itself when a new range leaves its value outside, so the shown value is
    // forgotten here and the next reading is always set on the bar.
    mShownValue = -1;
    // The content is read at once only if the refresh counter has run out; otherwise a later timed
    // call sets it.
    timedUpdate();
}

void SprayTankWidget::hideEvent(QHideEvent* event)
{
    BackgroundWidget::hideEvent(event);
}

void SprayTankWidget::timedUpdate()
{
    // Counts 0 to 4 are raised by one and the call returns; the call that finds 5 reads the
    // content and starts over, so the bar refreshes on every sixth call.
    if (mRefreshCount <= 4) {
        ++mRefreshCount;
        return;
    }
    int value = 0;
    if (valueNow(&value) && value != mShownValue) {
        mShownValue = value;
        mBar->setValue(mShownValue);
    }
    mRefreshCount = 0;
}
