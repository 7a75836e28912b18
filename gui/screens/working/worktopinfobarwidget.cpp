/*
 * Builds and drives the working screen's top bar. The bar has two side fields and a centre that
 * shows the target or actual application rate, plus three pop-ups: a rate choice grid, a rate
 * keypad and a kind choice grid, all made without a parent and owned by the bar. kindValue reads
 * each value from the datastore and converts it to display units. fieldValueText formats it and
 * reports how many digits did not fit; the largest of these overflows picks one font step shared
 * by both fields and the centre. timedUpdate refreshes on every sixth call, and while the kind
 * grid is open (mGridOpen) that refresh goes to its choices instead of the fields. The grids'
 * buttons are built lazily through fillWhenNeeded, so each routine that updates them first checks
 * that they exist; the commits write the choice back to the datastore or TargetRate and redraw.
 */
#include "worktopinfobarwidget.h"

#include "buttongridwidget.h"
#include "clocktimer.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "editorcycle.h"
#include "eventsignals.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "screenbackdrop.h"
#include "targetrate.h"
#include "toolsmisc.h"
#include "twostringpushbutton.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"
#include "workingresources.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <iterator>

using ToolsViewWidgets::KeypadSetting;
namespace EditorCycle = ToolsViewWidgets::EditorCycle;

namespace {

// The side fields and the centre values share one step table, the choice
// buttons another; the index is a digit overflow 0..2.
const char* const kFieldSteps[3] = {"xlarge", "xlarge-1", "xlarge-2"};
// Indexed by the same overflow 0..2 as kFieldSteps, so a value one digit too long drops the choice
// buttons one font step, e.g. overflow 1 gives "large-1".
const char* const kChoiceSteps[3] = {"large", "large-1", "large-2"};
// The kinds offered by the side field choice, in button order: amount, flow, pressure, speed, area
// and job number. Each button is made with its kind, so index and kind differ only for the last
// button (index 5, kind 10).
const int kChoiceKinds[6] = {0, 1, 2, 3, 4, 10};
// Capped kinds never show more than six digits.
const float kCap = 999999.4f;

// A value's format, each kind translated with its own comment; index = kind
// (the job number, a plain count, has none).
struct ValueFormat {
    // The untranslated pattern handed to tr. %L1 formats with the locale's digit grouping, while
    // %1 formats without it.
    const char* source;
    // Passed to tr as the disambiguation, so each kind is a separate entry for translators even
    // though most sources are the same "%L1".
    const char* comment;
};
// Indexed directly by Kind for 0..9; the static_assert in fieldValueText keeps the table and the
// enum the same length. The job number (10) is formatted before any lookup.
const ValueFormat kValueFormats[] = {
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%1",
                       "workscreen top info Amount value (no room for thousand separator, and has no decimals)"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Flow value"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Pressure value"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Speed value"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Area value"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Target Application Rate value"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Actual Application Rate value"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Application Rate no. 1 value"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Application Rate no. 2 value"),
    QT_TRANSLATE_NOOP3("WorkTopInfoBarWidget", "%L1", "workscreen top info Application Rate no. 3 value"),
};

// When set, amounts, flows and rates are read as mass quantities (kg, lb) instead of volumes.
bool nh3Mode()
{
    return datastoreGetBool(DS_NH3_MODE) != 0;
}

// When set, the area and rate quantities switch to their turf variants.
bool turfUnits()
{
    return datastoreGetBool(DS_TURF_UNITS) != 0;
}

// The live spraying flag. It decides between target and actual in the centre and whether the rate
// keypad option takes a touch.
bool spraying()
{
    return datastoreGetBool(DS_SPRAYING_ACTIVE) != 0;
}

// A display value divided by the quantity's display scale. Without a scale
// (an unknown quantity or unit system) the value is shown as it is rather than
// divided by 0.
double scaled(uint32_t q, int32_t display)
{
    // Example: a display value of 1234 with scale 10 gives 123.4; with scale 0 it stays 1234.
    const uint32_t scale = unitGetScale(q);
    return scale != 0 ? double(display) / double(scale) : double(display);
}

