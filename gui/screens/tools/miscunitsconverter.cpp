/*
 * Converts a number between units of one kind through a flat table of factors, with the page built
 * in stages: side labels, grids and keypad with the page, buttons and layout when the kit builds
 * the inside, and grid options only when each grid first opens. An edit starts at a button, goes
 * through the kit's grid or keypad, and returns to a commit slot that sets a unit or value and
 * recomputes the other side from the one from-unit-to-to-unit factor. mType, the two units and the
 * two values are the shared state. The getters that buildInside registers with the kit read that
 * state, and refreshValues runs after each change.
 */
#include "miscunitsconverter.h"

#include "buttongridwidget.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "settingpagekit.h"

#include <QGridLayout>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

#include <utility>

namespace ToolsViewWidgets {

namespace {

// F[from][to] of every kind, row by row: area 3 x 3, length 5 x 5, volume 3 x 3.
// The table is not symmetric; only F[from][to] is ever used.
const double kFactors[43] = {
    1.0,
    0.40469,
    4046.856422435462,
    2.47104,
    1.0,
    10000.0,
    0.000247105381465,
    0.0001,
    1.0,

    1.0,
    12.0,
    0.3048006096,
    0.0001893939393939394,
    0.0003048000001155303,
    0.08333333333333333,
    1.0,
    0.0254,
    1.5782828282828283e-05,
    2.5400000009627523e-05,
    3.280839895,
    39.37007874,
    1.0,
    0.0006213711922348485,
    0.001,
    5280.0,
    63360.0,
    1609.3440000064375,
    1.0,
    1.60934400061,
    3280.8398937695656,
    39370.07872523479,
    1000.0,
    0.621371192,
    1.0,

    1.0,
    0.219969,
    0.264172,
    4.546095131586724,
    1.0,
    1.2009510431015282,
    3.785412534257983,
    0.8326734097481941,
    1.0,
};

// Indexed by Type, so the table holds 3*3 + 5*5 + 3*3 = 43 factors.
const int kUnitCounts[3] = {3, 5, 3};
// Each kind's first entry in kFactors is the running sum of the squared counts: area at 0, length
// at 9 (after 3*3) and volume at 34 (after 9 + 5*5).
const int kTableStart[3] = {0, 9, 34};
// Where each kind's units start in the list of all units.
const int kUnitStart[3] = {0, 3, 8};
// Default unit index per kind, in unitName's order: hectares for area, meters for length, liters
// for volume.
const int kDefaultUnits[3] = {1, 2, 0};

QString valueText(double value)
{
    // Six significant digits, switching to exponent form for very small or large values:
    // 1609.3440000064375 shows as 1609.34 and 1.5782828282828283e-05 as 1.57828e-05.
    return QStringLiteral("%1").arg(value, 0, 'g', 6);
}

}  // namespace

// Reads F[from][to] at kTableStart + from * n + to. For length from meters (2) to feet (0) that is
// 9 + 2*5 + 0 = 19, giving 3.280839895. An unknown kind or a unit outside 0..n-1 gives 1.0, so the
// conversion then leaves the value unchanged.
double MiscUnitsConverter::factor(int type, int from, int to)
{
    if (type < Area || type > Volume)
        return 1.0;
    const int n = kUnitCounts[type];
    if (from < 0 || from >= n || to < 0 || to >= n)
        return 1.0;
    return kFactors[kTableStart[type] + from * n + to];
}

// 0 for an unknown kind, which gives unitName and fillUnitGrid no units to work with.
int MiscUnitsConverter::unitCount(int type)
{
    return type >= Area && type <= Volume ? kUnitCounts[type] : 0;
}

int MiscUnitsConverter::defaultUnit(int type)
{
    return type >= Area && type <= Volume ? kDefaultUnits[type] : 0;
}

MiscUnitsConverter::MiscUnitsConverter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MiscUnitsConverter"));
    addSideLabel(mFrom, "from");
    addSideLabel(mTo, "to");
    mTypeGrid = SettingPageKit::addGrid(this);
    mTypeGrid->resize(GuiGeometry::fullPageSize());
    // The kind options are made, laid out and given their texts only on the grid's first opening;
    // until then retranslateTypeOptions finds them missing and does nothing.
    mTypeGrid->fillWhenNeeded([this] {
        for (int type = Area; type <= Volume; ++type)
            mTypeOptions[type] = SettingPageKit::addOption(mTypeGrid, type);
        SettingPageKit::layOutOptions(mTypeGrid);
        retranslateTypeOptions();
    });
    addUnitGrid(mFrom);
    addUnitGrid(mTo);
    mKeypad = SettingPageKit::addKeypad(this);
    mKeypad->resize(GuiGeometry::pageContentSize());
    mKit = SettingPageKit::forPage(this, &MiscUnitsConverter::buildInside);
    // The unit grids set for the area, as a language change sets them; the
    // page's own buttons and texts wait for its build.
    populateToUnitsCombo(mType);
    populateFromUnitsCombo(mType);
}

