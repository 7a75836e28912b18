/*
 * Lets the installer choose which neighbouring sections share one of the nine physical section
 * switches when there are more sections than switches. The stored map for the section count is
 * read into mMap, and refreshRows turns each pair of equal neighbouring entries into one row's
 * pair and switch choice. The grid commits change only those choices. Leaving by back or next
 * first rebuilds a map from the rows in ValidateSettings; ChangeSettings then compares it with the
 * stored map and asks to store it, so navigation goes ahead only once the two match. An invalid
 * map offers the factory map for the count, put into the rows but not stored.
 */
#include "configoemimplparam2.h"

#include "cpopupquery.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "dsvcappl.h"
#include "guigeometry.h"
#include "qtimagetools.h"
#include "settingpagekit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <cstring>

namespace ToolsViewWidgets {

namespace {

// Ids of the two header buttons; their takeAction goes to showHelp.
enum Help { SwitchHelp = 0, PairHelp = 1 };

constexpr int kSwitches = 9;
// Pairs start at section 1 through 12 of 13, so there are at most 12 pair options: id 0 is 1+2, id
// 11 is 12+13.
constexpr int kPairs = ConfigOemImplParam2::MapEntries - 1;
constexpr int kFirstPairedCount = kSwitches + 1;

// The stored section count, as far as a map reaches: an imported configuration
// may hold more sections than the 13 entries of a map.
int sectionCount()
{
    // For example a stored 15 gives 13; counts up to 13 pass unchanged.
    return std::min<int>(datastoreGetUint16(DS_NUMBER_OF_SECTIONS), ConfigOemImplParam2::MapEntries);
}

// The map item of a section count: 10, 11, 12 and any other.
uint32_t mapItemFor(int sections)
{
    switch (sections) {
    case 10:
        return DS_SECTION_SWITCH_MAP_1;
    case 11:
        return DS_SECTION_SWITCH_MAP_2;
    case 12:
        return DS_SECTION_SWITCH_MAP_3;
    default:
        // 13 sections use the fourth map, and so does any count under 10.
        return DS_SECTION_SWITCH_MAP_4;
    }
}

const uint32_t* factoryMapFor(int sections)
{
    // Indexes the factory table by the item's distance from DS_SECTION_SWITCH_MAP_1.
    return dsvcapplSectionMaps[mapItemFor(sections) - DS_SECTION_SWITCH_MAP_1];
}

// Rows shown and pairs offered for the section count.
int rowsFor(int sections)
{
    // One row per shared switch: 10 sections show 1 row and 12 show 3; 13, or any count outside 10
    // to 12, shows all four.
    return sections >= kFirstPairedCount && sections < ConfigOemImplParam2::MapEntries ? sections - kSwitches
                                                                                       : ConfigOemImplParam2::RowCount;
}

int pairsFor(int sections)
{
    // One option per possible pair start: 10 sections give 9 options, 1+2 through 9+10; other
    // counts give all 12.
    return sections >= kFirstPairedCount && sections < ConfigOemImplParam2::MapEntries ? sections - 1 : kPairs;
}

// The header buttons keep their fixed width: a long name is written smaller.
void fitText(KestromPushButton* button)
{
    // Clears any size set by an earlier fit, so measuring starts from the widget's own font.
    button->setStyleSheet(QString());
    button->ensurePolished();
    QFont font = button->font();
    const bool inPixels = font.pixelSize() > 0;
    const qreal original = inPixels ? font.pixelSize() : font.pointSizeF();
    const qreal smallest = original / 2;
    const int room = button->minimumWidth() - 12;
    qreal size = original;
    // Shrinks by 1 px or 0.5 pt until the text fits or the size is no longer above half; for
    // example 20 px stops at 10 px at the smallest.
    while (size > smallest && QFontMetrics(font).horizontalAdvance(button->text()) > room) {
        size -= inPixels ? 1.0 : 0.5;
        if (inPixels)
            font.setPixelSize(qRound(size));
        else
            font.setPointSizeF(size);
    }
    if (size != original)
        button->setStyleSheet(inPixels ? QStringLiteral("font-size: %1px;").arg(qRound(size))
                                       : QStringLiteral("font-size: %1pt;").arg(size));
}

QString switchText(int choice)
{
    // Choice ids are zero-based: 0 reads #1 and 8 reads #9.
    return QStringLiteral("#%L1").arg(choice + 1);
}

QString pairText(int choice)
{
    // Id i names the pair starting at section i + 1: 0 reads 1+2, 8 reads 9+10.
    return QStringLiteral("%L1+%L2").arg(choice + 1).arg(choice + 2);
}

}  // namespace

ConfigOemImplParam2::ConfigOemImplParam2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigOemImplParam2"));
    // The grids are rarely opened: each makes its options when it first opens.
    mSwitchGrid = SettingPageKit::addGrid(this);
    mSwitchGrid->fillWhenNeeded([this] {
        for (int id = 0; id < kSwitches; ++id)
            SettingPageKit::addOption(mSwitchGrid, id, switchText(id))->setMinimumSize(GuiGeometry::iconSize90());
        SettingPageKit::layOutOptions(mSwitchGrid);
    });
    mPairGrid = SettingPageKit::addGrid(this);
    // Filled for the count stored at construction; setUpForSectionCount replaces the filler on
    // each show.
    fillPairGrid();
    mKit = SettingPageKit::forPage(this, &ConfigOemImplParam2::buildInside);
    mKit->onShow([this] { setUpForSectionCount(); });
}