// Reads the item as int32 base units and converts them to q's display units before scaling. The
// item and the quantity must belong together, and kindValue picks both per mode.
double itemDisplay(uint32_t q, uint32_t item)
{
    return scaled(q, unitBaseToDisplay(q, datastoreGetAsInt32(item)));
}

// counted means the kind reports digit overflow to the caller; capped means the value is limited
// to kCap before formatting.
struct KindValue {
    double value = 0.0;
    uint16_t decimals = 0;
    bool counted = false;
    bool capped = false;
};

// Gathers one kind's value and formatting rules. Every kind not listed falls to the default branch
// and reads as the area, both KindArea (4) and any out-of-range number.
KindValue kindValue(int kind)
{
    KindValue v;
    switch (kind) {
    case WorkTopInfoBarWidget::KindAmount: {
        // Both the volume and the mass are read from DS_JOB_VOLUME. The decimals start at 0, so
        // the amount starts as a whole number.
        const uint32_t q = nh3Mode() ? UQ_JOB_MASS : UQ_JOB_VOLUME;
        v.value = itemDisplay(q, DS_JOB_VOLUME);
        v.counted = v.capped = true;
        break;
    }
    case WorkTopInfoBarWidget::KindFlow:
        // DS_LIVE_AMOUNT is the core's name of the live flow item.
        v.value = itemDisplay(nh3Mode() ? UQ_MASS_FLOW : UQ_ACTUAL_FLOW, DS_LIVE_AMOUNT);
        v.decimals = uint16_t(unitGetDecimals(UQ_ACTUAL_FLOW));
        break;
    case WorkTopInfoBarWidget::KindPressure:
        // Pressure and speed come through unitGetItemValue and are only divided by their scale,
        // without unitBaseToDisplay.
        v.value = scaled(UQ_ACTUAL_PRESSURE, unitGetItemValue(UQ_ACTUAL_PRESSURE));
        v.decimals = uint16_t(unitGetDecimals(UQ_ACTUAL_PRESSURE));
        break;
    case WorkTopInfoBarWidget::KindSpeed:
        v.value = scaled(UQ_ACTUAL_SPEED, unitGetItemValue(UQ_ACTUAL_SPEED));
        v.decimals = uint16_t(unitGetDecimals(UQ_ACTUAL_SPEED));
        break;
    case WorkTopInfoBarWidget::KindTargetRate:
        // The target and the stored rates use rateQuantity, so their numbers match the unit from
        // rateUnitText.
        v.value = itemDisplay(WorkTopInfoBarWidget::rateQuantity(), DS_LIVE_TARGET_RATE);
        v.decimals = uint16_t(unitGetDecimals(WorkTopInfoBarWidget::rateQuantity()));
        v.counted = true;
        break;
    case WorkTopInfoBarWidget::KindActualRate: {
        // DS_LIVE_FLOW is the core's name of the actual rate item.
        const uint32_t q = nh3Mode() ? UQ_RATE_MASS : turfUnits() ? UQ_RATE_TURF : UQ_ACTUAL_RATE;
        v.value = itemDisplay(q, DS_LIVE_FLOW);
        v.decimals = uint16_t(unitGetDecimals(WorkTopInfoBarWidget::rateQuantity()));
        v.counted = true;
        // Within the smoothing band around the target the target is shown.
        const double target = kindValue(WorkTopInfoBarWidget::KindTargetRate).value;
        // The band is the target times the smoothing percent over 100. Example: target 200 and
        // smoothing 5 give a band of 10, so actual values strictly between 190 and 210 show as
        // 200, while 190 itself stays 190.
        const float band = float(target) * float(datastoreGetUint16(DS_DISPLAY_RATE_SMOOTHING)) / 100.0f;
        if (v.value < target + band && v.value > target - band)
            v.value = target;
        break;
    }
    case WorkTopInfoBarWidget::KindRate1:
    case WorkTopInfoBarWidget::KindRate2:
    case WorkTopInfoBarWidget::KindRate3:
        v.value = itemDisplay(WorkTopInfoBarWidget::rateQuantity(),
                              TargetRate::rateItem(kind - WorkTopInfoBarWidget::KindRate1 + 1));
        v.decimals = uint16_t(unitGetDecimals(WorkTopInfoBarWidget::rateQuantity()));
        v.counted = true;
        break;
    case WorkTopInfoBarWidget::KindJobNumber:
        // Stored from zero and shown from one: a stored 0 reads as job 1. The job number is not
        // counted, so it never reports overflow.
        v.value = double(datastoreGetUint16(DS_ACTIVE_JOB_NUMBER)) + 1.0;
        break;
    default: {
        const uint32_t q = turfUnits() ? UQ_AREA_TURF : UQ_JOB_AREA;
        v.value = itemDisplay(q, DS_JOB_AREA);
        v.decimals = uint16_t(unitGetDecimals(UQ_JOB_AREA));
        v.counted = v.capped = true;
        break;
    }
    }
    return v;
}

}  // namespace