void MiscUnitsConverter::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::UnitsConverter);
    mKit->retranslateWith(this, &MiscUnitsConverter::retranslate);

    mTypeButton = new KestromPushButton(this);
    mTypeButton->setObjectName(QStringLiteral("m_typeButton"));
    mTypeButton->setProperty("hasBorder", true);
    mTypeButton->setMinimumSize(GuiGeometry::settingButtonSize());
    connect(mTypeButton, &KestromPushButton::takeAction, this, &MiscUnitsConverter::editConvType);

    buildSide(mFrom, "from");
    connect(mFrom.keyboard, &KestromPushButton::takeAction, this, &MiscUnitsConverter::editFromValue);
    connect(mFrom.unitButton, &KestromPushButton::takeAction, this, &MiscUnitsConverter::editFromUnit);
    buildSide(mTo, "to");
    connect(mTo.keyboard, &KestromPushButton::takeAction, this, &MiscUnitsConverter::editToValue);
    connect(mTo.unitButton, &KestromPushButton::takeAction, this, &MiscUnitsConverter::editToUnit);
    // Each getter reads its member when the kit calls it, so the type button, displays and unit
    // buttons show the state current at each refreshValues, not the state at this build.
    mKit->keepValue(mTypeButton, [this] { return typeName(mType); });
    mKit->keepValue(mFrom.display, [this] { return valueText(mFromValue); });
    mKit->keepValue(mFrom.unitButton, [this] { return unitName(mType, mFromUnit, UnitText::Button); });
    mKit->keepValue(mTo.display, [this] { return valueText(mToValue); });
    mKit->keepValue(mTo.unitButton, [this] { return unitName(mType, mToUnit, UnitText::Button); });

    QGridLayout* grid = mKit->rowGrid();
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 0);
    // The type button spans all three columns, centred; row 3 stays empty between the from rows
    // and the to rows.
    grid->addWidget(mTypeButton, 0, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(mFrom.label, 1, 0, 1, 3);
    grid->addWidget(mFrom.keyboard, 2, 0);
    grid->addWidget(mFrom.display, 2, 1);
    grid->addWidget(mFrom.unitButton, 2, 2);
    grid->addWidget(mTo.label, 4, 0, 1, 3);
    grid->addWidget(mTo.keyboard, 5, 0);
    grid->addWidget(mTo.display, 5, 1);
    grid->addWidget(mTo.unitButton, 5, 2);
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);

    // The texts of the moment; the units and values as they stand, with a
    // conversion committed before the first show.
    retranslateTexts();
    mKit->refreshValues();
}

void MiscUnitsConverter::addSideLabel(Side& side, const char* name)
{
    side.label = new QLabel(this);
    side.label->setObjectName(QStringLiteral("m_") + QString::fromLatin1(name) + QStringLiteral("Label"));
    side.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A whole line of the style sheet's font, however tight the page.
    side.label->ensurePolished();
    side.label->setMinimumHeight(side.label->fontMetrics().height() + 2);
}