void ConfigOemImplParam2::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    // Back and next leave only with a valid map, stored.
    mKit->setNavigation([this](int id) {
        // ValidateSettings opens the invalid popup on failure. ChangeSettings, reached only for a
        // valid map, opens the confirmation when the map differs from the stored one. Either way
        // the page stays, and after a yes the next press leaves because the maps then match.
        if (ValidateSettings() && ChangeSettings())
            SettingPageKit::navigatePair(this, id);
    });
    mKit->setPlace(Place::OemImplementParameters2);
    mKit->retranslateWith(this, &ConfigOemImplParam2::retranslate);

    // Fixed pixel sizes: the five lines must fit the page at any scale.
    const QSize buttonSize(180, 43);
    QGridLayout* grid = mKit->rowGrid();
    mSwitchHeader = new KestromPushButton(SwitchHelp, this);
    mPairHeader = new KestromPushButton(PairHelp, this);
    QLabel* headerArrow = new QLabel(QStringLiteral("->"), this);
    grid->addWidget(mSwitchHeader, 0, 0, Qt::AlignCenter);
    headerArrow->setAlignment(Qt::AlignCenter);
    grid->addWidget(headerArrow, 0, 1);
    grid->addWidget(mPairHeader, 0, 2, Qt::AlignCenter);
    for (KestromPushButton* header : {mSwitchHeader, mPairHeader}) {
        header->setProperty("hasBorder", true);
        header->setMinimumSize(buttonSize);
        connect(header, &KestromPushButton::takeAction, this, &ConfigOemImplParam2::showHelp);
    }
    for (int row = 0; row < RowCount; ++row) {
        mSwitchButtons[row] = new KestromPushButton(row, this);
        mPairButtons[row] = new KestromPushButton(row, this);
        mArrows[row] = new QLabel(QStringLiteral("->"), this);
        mSwitchButtons[row]->setObjectName(QStringLiteral("m_btnSwitch%1").arg(row + 1));
        mPairButtons[row]->setObjectName(QStringLiteral("m_btnPair%1").arg(row + 1));
        for (KestromPushButton* button : {mSwitchButtons[row], mPairButtons[row]}) {
            button->setProperty("hasBorder", true);
            button->setMinimumSize(buttonSize);
        }
        grid->addWidget(mSwitchButtons[row], row + 1, 0, Qt::AlignCenter);
        mArrows[row]->setAlignment(Qt::AlignCenter);
        grid->addWidget(mArrows[row], row + 1, 1);
        grid->addWidget(mPairButtons[row], row + 1, 2, Qt::AlignCenter);
    }
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 5);
    grid->setVerticalSpacing(2);
    connect(mSwitchButtons[0], &KestromPushButton::takeAction, this, &ConfigOemImplParam2::editPhysSecSwitchSelection1);
    connect(mSwitchButtons[1], &KestromPushButton::takeAction, this, &ConfigOemImplParam2::editPhysSecSwitchSelection2);
    connect(mSwitchButtons[2], &KestromPushButton::takeAction, this, &ConfigOemImplParam2::editPhysSecSwitchSelection3);
    connect(mSwitchButtons[3], &KestromPushButton::takeAction, this, &ConfigOemImplParam2::editPhysSecSwitchSelection4);
    connect(mPairButtons[0], &KestromPushButton::takeAction, this, &ConfigOemImplParam2::editSectionPairSelection1);
    connect(mPairButtons[1], &KestromPushButton::takeAction, this, &ConfigOemImplParam2::editSectionPairSelection2);
    connect(mPairButtons[2], &KestromPushButton::takeAction, this, &ConfigOemImplParam2::editSectionPairSelection3);
    connect(mPairButtons[3], &KestromPushButton::takeAction, this, &ConfigOemImplParam2::editSectionPairSelection4);

    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    // Rows are set for the current count, then retranslate writes the headers and reads the stored
    // map into the rows.
    setUpForSectionCount();
    retranslate();
}

ConfigOemImplParam2::~ConfigOemImplParam2() = default;