// The grids and the keypad get no parent, so they open as windows of their own and the destructor
// deletes them. The side fields, the centre widgets and the timer are children and go with the
// bar.
WorkTopInfoBarWidget::WorkTopInfoBarWidget(QWidget* parent)
    : WidgetTimedFocusUpdateQt(parent), mRateGrid(new ButtonGridWidget(nullptr)),
      mLeftField(new TwoStringPushButton("xlarge", "medium", this)),
      mRightField(new TwoStringPushButton("xlarge", "medium", this)), mCentre(new QWidget(this)),
      mTargetValue(new KestromPushButton(mCentre)), mActualValue(new KestromPushButton(mCentre)),
      mUnit(new KestromPushButton(mCentre)), mModeIcon(new KestromPushButton(mCentre)),
      mKindGrid(new ButtonGridWidget(nullptr)), mTargetTimer(new ClockTimer(this))
{
    workingScreensInitResources();
    // The fontsize dynamic property selects the style; the fields and the centre values set their
    // own below, and repolish applies later changes.
    setProperty("fontsize", "xlarge");
    ScreenBackdrop::attach(this);

    mRateGrid->setObjectName("m_rateChoiceGrid");
    mRateGrid->resize(GuiGeometry::fullPageSize());
    // Both choices are made when the operator first opens them: the working
    // screen is up from the start, its pop-ups seldom.
    mRateGrid->fillWhenNeeded([this] { makeRateChoices(); });

    // Made at once, unlike the grids, with an empty title that editApplRate fills each time it
    // opens the keypad.
    mKeypad = new NumericKeypadWidget(QString(), nullptr);
    mKeypad->setObjectName("m_rateKeypad");
    mKeypad->resize(GuiGeometry::pageContentSize());

    mLeftField->setObjectName("m_leftField");
    mRightField->setObjectName("m_rightField");
    for (TwoStringPushButton* field : {mLeftField, mRightField}) {
        field->setProperty("fontsize", "xlarge");
        field->setMinimumSize(GuiGeometry::topInfoBarFieldSize());
    }

    mCentre->setObjectName("m_centre");
    mCentre->setProperty("hasBorder", true);
    mTargetValue->setObjectName("m_targetValue");
    mActualValue->setObjectName("m_actualValue");
    mUnit->setObjectName("m_unit");
    mModeIcon->setObjectName("m_modeIcon");
    for (KestromPushButton* button : {mTargetValue, mActualValue, mUnit, mModeIcon})
        button->setProperty("transparent", true);
    // The centre values start at step 0, matching mCentreStep = 0, so updateLeftField restyles
    // them only once the step first changes.
    mTargetValue->setProperty("fontsize", kFieldSteps[0]);
    mActualValue->setProperty("fontsize", kFieldSteps[0]);
    mUnit->setProperty("fontsize", "medium");
    // The automatic icon matches the initial mAutomatic = true.
    setModeIcon(true);

    QHBoxLayout* values = new QHBoxLayout;
    values->setSpacing(0);
    values->setContentsMargins(0, 0, 0, 0);
    // Stretch 10 for each value and 0 for the icon: whichever value is visible takes the free
    // width, and the icon keeps only its own.
    values->addWidget(mTargetValue, 10);
    values->addWidget(mActualValue, 10);
    values->addWidget(mModeIcon, 0);
    QVBoxLayout* centre = new QVBoxLayout(mCentre);
    centre->setSpacing(0);
    centre->setContentsMargins(9, 0, 9, 0);
    centre->addSpacing(6);
    centre->addLayout(values);
    centre->addWidget(mUnit);
    // The bar starts in the not-spraying layout, with the target shown and the actual hidden;
    // handleWorkStatusChanged swaps the two.
    mActualValue->hide();

    QHBoxLayout* row = new QHBoxLayout;
    row->addWidget(mLeftField);
    row->addWidget(mCentre);
    row->addWidget(mRightField);
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addLayout(row);

    mKindGrid->setObjectName("m_kindChoiceGrid");
    mKindGrid->resize(GuiGeometry::fullPageSize());
    mKindGrid->fillWhenNeeded([this] { makeKindChoices(); });

    mTargetTimer->setObjectName("m_targetTimer");
    // The no-argument overload re-reads the spraying state, so when the timer started by
    // showTargetForAWhile fires, the centre returns to the layout that state calls for.
    connect(mTargetTimer, &ClockTimer::timeout, this, QOverload<>::of(&WorkTopInfoBarWidget::handleWorkStatusChanged));
    connect(mLeftField, &KestromPushButton::takeAction, this, &WorkTopInfoBarWidget::editTopInfoTypeLeft);
    connect(mRightField, &KestromPushButton::takeAction, this, &WorkTopInfoBarWidget::editTopInfoTypeRight);
    // The working screen tells its parts of the work state when it has that signal.
    if (parent != nullptr && parent->metaObject()->indexOfSignal("workStatusChanged(bool)") >= 0)
        connect(parent, SIGNAL(workStatusChanged(bool)), this, SLOT(handleWorkStatusChanged(bool)));
    // A touch on any part of the centre opens the rate choice.
    for (KestromPushButton* button : {mTargetValue, mActualValue, mUnit, mModeIcon})
        connect(button, &KestromPushButton::takeAction, this, &WorkTopInfoBarWidget::editApplRateSelection);
    connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::eventAlarmActivate, this,
            &WorkTopInfoBarWidget::handleAlarmActivate);

    // Fills every text, units included, before the first show.
    updateValues();
    // The values refresh from construction on, not only from the first show.
    WidgetTimedFocusUpdateQt::showEvent(nullptr);
}