void MiscUnitsConverter::buildSide(Side& side, const char* name)
{
    const QString prefix = QStringLiteral("m_") + QString::fromLatin1(name);
    side.keyboard = new KestromPushButton(this);
    side.keyboard->setObjectName(prefix + QStringLiteral("KeyboardButton"));
    side.keyboard->setProperty("transparent", true);
    side.keyboard->setSvgIcon(":/images/keyboard.svg", GuiGeometry::iconSize50());
    side.display = new QLabel(this);
    // Both displays share this object name for the style sheet; their accessible names,
    // m_fromDisplay and m_toDisplay, tell them apart.
    side.display->setObjectName(QStringLiteral("m_settingDisplay"));
    side.display->setAccessibleName(prefix + QStringLiteral("Display"));
    side.display->setAlignment(Qt::AlignCenter);
    side.display->setProperty("hasBorder", true);
    side.display->setMinimumSize(GuiGeometry::menuButtonSize());
    side.display->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    side.unitButton = new KestromPushButton(this);
    side.unitButton->setObjectName(prefix + QStringLiteral("UnitButton"));
    side.unitButton->setProperty("hasBorder", true);
    side.unitButton->setMinimumSize(GuiGeometry::settingButtonSize());
}

void MiscUnitsConverter::addUnitGrid(Side& side)
{
    side.grid = SettingPageKit::addGrid(this);
    side.grid->resize(GuiGeometry::fullPageSize());
}

void MiscUnitsConverter::fillUnitGrid(Side& side, int type)
{
    // options has room for five, the largest unit count (length), so i stays inside it. Options
    // made for an earlier kind are reused with new ids and texts, and any beyond this kind's count
    // stay hidden outside the grid.
    for (int i = 0; i < unitCount(type); ++i) {
        KestromPushButton*& option = side.options[i];
        if (option == nullptr) {
            option = new KestromPushButton(this);
            // The grid's own touchable size (a menu button): 90-unit-high
            // options would leave room for only two of them on a grid page.
            option->hide();
        }
        // The id is the unit index within the kind, the same number the commit slots take as a
        // unit.
        option->setId(i);
        option->setText(unitName(type, i, UnitText::Option));
        side.grid->addButton(option);
    }
    side.grid->layoutPage();
}

QString MiscUnitsConverter::typeName(int type) const
{
    switch (type) {
    case Area:
        return tr("Area", "button");
    case Length:
        return tr("Length", "button");
    case Volume:
        return tr("Volume", "button");
    default:
        return QString();
    }
}

QString MiscUnitsConverter::unitName(int type, int unit, UnitText form) const
{
    // unitCount is 0 for an unknown kind, so this check also keeps kUnitStart from being indexed
    // with it.
    if (unit < 0 || unit >= unitCount(type))
        return QString();
    // Every kind's units in the order of the factors: the button's name and
    // the grid option's, broken into lines where it is long.
    const std::pair<QString, QString> names[] = {
        {tr("acres", "button"), tr("acres", "small button")},
        {tr("hectares", "button"), tr("hectares", "small button")},
        {tr("square meters", "button"), tr("square\nmeters", "small button")},
        {tr("feet", "button"), tr("feet", "small button")},
        {tr("inches", "button"), tr("inches", "small button")},
        {tr("meters", "button"), tr("meters", "small button")},
        {tr("miles", "button"), tr("miles", "small button")},
        {tr("kilometers", "button"), tr("kilo-\nmeters", "small button")},
        {tr("liters", "button"), tr("liters", "small button")},
        {tr("gallons (UK)", "button"), tr("gallons\n(UK)", "small button")},
        {tr("gallons (US)", "button"), tr("gallons\n(US)", "small button")},
    };
    // Volume unit 2 reads names[8 + 2], gallons (US). The button form is one line, while the
    // option form may break into two.
    const std::pair<QString, QString>& name = names[kUnitStart[type] + unit];
    return form == UnitText::Option ? name.second : name.first;
}

void MiscUnitsConverter::retranslate()
{
    retranslateTexts();
    populateToUnitsCombo(mType);
    populateFromUnitsCombo(mType);
}

void MiscUnitsConverter::retranslateTexts()
{
    mFrom.label->setText(tr("From:", "setting label"));
    mTo.label->setText(tr("To:", "setting label"));
    retranslateTypeOptions();
}

void MiscUnitsConverter::retranslateTypeOptions()
{
    // Checking Area alone is enough because the kind grid's fill makes all three options together.
    if (mTypeOptions[Area] == nullptr)
        return;
    mTypeOptions[Area]->setText(tr("Area", "small button"));
    mTypeOptions[Length]->setText(tr("Length", "small button"));
    mTypeOptions[Volume]->setText(tr("Volume", "small button"));
}

void MiscUnitsConverter::editConvType()
{
    mKit->openGrid(mTypeGrid, mType, this, &MiscUnitsConverter::commitConvType);
}

