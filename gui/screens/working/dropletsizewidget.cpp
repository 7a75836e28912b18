/*
 * Keeps the member state that painting reads in step with the data store. timedUpdate calls
 * updateNozzleSelect on every sixth call. That method compares the active tip, the unit system and
 * the target rate with what it last saw, reruns only the rebuilds those inputs feed, and then
 * reads the live pressure. mScaleEnd is set first on a tip change and is the base-unit length that
 * bands, ticks, labels and the marker are all scaled by. Painting draws the category text, then a
 * cached scale pixmap that mScaleChanged marks for redrawing, then the marker.
 */
#include "dropletsizewidget.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "guigeometry.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "regulmath.h"
#include "screenbackdrop.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QVariant>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Length in pixels of the pressure ticks below the bar and of the speed ticks above it; the speed
// labels sit one pixel beyond it.
const int kTickLength = 5;
// Display speeds tried for the speed scale: whole units 0 to 99, with the loop stopping earlier
// once a speed needs more pressure than the bar shows.
const int kSpeedCount = 100;

// Fill for band k: categories 1 to 7 each have their own colour, and 8 or any other value gets the
// default (255, 0, 255).
QColor categoryColour(int category)
{
    switch (category) {
    case 1:
        return QColor(Qt::black);
    case 2:
        return QColor(Qt::white);
    case 3:
        return QColor(Qt::blue);
    case 4:
        return QColor(Qt::green);
    case 5:
        return QColor(Qt::yellow);
    case 6:
        return QColor(255, 102, 0);
    case 7:
        return QColor(Qt::red);
    default:
        return QColor(255, 0, 255);
    }
}

// The preset index is stored as 16 bits and widened for the nozpreset calls.
uint32_t activePreset()
{
    return datastoreGetUint16(DS_CURRENT_TIP_PRESET);
}

}  // namespace

DropletSizeWidget::DropletSizeWidget(QWidget* parent)
    : BackgroundWidget(parent), mSmallLabel(new QLabel(this)), mLargeLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("m_dropletSizeView"));
    setProperty("transparent", true);
    setContentsMargins(0, 0, 0, 0);
    // With the backdrop attached, the parent's background is painted under the widget before each
    // paint, so the transparent parts of the scale pixmap show the screen behind.
    ScreenBackdrop::attach(this);

    // The small label's style-sheet font is the one every scale text is painted with.
    mSmallLabel->setProperty("transparent", true);
    mSmallLabel->setProperty("fontsize", "small");
    // Never shown: it only carries the font of the category text.
    mLargeLabel->setProperty("fontsize", "large");
    mLargeLabel->hide();

    auto* row = new QHBoxLayout;
    row->setSpacing(GuiGeometry::spacing1());
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(mSmallLabel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
}

QString DropletSizeWidget::categoryText(int category)
{
    // Indexed by category minus 1, so "UC" is category 1 and "XF" is category 8.
    static const char* const texts[CategoryCount] = {"UC", "XC", "VC", "C", "M", "F", "VF", "XF"};
    if (category < 1 || category > CategoryCount)
        return QStringLiteral(" ");
    return QString::fromLatin1(texts[category - 1]);
}

int DropletSizeWidget::categoryAtPressure(int pressure)
{
    const uint32_t code = nozpresetDropletCode(activePreset(), static_cast<uint16_t>(pressure));
    // Any code outside 1..8 becomes 0, which categoryText shows as one blank and bandRect never
    // draws.
    return code >= 1 && code <= static_cast<uint32_t>(CategoryCount) ? static_cast<int>(code) : 0;
}

void DropletSizeWidget::timedUpdate()
{
    // Counts 0 to 4 are raised by one and the call returns; the call that finds 5 refreshes and
    // starts over, so the scale is checked on every sixth call.
    if (mRefreshCount < 5) {
        ++mRefreshCount;
        return;
    }
    updateNozzleSelect();
    mRefreshCount = 0;
}