WorkTopInfoBarWidget::~WorkTopInfoBarWidget()
{
    // The pop-ups have no parent: the bar owns them, and the grids their options.
    delete mKeypad;
    delete mRateGrid;
    delete mKindGrid;
}

void WorkTopInfoBarWidget::makeRateChoices()
{
    for (int i = 0; i < 3; ++i) {
        // Buttons 1..3 are made with their rate number, which reaches commitApplRateNumber as the
        // chosen stored rate.
        mRateButtons[i] = new TwoStringPushButton(i + 1, nullptr);
        mRateButtons[i]->setObjectName(QStringLiteral("m_rate%1").arg(i + 1));
        mRateButtons[i]->setMinimumSize(GuiGeometry::iconSize90());
        mRateGrid->addButton(mRateButtons[i]);
    }
    // The fourth option carries KeypadButtonId (136), so commitApplRateNumber can tell it apart
    // from a rate number and return. The option's own takeAction opens the keypad through
    // editApplRate.
    mKeypadButton = new KestromPushButton(KeypadButtonId, nullptr);
    mKeypadButton->setObjectName("m_rateKeypadButton");
    mKeypadButton->setMinimumSize(GuiGeometry::iconSize90());
    mKeypadButton->setSvgIcon(":/images/keyboard.svg", GuiGeometry::iconSize70());
    mRateGrid->addButton(mKeypadButton);
    mRateGrid->layoutPage();
    connect(mKeypadButton, &KestromPushButton::takeAction, this, &WorkTopInfoBarWidget::editApplRate);
    // Now that mKeypadButton is set, updateRateChoices no longer returns early and fills the new
    // buttons.
    updateRateChoices();
}