void MiscUnitsConverter::commitConvType(int type)
{
    // This runs for the same kind too, so reselecting it resets both sides to 1 in the default
    // unit. Both sides then share that unit, so 1 = 1 holds without a calculation.
    mType = type;
    populateFromUnitsCombo(type);
    populateToUnitsCombo(type);
    mKit->refreshValues();
}

void MiscUnitsConverter::populateUnits(Side& side, int type, int& unit, double& value)
{
    side.grid->clearButtons();
    // The grid has let go of its buttons; each existing option goes back to being a hidden child
    // of the page, so none stays shown while the kind changes.
    for (KestromPushButton* option : side.options) {
        if (option == nullptr)
            continue;
        option->setParent(this);
        option->hide();
    }
    // The kind's units in the language in force when the grid opens.
    side.grid->fillWhenNeeded([this, &side, type] { fillUnitGrid(side, type); });
    // side is captured by reference above and is a member of the page, so it lives as long as the
    // grid's deferred fill. unit and value are the side's own members, set through the references.
    unit = defaultUnit(type);
    value = 1.0;
}

void MiscUnitsConverter::populateFromUnitsCombo(int type)
{
    populateUnits(mFrom, type, mFromUnit, mFromValue);
}

void MiscUnitsConverter::populateToUnitsCombo(int type)
{
    populateUnits(mTo, type, mToUnit, mToValue);
}

void MiscUnitsConverter::openUnitGrid(Side& side, int current, void (MiscUnitsConverter::*commit)(int))
{
    // Every receiver of both grids' commitSelection is dropped first, so a commit connected for an
    // earlier opening of either side cannot also run when this grid commits.
    disconnect(mFrom.grid, &ButtonGridWidget::commitSelection, nullptr, nullptr);
    disconnect(mTo.grid, &ButtonGridWidget::commitSelection, nullptr, nullptr);
    mKit->openGrid(side.grid, current, this, commit);
}

void MiscUnitsConverter::editFromUnit()
{
    openUnitGrid(mFrom, mFromUnit, &MiscUnitsConverter::commitFromUnit);
}

void MiscUnitsConverter::editToUnit()
{
    openUnitGrid(mTo, mToUnit, &MiscUnitsConverter::commitToUnit);
}

void MiscUnitsConverter::commitFromUnit(int unit)
{
    // A new from unit keeps the to value and recomputes the from value; commitToUnit does the
    // opposite and keeps the from value.
    mFromUnit = unit;
    calculateFromValue();
}

void MiscUnitsConverter::commitToUnit(int unit)
{
    mToUnit = unit;
    calculateToValue();
}

void MiscUnitsConverter::openKeypad(double value, void (MiscUnitsConverter::*commit)(double))
{
    // No range: every number the operator types converts, negative ones and 0 too.
    EditorCycle::openFreeKeypad(mKeypad, value, this, commit);
}

void MiscUnitsConverter::editFromValue()
{
    openKeypad(mFromValue, &MiscUnitsConverter::commitFromValue);
}

void MiscUnitsConverter::editToValue()
{
    openKeypad(mToValue, &MiscUnitsConverter::commitToValue);
}

void MiscUnitsConverter::commitFromValue(double value)
{
    // Typing on either side recomputes the other, and the value just typed stays as entered.
    mFromValue = value;
    calculateToValue();
}

void MiscUnitsConverter::commitToValue(double value)
{
    mToValue = value;
    calculateFromValue();
}

void MiscUnitsConverter::calculateToValue()
{
    // From meters to feet with 2 on the from side: 2 * 3.280839895 = 6.56167979, displayed as
    // 6.56168.
    mToValue = mFromValue * factor(mType, mFromUnit, mToUnit);
    mKit->refreshValues();
}

void MiscUnitsConverter::calculateFromValue()
{
    // Divides by the same F[from][to] rather than reading F[to][from]. With meters to feet, a to
    // value of 10 gives a from value of 10 / 3.280839895 = 3.048. No factor in the table is 0, so
    // the reciprocal is finite for every known pair and is 1.0 for an unknown one.
    mFromValue = mToValue * (1.0 / factor(mType, mFromUnit, mToUnit));
    mKit->refreshValues();
}

void MiscUnitsConverter::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