void DropletSizeWidget::updateNozzleSelect()
{
    const uint32_t preset = activePreset();
    const uint16_t series = static_cast<uint16_t>(nozpresetGetNozzleType(preset));
    const uint16_t size = static_cast<uint16_t>(nozpresetGetNozzleSizeIx(preset));
    // The 0xFFFF start values of mSeries and mSize make the first call see a change, so the first
    // refresh builds the whole scale for the active tip.
    const bool tipChanged = series != mSeries || size != mSize;
    mSeries = series;
    mSize = size;

    if (tipChanged) {
        // The bar ends 100 base units past the tip's maximum pressure limit; for example, a limit
        // of 400 gives a scale end of 500.
        mScaleEnd = static_cast<int>(nozpresetPressureLimit(preset, NOZINFO_FLAG_MAXIMUM)) + 100;
        rebuildBands(preset);
    }
    bool changed = tipChanged;
    // Unit texts must be rebuilt first, because rebuildPressureScale divides by the mLabelStep
    // that they choose. Both depend on the new mScaleEnd, so they must run after it is set.
    if (tipChanged || unitGetSystem() != mUnitSystem) {
        rebuildUnitTexts();
        rebuildPressureScale();
        rebuildSpeedScale();
        changed = true;
    } else if (datastoreGetUint16(DS_LIVE_TARGET_RATE) != mTargetRate) {
        rebuildSpeedScale();
        changed = true;
    }
    mUnitSystem = unitGetSystem();
    // ORed in so that a change not yet painted keeps the pixmap marked even if a later refresh
    // finds nothing new.
    mScaleChanged = mScaleChanged || changed;
    // Painting is the scale's main cost while spraying: only for a change.
    if (updateCategory() || changed)
        update();
}

void DropletSizeWidget::rebuildBands(uint32_t preset)
{
    // Reads one end of a category's pressure band into *pressure, using side 0 for the lower end
    // and side 1 for the upper end as the uses below take them. It returns false when nozpreset
    // reports no band.
    auto band = [preset](uint32_t category, uint32_t side, int* pressure) {
        uint32_t value = 0;
        if (nozpresetDropletPressureBand(preset, category, &value, side) == 0)
            return false;
        *pressure = static_cast<int>(value);
        return true;
    };
    int value = 0;
    mBounds[0] = band(1, 0, &value) ? value : 0;
    // Inner boundary k is shared by categories k and k+1. It takes the upper end of k when that is
    // known and nonzero, else the lower end of k+1, else 0. For example, if category 3 reports no
    // upper end and category 4 starts at 180, mBounds[3] becomes 180.
    for (int k = 1; k < CategoryCount; ++k) {
        if (band(static_cast<uint32_t>(k), 1, &value) && value != 0)
            mBounds[k] = value;
        else
            mBounds[k] = band(static_cast<uint32_t>(k + 1), 0, &value) ? value : 0;
    }
    mBounds[CategoryCount] = band(CategoryCount, 1, &value) ? value : 0;
}

void DropletSizeWidget::rebuildUnitTexts()
{
    mPressureUnit = UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Pressure);
    mSpeedUnit = UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Speed);
    // Display units per labelled tick: metric scales up to 1000 base units label every unit and
    // longer ones every second unit; other systems step by 10, 15 or 30 as the scale end passes
    // 500 and 1000.
    if (unitGetSystem() == UNIT_SYSTEM_METRIC)
        mLabelStep = mScaleEnd <= 1000 ? 1 : 2;
    else
        mLabelStep = mScaleEnd <= 500 ? 10 : mScaleEnd <= 1000 ? 15 : 30;
}

void DropletSizeWidget::rebuildPressureScale()
{
    const int scale = static_cast<int>(unitGetScale(UQ_PRESSURE_251));
    const int end = unitBaseToDisplay(UQ_PRESSURE_251, mScaleEnd);
    // Without a display scale the pressure has no unit to count in: the scale
    // keeps what it showed.
    if (scale <= 0 || end <= 0)
        return;
    // Whole display units on the bar, split into label steps with the remainder dropped; for
    // example, a display end of 650 at a scale of 100 with step 1 gives 6 intervals.
    mIntervals = (end / scale) / mLabelStep;
    // Share of the bar's width that the last tick reaches; continuing the example, 6 x 100 x 1 /
    // 650 is about 0.923, so the ticks stop short of the bar's right end.
    mFraction = static_cast<double>(mIntervals) * scale * mLabelStep / end;
}