void WorkTopInfoBarWidget::makeKindChoices()
{
    for (int i = 0; i < 6; ++i) {
        mKindButtons[i] = new TwoStringPushButton(kChoiceKinds[i], nullptr);
        mKindButtons[i]->setObjectName(QStringLiteral("m_kind%1").arg(kChoiceKinds[i]));
        mKindButtons[i]->setMinimumSize(GuiGeometry::iconSize90());
        mKindGrid->addButton(mKindButtons[i]);
    }
    mKindGrid->layoutPage();
    // Passes true for units, since the new buttons have no unit text yet.
    updateFieldChoices(true);
}

// Mass mode wins over turf: with both set, the rate quantity is UQ_RATE_MASS.
uint32_t WorkTopInfoBarWidget::rateQuantity()
{
    if (nh3Mode())
        return UQ_RATE_MASS;
    return turfUnits() ? UQ_RATE_TURF : UQ_TARGET_RATE;
}

// overflow is written only for counted kinds, so callers set it to 0 first. width is the number of
// digits the field has room for: 4 for the side fields and kind choices, 3 for the centre and rate
// choices.
QString WorkTopInfoBarWidget::fieldValueText(int kind, uint16_t width, uint16_t* overflow)
{
    KindValue v = kindValue(kind);
    if (v.counted && overflow != nullptr)
        *overflow = countDecimalDigits(v.value, &v.decimals, width, 2);
    // Only the amount and the area are capped. The float comparison means an amount of 1,234,567
    // is printed from 999999.4, which reads 999999 with no decimals.
    if (v.capped && float(v.value) >= kCap)
        v.value = double(kCap);
    // The job number bypasses the format table and prints as an integer without digit grouping.
    if (kind == KindJobNumber)
        return QStringLiteral("%1").arg(qint64(v.value));
    static_assert(std::size(kValueFormats) == KindRate3 + 1, "a format for every kind up to the third rate");
    // Any other kind reads as the area.
    const ValueFormat& format = kValueFormats[kind >= KindAmount && kind <= KindRate3 ? kind : KindArea];
    // tr looks up the pattern under the kind's comment; arg then fills it with a fixed-point
    // number carrying v.decimals decimals.
    return tr(format.source, format.comment).arg(v.value, 0, 'f', v.decimals);
}

QString WorkTopInfoBarWidget::fieldUnitText(int kind, bool onChoiceButton)
{
    // Only metric is tested; every other unit system gets the imperial/US words.
    const bool metric = unitGetSystem() == UNIT_SYSTEM_METRIC;
    switch (kind) {
    case KindAmount:
        if (nh3Mode())
            return metric ? tr("kg", "abbr for kilogram") : tr("lb", "abbr for pound");
        return metric ? tr("l", "abbr for liter") : tr("gal", "abbr for gallon");
    case KindFlow:
        if (nh3Mode())
            return metric ? tr("kg/min", "abbr for kilogram per minute") : tr("lb/min", "abbr for pounds per minute");
        return metric ? tr("l/min", "abbr for liters per minute") : tr("gal/min", "abbr for gallons per minute");
    case KindPressure:
        if (metric)
            return tr("bar", "metric pressure unit");
        // The two psi texts differ only in their comments, so the choice buttons get a translation
        // entry of their own.
        return onChoiceButton ? tr("psi", " imperial/US pressure unit. abbr for pound per square inch")
                              : tr("psi", "imperial/US pressure unit. abbr for pound per square inch");
    case KindSpeed:
        return metric ? tr("km/h", "abbr for kilometers per hour") : tr("mph", "abbr for miles per hour");
    case KindTargetRate:
    case KindActualRate:
        if (metric)
            return nh3Mode() ? tr("kg/ha", "abbr for kilograms per hectare")
                             : tr("l/ha", "abbr for liters per hectare");
        if (nh3Mode())
            return tr("lb/ac", "abbr for pounds per acre");
        // Turf changes only the imperial words: in metric a turf rate still reads l/ha.
        return turfUnits() ? tr("gal/1000 sq ft", "abbr for gallons per 1000 square feet")
                           : tr("gal/ac", "abbr for gallons per acre");
    case KindJobNumber:
        return tr("Job#", "Abbr for Job Number. Limited to 7 characters therefore use translation for \'job\' where "
                          "necessary");
    default:
        if (metric)
            return tr("ha", "abbr for hectare");
        return turfUnits() ? tr("1000 sq ft", "abbr 1000 square feet") : tr("ac", "abbr for acre");
    }
}