void ConfigOemImplParam2::setUpForSectionCount()
{
    const int sections = sectionCount();
    const int rows = rowsFor(sections);
    for (int row = 0; row < RowCount; ++row) {
        // Hidden rows keep their widgets and choices; only their visibility follows the count.
        mSwitchButtons[row]->setVisible(row < rows);
        mArrows[row]->setVisible(row < rows);
        mPairButtons[row]->setVisible(row < rows);
    }
    fillPairGrid();
    readStoredMap();
}

void ConfigOemImplParam2::fillPairGrid()
{
    // A filler not yet run goes first: clearing asks the grid its pages, which would run it.
    mPairGrid->fillWhenNeeded(nullptr);
    SettingPageKit::clearOptions(mPairGrid);
    const int pairs = pairsFor(sectionCount());
    // The pair count is captured now, so the options match the count of this call even if the grid
    // fills later.
    mPairGrid->fillWhenNeeded([this, pairs] {
        for (int id = 0; id < pairs; ++id)
            SettingPageKit::addOption(mPairGrid, id, pairText(id))->setMinimumSize(GuiGeometry::iconSize90());
        SettingPageKit::layOutOptions(mPairGrid);
    });
}

void ConfigOemImplParam2::readStoredMap()
{
    datastoreGetData(mapItemFor(sectionCount()), mMap);
    refreshRows();
}

void ConfigOemImplParam2::refreshRows()
{
    int row = 0;
    // Each pair of equal neighbouring entries becomes the next row, up to four rows.
    for (int i = 0; i + 1 < MapEntries && row < RowCount; ++i) {
        if (mMap[i] != mMap[i + 1])
            continue;
        // For example 10 sections stored as 1,2,3,4,5,6,7,8,9,9 match at i = 8, giving switch
        // choice 8 (#9) and pair choice 8 (9+10) in row 0.
        mSwitchChoice[row] = mMap[i] - 1;
        mPairChoice[row] = i;
        mSwitchButtons[row]->setText(switchText(mSwitchChoice[row]));
        mPairButtons[row]->setText(pairText(mPairChoice[row]));
        // Rows after the last match keep their earlier choices and texts.
        ++row;
    }
}

void ConfigOemImplParam2::retranslate()
{
    // The build writes the texts of the language of that moment.
    mSwitchHeader->setText(tr("Physical Section Switch Number", "setting label"));
    mPairHeader->setText(tr("Paired Sections", "setting label"));
    fitText(mSwitchHeader);
    fitText(mPairHeader);
    // Rereads the stored map, so row choices not yet stored are replaced by it.
    readStoredMap();
}

void ConfigOemImplParam2::editSwitch(int row)
{
    // Remembered because the grid's commit slot receives only the chosen id.
    mEditedRow = row;
    mKit->openGrid(mSwitchGrid, mSwitchChoice[row], this, &ConfigOemImplParam2::commitPhysSecSwitchSelection);
}

void ConfigOemImplParam2::editPair(int row)
{
    mEditedRow = row;
    mKit->openGrid(mPairGrid, mPairChoice[row], this, &ConfigOemImplParam2::commitSectionPairSelection);
}

void ConfigOemImplParam2::editPhysSecSwitchSelection1()
{
    editSwitch(0);
}
void ConfigOemImplParam2::editPhysSecSwitchSelection2()
{
    editSwitch(1);
}
void ConfigOemImplParam2::editPhysSecSwitchSelection3()
{
    editSwitch(2);
}
void ConfigOemImplParam2::editPhysSecSwitchSelection4()
{
    editSwitch(3);
}
void ConfigOemImplParam2::editSectionPairSelection1()
{
    editPair(0);
}
void ConfigOemImplParam2::editSectionPairSelection2()
{
    editPair(1);
}
void ConfigOemImplParam2::editSectionPairSelection3()
{
    editPair(2);
}
void ConfigOemImplParam2::editSectionPairSelection4()
{
    editPair(3);
}

void ConfigOemImplParam2::commitPhysSecSwitchSelection(int id)
{
    // Only the row's choice and text change; nothing is stored until the page is left.
    mSwitchChoice[mEditedRow] = id;
    mSwitchButtons[mEditedRow]->setText(switchText(id));
}

void ConfigOemImplParam2::commitSectionPairSelection(int id)
{
    mPairChoice[mEditedRow] = id;
    mPairButtons[mEditedRow]->setText(pairText(id));
}