void DropletSizeWidget::rebuildSpeedScale()
{
    const uint32_t speedScale = unitGetScale(UQ_ACTUAL_SPEED);
    if (speedScale == 0 || mScaleEnd <= 0)
        return;
    // The rate this scale was built for, which updateNozzleSelect compares the live target rate
    // against.
    mTargetRate = datastoreGetUint16(DS_LIVE_TARGET_RATE);
    mSpeedLabels.clear();
    mSpeedTicks.clear();
    const uint32_t spacing = datastoreGetUint16(DS_TIP_SPACING);
    const uint32_t reference = nozzleRefFlowTotal(1);
    const float end = static_cast<float>(mScaleEnd);
    // previous holds the pressure of the last speed tried (-1 before any), and nextLabel holds the
    // lowest pressure the next label may have.
    int previous = -1;
    int nextLabel = 0;
    for (int v = 0; v < kSpeedCount; ++v) {
        // Each whole display speed is converted to base units, then to the flow that the target
        // rate needs at that speed and tip spacing, then to the pressure that gives that flow.
        const uint16_t speed =
            static_cast<uint16_t>(unitDisplayToBase(UQ_ACTUAL_SPEED, v * static_cast<int32_t>(speedScale)));
        const uint32_t flow = flowFromRate(mTargetRate, speed, spacing);
        const int pressure = static_cast<int>(pressureFromFlow(flow, 1, reference));
        const int category = categoryAtPressure(pressure);
        // The first speed past the scale end stops the loop, and the speed before it gets a label
        // if its pressure is at least nextLabel. If the very first speed is already past, previous
        // is -1 and no label is added.
        if (pressure > mScaleEnd) {
            if (previous >= nextLabel && !mSpeedLabels.contains(v - 1))
                mSpeedLabels.insert(v - 1, static_cast<float>(previous) / end);
            break;
        }
        // A label goes where the pressure has reached nextLabel and lies in a category, or at zero
        // pressure. Labels then stay a tenth of the scale apart: with an end of 500, a label at
        // 180 pushes the next one to 230 or more.
        if ((pressure >= nextLabel && category != 0) || pressure == 0) {
            if (!mSpeedLabels.contains(v))
                mSpeedLabels.insert(v, static_cast<float>(pressure) / end);
            nextLabel = pressure + mScaleEnd / 10;
        }
        // Speeds whose pressure lies in no category get no tick, except at zero pressure.
        if (pressure == 0 || category != 0)
            mSpeedTicks.append(static_cast<float>(pressure) / end);
        previous = pressure;
    }
}

bool DropletSizeWidget::updateCategory()
{
    const int pressure = datastoreGetUint16(DS_LIVE_PRESSURE);
    const int category = categoryAtPressure(pressure);
    const bool changed = markerOffset(pressure) != markerOffset(mLivePressure) || category != mCategory;
    mLivePressure = pressure;
    mCategory = category;
    return changed;
}

int DropletSizeWidget::markerOffset(int pressure) const
{
    if (mScaleEnd <= 0)
        return 0;
    // Pressures beyond the scale end pin the marker to the bar's right end. For example, with a
    // bar 700 px wide and an end of 500, there are 1.4 px per unit, so a pressure of 220 gives 308
    // px after rounding.
    const int p = std::min(pressure, mScaleEnd);
    return static_cast<int>(p * (barRect().width() / mScaleEnd) + 0.5);
}

QRectF DropletSizeWidget::barRect() const
{
    const int w = width();
    const int h = height();
    // Uses integer divisions: the bar starts one ninth in and spans seven ninths of the width;
    // from two fifths down it takes a quarter of the height. A 900 x 200 widget gives a bar at
    // (100, 80) sized 700 x 50.
    return QRectF(w / 9, 2 * h / 5, 7 * w / 9, h / 4);
}