QString WorkTopInfoBarWidget::rateUnitText(bool longForm)
{
    // Uses the class name as the translation context, so these words are translated together with
    // this class's other texts.
    return UnitWords::word(staticMetaObject.className(),
                           turfUnits() ? UnitWords::Kind::TurfRate : UnitWords::Kind::Rate,
                           longForm ? UnitWords::Form::Long : UnitWords::Form::Short);
}

// Qt does not restyle a widget after a dynamic property changes until the widget is unpolished and
// polished again; updateLeftField calls this after it changes fontsize.
void WorkTopInfoBarWidget::repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// Also fills the centre values. mLeftOverflow is the largest overflow of the left field (width 4)
// and of the target and actual values (width 3).
void WorkTopInfoBarWidget::updateLeftField(bool withUnit)
{
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    const int kind = datastoreGetUint16(DS_TOP_INFO_LEFT);
    const QString text = fieldValueText(kind, 4, &a);
    const QString target = fieldValueText(KindTargetRate, 3, &b);
    const QString actual = fieldValueText(KindActualRate, 3, &c);
    mLeftOverflow = std::max({a, b, c});
    // Both sides share the larger overflow so that they use the same font. For example, a left
    // overflow of 0 and a right overflow of 2 put the left field, the right field and the centre
    // all on xlarge-2.
    const int step = std::max(mLeftOverflow, mRightOverflow);
    mLeftField->setFirstText(text, kFieldSteps[step]);
    mTargetValue->setText(target);
    mActualValue->setText(actual);
    // The style is touched only when the step changes, so the periodic refresh does not repolish
    // the buttons each time.
    if (step != mCentreStep) {
        for (KestromPushButton* button : {mTargetValue, mActualValue}) {
            button->setProperty("fontsize", kFieldSteps[step]);
            repolish(button);
        }
        mCentreStep = step;
    }
    // Units change only with the kind or the unit system, so the periodic refresh passes false.
    if (withUnit)
        mLeftField->setSecondText(fieldUnitText(kind));
}

void WorkTopInfoBarWidget::updateRightField(bool withUnit)
{
    uint16_t overflow = 0;
    const int kind = datastoreGetUint16(DS_TOP_INFO_RIGHT);
    const QString text = fieldValueText(kind, 4, &overflow);
    mRightOverflow = overflow;
    // Uses the left overflow from the last left update; only updateLeftField sets the centre's
    // font.
    const int step = std::max(mRightOverflow, mLeftOverflow);
    mRightField->setFirstText(text, kFieldSteps[step]);
    if (withUnit)
        mRightField->setSecondText(fieldUnitText(kind));
}