bool ConfigOemImplParam2::ValidateSettings()
{
    // The rows' choices are checked: those of the stored map until edited.
    const int sections = sectionCount();
    int32_t map[MapEntries];
    // Sections not given a value below keep 9, the last switch, and so do the entries past the
    // section count.
    std::fill(std::begin(map), std::end(map), kSwitches);
    int switchCount = 0;
    int i = 0;
    while (i < sections) {
        // The first row whose pair starts at or after i decides; past every pair
        // the remaining sections go one to a switch.
        int pairRow = -1;
        bool single = false;
        for (int row = 0; row < RowCount; ++row) {
            if (i < mPairChoice[row]) {
                single = true;
                break;
            }
            if (i == mPairChoice[row]) {
                pairRow = row;
                break;
            }
        }
        if (pairRow >= 0) {
            map[i] = mSwitchChoice[pairRow] + 1;
            if (i + 1 < MapEntries)
                map[i + 1] = mSwitchChoice[pairRow] + 1;
            ++switchCount;
            i += 2;
        } else if (single || switchCount <= kSwitches - 1) {
            map[i] = ++switchCount;
            ++i;
        } else {
            // Past every pair with all nine switches used, the section keeps the fill value 9.
            ++i;
        }
    }

    bool valid = true;
    // First check, never decreasing: with row 0 choosing pair 3+4 on switch #1 for 10 sections,
    // the map starts 1,2,1,1 and fails at 2 > 1.
    for (int s = 0; s + 1 < sections; ++s) {
        if (map[s] > map[s + 1]) {
            configurationInvalid();
            valid = false;
            break;
        }
    }
    for (int s = 0; s < sections; ++s) {
        // Second check: no switch number may appear more than twice among the section entries,
        // since a switch drives at most one pair.
        if (std::count(map, map + sections, map[s]) > 2) {
            configurationInvalid();
            valid = false;
            break;
        }
    }
    if (valid)
        std::memcpy(mMap, map, sizeof mMap);
    return valid;
}

bool ConfigOemImplParam2::ChangeSettings()
{
    int32_t stored[MapEntries];
    datastoreGetData(mapItemFor(sectionCount()), stored);
    // A differing map asks for confirmation and stops the navigation; the stored map is written
    // only by a yes in responseYesNoClickedConfirm.
    if (std::memcmp(stored, mMap, sizeof mMap) != 0) {
        confirmConfiguration();
        return false;
    }
    return true;
}

void ConfigOemImplParam2::confirmConfiguration()
{
    CPopupQuery* query = CPopupQuery::askYesNoWithIcon(
        tr("Confirm Configuration", "definition header"),
        tr("Keep and save the new physical switch to section pair configuration?", "Confirm Configuration definition"),
        QtImageTools::loadPixmap(":/images/msg_warning.svg", GuiGeometry::iconSize30(), false, Qt::KeepAspectRatio));
    connect(query, &CPopupQuery::ResponseReceived, this, &ConfigOemImplParam2::responseYesNoClickedConfirm);
}

void ConfigOemImplParam2::configurationInvalid()
{
    CPopupQuery* query = CPopupQuery::askYesNoWithIcon(
        tr("Invalid Configuration", "definition header"),
        tr("The new configuration of physical switches to section pairs is invalid! \n\nRestore to factory settings?",
           "Invalid Configuration definition"),
        QtImageTools::loadPixmap(":/images/msg_warning.svg", GuiGeometry::iconSize30(), false, Qt::KeepAspectRatio));
    connect(query, &CPopupQuery::ResponseReceived, this, &ConfigOemImplParam2::responseYesNoClickedInvalid);
}

void ConfigOemImplParam2::responseYesNoClickedConfirm(CPopupQuery*, int answer)
{
    // Answer 1 stores mMap under the count's item. The page does not move, but the next back or
    // next then finds the maps equal.
    if (answer == 1)
        datastoreSetData(mapItemFor(sectionCount()), mMap);
}

void ConfigOemImplParam2::responseYesNoClickedInvalid(CPopupQuery*, int answer)
{
    if (answer != 1)
        return;
    // The factory map for the current count replaces mMap and is shown in the rows. It is not
    // stored here: the next back or next rebuilds a map from these rows and asks to store it if it
    // differs.
    const uint32_t* factory = factoryMapFor(sectionCount());
    for (int i = 0; i < MapEntries; ++i)
        mMap[i] = static_cast<int32_t>(factory[i]);
    refreshRows();
}

void ConfigOemImplParam2::showHelp(int id)
{
    if (id == SwitchHelp) {
        SettingPageKit::showHelp(tr("Physical Section Switch Number", "definition header"),
                                 tr("Select the physical section switch for controlling the paired sections.",
                                    "Physical Section Switch Number definition"));
    } else if (id == PairHelp) {
        SettingPageKit::showHelp(tr("Paired Sections", "definition header"),
                                 tr("Select the two paired sections controlled by the selected physical section "
                                    "switch. Sections are numbered from left to right while facing in the "
                                    "machine's forward direction.",
                                    "Paired sections definition."));
    } else {
        // Any other id shows an empty help.
        SettingPageKit::showHelp(QString(), QString());
    }
}

void ConfigOemImplParam2::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