bool DropletSizeWidget::bandRect(int k, QRectF* rect) const
{
    if (k < 1 || k > CategoryCount)
        return false;
    const int lower = mBounds[k - 1];
    const int upper = mBounds[k];
    // A band with no lower end or no width is not drawn; with the starting bounds, bands 7 and 8
    // (480 to 480) are empty.
    if (mScaleEnd <= 0 || lower == 0 || lower >= upper)
        return false;
    const QRectF bar = barRect();
    // Pixels per base unit, the same scale the marker uses before markerOffset rounds it.
    const double w = bar.width() / mScaleEnd;
    *rect = QRectF(bar.x() + lower * w, bar.y(), (upper - lower) * w, bar.height());
    return true;
}

int DropletSizeWidget::smallFontSize() const
{
    // Polishing applies the style sheet first, so the pixel size read is that of the small font
    // step; largeFontSize does the same for the hidden label.
    mSmallLabel->ensurePolished();
    return QFontInfo(mSmallLabel->font()).pixelSize();
}

int DropletSizeWidget::largeFontSize() const
{
    mLargeLabel->ensurePolished();
    return QFontInfo(mLargeLabel->font()).pixelSize();
}

double DropletSizeWidget::textStart(double textWidth) const
{
    const double barX = barRect().x();
    // Centres a text of that width on the bar's left end; when half the text is wider than the
    // margin, the text starts at 0 instead.
    return textWidth / 2 <= barX ? barX - textWidth / 2 : 0;
}

void DropletSizeWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int large = largeFontSize();
    painter.setFont(mLargeLabel->font());
    // The category text is centred in the widget's left ninth, at the large label's font, around
    // the widget's vertical middle.
    painter.drawText(QRectF(0, (height() - large) / 2, width() / 9, large), Qt::AlignHCenter | Qt::AlignVCenter,
                     categoryText(mCategory));
    // The marker is painted after the scale pixmap, so no band can cover it.
    painter.drawPixmap(0, 0, scalePicture());
    drawPressureMarker(painter);
}

const QPixmap& DropletSizeWidget::scalePicture()
{
    // What a painter on this widget starts with: the texts and ticks take it.
    const QColor pen = palette().color(foregroundRole());
    const QFont font = mSmallLabel->font();
    const qreal ratio = devicePixelRatioF();
    // The cached picture is reused only while nothing marked it changed and the pen colour, font
    // and device-pixel size all match; a resize or style change therefore redraws it.
    if (!mScaleChanged && pen == mScalePen && font == mScaleFont && mScalePicture.size() == size() * ratio)
        return mScalePicture;
    mScaleChanged = false;
    mScalePen = pen;
    mScaleFont = font;
    mScalePicture = QPixmap(size() * ratio);
    // With the ratio set, drawScale paints in widget coordinates while the pixmap holds device
    // pixels.
    mScalePicture.setDevicePixelRatio(ratio);
    // The transparent fill lets the category text and the backdrop show outside the bar.
    mScalePicture.fill(Qt::transparent);
    QPainter painter(&mScalePicture);
    painter.setPen(pen);
    drawScale(painter);
    return mScalePicture;
}

void DropletSizeWidget::drawScale(QPainter& painter) const
{
    // Ticks and labels use the pen that scalePicture set; the black bar pen is set only afterwards
    // so they keep that colour.
    drawPressureTicks(painter);
    drawSpeedTicks(painter);
    drawPressureLabels(painter);
    drawSpeedLabels(painter);

    const QRectF bar = barRect();
    painter.setPen(QPen(Qt::black, 1));
    // At alpha 31 of 255, the background shows through the bar wherever no band covers it.
    painter.setBrush(QBrush(QColor(230, 230, 230, 31), Qt::SolidPattern));
    painter.drawRect(bar);
    for (int k = 1; k <= CategoryCount; ++k) {
        QRectF band;
        if (!bandRect(k, &band))
            continue;
        painter.setBrush(QBrush(categoryColour(k), Qt::SolidPattern));
        painter.drawRect(band);
    }
}