void WorkTopInfoBarWidget::updateFieldChoices(bool withUnits)
{
    if (withUnits)
        mUnit->setText(fieldUnitText(KindTargetRate));
    // Until the first opening there are no choices: they are made with the texts of that moment.
    if (mKindButtons[0] == nullptr)
        return;
    QString texts[6];
    uint16_t step = 0;
    // One step covers all six choices: the longest value shrinks the first text of every button
    // alike.
    for (int i = 0; i < 6; ++i) {
        uint16_t overflow = 0;
        texts[i] = fieldValueText(kChoiceKinds[i], 4, &overflow);
        step = std::max(step, overflow);
    }
    for (int i = 0; i < 6; ++i)
        mKindButtons[i]->setFirstText(texts[i], kChoiceSteps[step]);
    if (!withUnits)
        return;
    for (int i = 0; i < 6; ++i)
        mKindButtons[i]->setSecondText(fieldUnitText(kChoiceKinds[i], true), "medium");
}

void WorkTopInfoBarWidget::updateRateChoices()
{
    if (mKeypadButton == nullptr)
        return;
    // No new target typed while spraying.
    mKeypadButton->setEnabled(!spraying());
    for (int n = 1; n <= 3; ++n) {
        uint16_t overflow = 0;
        const QString text = fieldValueText(KindRate1 + n - 1, 3, &overflow);
        mRateButtons[n - 1]->setFirstText(text, kChoiceSteps[overflow]);
        // Under turf units the rate unit line uses the small font; otherwise it uses medium.
        mRateButtons[n - 1]->setSecondText(rateUnitText(false), turfUnits() ? "small" : "medium");
    }
}

// Only every sixth call does work: with mTicks at 0..4 the call counts up and returns, and at 5 it
// resets the count and refreshes.
void WorkTopInfoBarWidget::timedUpdate()
{
    if (mTicks < 5) {
        ++mTicks;
        return;
    }
    mTicks = 0;
    // The kind choices are refreshed as they open; until then only the
    // centre's unit, which they also set, is on the screen.
    if (mKindGrid->isVisible())
        updateFieldChoices(true);
    else
        mUnit->setText(fieldUnitText(KindTargetRate));
    const bool spray = spraying();
    // A change of regulation mode alone also reruns handleWorkStatusChanged, so the mode icon
    // follows the mode even when the spraying state is unchanged.
    if (spray != mLastSpraying || (datastoreGetBool(DS_AUTOMATIC_REGULATION) != 0) != mAutomatic) {
        mLastSpraying = spray;
        handleWorkStatusChanged(spray);
    }
    handleEvent100ms();
}

void WorkTopInfoBarWidget::setModeIcon(bool automatic)
{
    mModeIcon->setSvgIcon(automatic ? ":/images/Target_icon.svg" : ":/images/hand_icon.svg", QSize(30, 30));
}

// While spraying the centre shows the actual rate. The mode icon hides only under automatic
// regulation, so under manual regulation the hand icon stays visible.
void WorkTopInfoBarWidget::handleWorkStatusChanged(bool spray)
{
    const bool automatic = datastoreGetBool(DS_AUTOMATIC_REGULATION) != 0;
    // The icon is reloaded only when the mode changes.
    if (automatic != mAutomatic) {
        mAutomatic = automatic;
        setModeIcon(automatic);
    }
    if (spray) {
        if (mAutomatic)
            mModeIcon->hide();
        mTargetValue->hide();
        mActualValue->show();
    } else {
        mModeIcon->show();
        mTargetValue->show();
        mActualValue->hide();
    }
}

void WorkTopInfoBarWidget::handleWorkStatusChanged()
{
    handleWorkStatusChanged(spraying());
}

// While the kind grid is open, its choices follow the values instead of the fields; neither path
// redoes units.
void WorkTopInfoBarWidget::handleEvent100ms()
{
    if (mGridOpen) {
        updateFieldChoices(false);
        return;
    }
    updateLeftField(false);
    updateRightField(false);
}

void WorkTopInfoBarWidget::updateValues()
{
    updateLeftField(true);
    updateRightField(true);
    updateFieldChoices(true);
}

// An alarm goes over everything: the open kind choice closes, and with it
// ends the grid-open state, so that the fields go on following their values
// (left open, they would stand still while the operator sprays).
void WorkTopInfoBarWidget::handleAlarmActivate(UINT16)
{
    if (mKindGrid->isVisible())
        mKindGrid->hide();
    mGridOpen = false;
}

// Units are set again on every show, since the kind or the unit system may have changed while the
// bar was hidden.
void WorkTopInfoBarWidget::showEvent(QShowEvent* event)
{
    WidgetTimedFocusUpdateQt::showEvent(event);
    updateLeftField(true);
    updateRightField(true);
}

void WorkTopInfoBarWidget::editApplRateSelection()
{
    // Refreshed before opening so the grid shows the current rates and keypad state; the selected
    // rate number is passed as the current choice.
    updateRateChoices();
    EditorCycle::openGrid(mRateGrid, datastoreGetUint16(DS_APPL_RATE_NUMBER), this,
                          &WorkTopInfoBarWidget::commitApplRateNumber);
}

// Shows the target in place of the actual rate for 3000 ms; the timer's timeout reruns
// handleWorkStatusChanged(), which restores the spraying layout.
void WorkTopInfoBarWidget::showTargetForAWhile()
{
    mModeIcon->show();
    mTargetValue->show();
    mActualValue->hide();
    mTargetTimer->start(3000);
}

void WorkTopInfoBarWidget::commitApplRateNumber(int number)
{
    if (number == KeypadButtonId)
        return;
    TargetRate::chooseNumber(number, TargetRate::BoostReset::Posted);
    if (spraying())
        showTargetForAWhile();
    updateFieldChoices(true);
}

void WorkTopInfoBarWidget::editApplRate()
{
    const uint32_t q = rateQuantity();
    KeypadSetting setting;
    // Preloads the keypad with the selected stored rate in display units; the limits come from
    // TargetRate in the same quantity.
    setting.value = itemDisplay(q, TargetRate::rateItem(datastoreGetUint16(DS_APPL_RATE_NUMBER)));
    setting.minimum = TargetRate::displayMinimum(q);
    setting.maximum = TargetRate::displayMaximum(q);
    setting.decimals = int(unitGetDecimals(q));
    setting.units = rateUnitText(true);
    setting.title = tr("Application Rate (%1)", "keyboard header. %1 is the units.").arg(rateUnitText(false));
    EditorCycle::openKeypad(mKeypad, setting, this, &WorkTopInfoBarWidget::commitApplRate);
}

void WorkTopInfoBarWidget::commitApplRate(double value)
{
    // baseFromTyped turns the typed display value back into base units. The target is shown for a
    // while only when setTarget accepted the value and the machine is spraying.
    if (TargetRate::setTarget(TargetRate::baseFromTyped(rateQuantity(), value)) && spraying())
        showTargetForAWhile();
    updateFieldChoices(true);
}

void WorkTopInfoBarWidget::editKind(int kind, bool left)
{
    updateFieldChoices(true);
    EditorCycle::openGrid(mKindGrid, kind, this,
                          left ? &WorkTopInfoBarWidget::commitTopInfoTypeLeft
                               : &WorkTopInfoBarWidget::commitTopInfoTypeRight);
    // Set after the grid opens, so from now on handleEvent100ms updates the choices. The commits
    // and handleAlarmActivate clear it.
    mGridOpen = true;
}

void WorkTopInfoBarWidget::editTopInfoTypeLeft()
{
    editKind(datastoreGetUint16(DS_TOP_INFO_LEFT), true);
}

void WorkTopInfoBarWidget::editTopInfoTypeRight()
{
    editKind(datastoreGetUint16(DS_TOP_INFO_RIGHT), false);
}

void WorkTopInfoBarWidget::commitTopInfoTypeLeft(int kind)
{
    // The kind is stored first because updateLeftField reads it back from the datastore.
    datastoreSetUint16(DS_TOP_INFO_LEFT, uint16_t(kind));
    updateLeftField(true);
    mGridOpen = false;
}

void WorkTopInfoBarWidget::commitTopInfoTypeRight(int kind)
{
    datastoreSetUint16(DS_TOP_INFO_RIGHT, uint16_t(kind));
    updateRightField(true);
    mGridOpen = false;
}