void DropletSizeWidget::drawPressureTicks(QPainter& painter) const
{
    if (mIntervals <= 0)
        return;
    const QRectF bar = barRect();
    // Tick spacing is the bar width times mFraction over mIntervals, so mIntervals + 1 ticks run
    // from the bar's left end to that share.
    const double d = bar.width() * mFraction / mIntervals;
    for (int i = 0; i <= mIntervals; ++i) {
        const double x = bar.x() + i * d;
        painter.drawLine(QLineF(x, bar.bottom(), x, bar.bottom() + kTickLength));
    }
}

void DropletSizeWidget::drawSpeedTicks(QPainter& painter) const
{
    const QRectF bar = barRect();
    for (float u : mSpeedTicks) {
        // Each tick sits at its stored share of the bar's width, truncated to a whole pixel.
        const int x = static_cast<int>(bar.x() + bar.width() * u);
        painter.drawLine(x, static_cast<int>(bar.y() - kTickLength), x, static_cast<int>(bar.y()));
    }
}

void DropletSizeWidget::drawPressureLabels(QPainter& painter) const
{
    const QRectF bar = barRect();
    const int s = smallFontSize();
    // Each label box is three font heights wide; starting at textStart and stepping by the tick
    // spacing centres every label on its tick.
    const double t = 3.0 * s;
    const double x0 = textStart(t);
    painter.setFont(mSmallLabel->font());
    if (mIntervals > 0) {
        const double d = bar.width() * mFraction / mIntervals;
        for (int i = 0; i <= mIntervals; ++i)
            painter.drawText(QRectF(x0 + i * d, bar.bottom() + 6, t, s), Qt::AlignHCenter | Qt::AlignTop,
                             QStringLiteral("%1").arg(static_cast<double>(i * mLabelStep), 0, 'f', 0));
    }
    // The unit sits one text width past the bar's right end, moved left so that it stays a text
    // width inside the widget.
    painter.drawText(QRectF(std::min(x0 + bar.width() + t, width() - t), bar.bottom() + 4, t, s + 2),
                     Qt::AlignLeft | Qt::AlignTop, mPressureUnit);
}

void DropletSizeWidget::drawSpeedLabels(QPainter& painter) const
{
    const QRectF bar = barRect();
    const int s = smallFontSize();
    const double t = 3.0 * s;
    const double x0 = textStart(t);
    // The labels sit above the speed ticks: a tick length, a one-pixel gap and a font height above
    // the bar's top.
    const double y = bar.y() - (kTickLength + 1 + s);
    painter.setFont(mSmallLabel->font());
    for (auto it = mSpeedLabels.constBegin(); it != mSpeedLabels.constEnd(); ++it)
        painter.drawText(QRectF(x0 + it.value() * bar.width(), y, t, s), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("%1").arg(it.key()));
    // The unit stays on the screen: "km/h" would be cut off one text width right of the bar.
    painter.drawText(QRectF(std::min(x0 + bar.width() + t, width() - t), y, t, s), Qt::AlignLeft | Qt::AlignVCenter,
                     mSpeedUnit);
}

void DropletSizeWidget::drawPressureMarker(QPainter& painter) const
{
    if (mScaleEnd <= 0)
        return;
    const QRectF bar = barRect();
    painter.setBrush(QBrush(Qt::red, Qt::SolidPattern));
    painter.setPen(QPen(QBrush(Qt::black), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double x = bar.x() + markerOffset(mLivePressure);
    // The diamond reaches a 75th of the bar's width to each side of the live pressure and spans
    // the bar top to bottom, with its side points at the bar's middle height.
    const int a = static_cast<int>(bar.width() / 75 + 0.5);
    const int b = static_cast<int>(bar.height() / 2 + 0.5);
    const QPointF diamond[4] = {QPointF(x, bar.y()), QPointF(x + a, bar.y() + b), QPointF(x, bar.y() + bar.height()),
                                QPointF(x - a, bar.y() + b)};
    painter.drawConvexPolygon(diamond, 4);
}
