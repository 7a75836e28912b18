/*
 * Sets the number of tips in each section and shows the resulting section width, tips times tip
 * spacing. A section is picked from a grid, and its tip count is edited on a keypad or copied to
 * every section after a yes/no query. mSelected is zero-based, while the configuration and the
 * events number sections from 1. mTipCache holds the counts of the offered sections, at most
 * SectionCapacity of them, and feeds both the option texts and the keypad's start value. The grid
 * options are made lazily and owned by the page, and the grid is refilled whenever the number of
 * offered sections changes.
 */
#include "configmachineimplparamsectwidth.h"

#include "cfgdt_if.h"
#include "cpopupquery.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "machineresources.h"
#include "pagevalues.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "unitwords.h"

#include <QVBoxLayout>
#include <QVariant>

namespace ToolsViewWidgets {

namespace {

// Row values are the kit's row ids for this page.
enum Row { SectionRow = 0, TipsRow = 1, CopyRow = 2, WidthRow = 3 };

uint32_t sectionCount()
{
    return datastoreGetUint16(DS_NUMBER_OF_SECTIONS);
}

// Converts the zero-based section to the one-based number the configuration uses.
uint16_t sectionTips(int section)
{
    return cfgdtGetSectionTips(static_cast<uint32_t>(section + 1));
}

// Packs the one-based section into the upper 16 bits and the tips into the lower 16 bits; section
// 3 with 12 tips gives 0x0003000C.
uint32_t sectionWidthCommand(uint32_t section, uint32_t tips)
{
    return (section << 16) | (tips & 0xFFFFu);
}

}  // namespace

ConfigMachineImplParamSectWidth::ConfigMachineImplParamSectWidth(QWidget* parent) : QWidget(parent)
{
    machineScreensInitResources();
    setObjectName(QStringLiteral("ConfigMachineImplParamSectWidth"));

    // The grid and keypad exist before the kit builds the page that opens them.
    mSectionGrid = SettingPageKit::addGrid(this);
    mTipsKeypad = SettingPageKit::addKeypad(this);

    // Fills the cache and prepares the grid filler before the first show.
    refreshCache();
    updateNoOfSectionWidths();
    mKit = SettingPageKit::forPage(this, &ConfigMachineImplParamSectWidth::buildInside);
    mKit->onShow([this] {
        // The section count may have shrunk while the page was hidden; a selection no longer
        // offered falls back to the first section.
        if (mSelected >= offeredSections()) {
            mSelected = 0;
            cacheSelectedTips();
        }
        // Re-reads the counts, refills the grid only if the offered count changed, then refreshes
        // the rows.
        refreshCache();
        updateNoOfSectionWidths();
        cacheSelectedTips();
        mKit->refreshValues();
    });
}

void ConfigMachineImplParamSectWidth::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::SectionConfiguration);
    mKit->retranslateWith(this, &ConfigMachineImplParamSectWidth::retranslate);

    mKit->addRow(SectionRow, this, &ConfigMachineImplParamSectWidth::showHelp,
                 {[] { return tr("Section Number", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Section Number", "definition header"),
                                               tr("Selects the section number. Sections are numbered from left to "
                                                  "right while facing in the machine's forward direction.",
                                                  "Section Number definition"));
                  }},
                 ":/images/num_sections.svg");
    mKit->addRow(TipsRow, this, &ConfigMachineImplParamSectWidth::showHelp,
                 {[] { return tr("Number of Tips", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Number of Tips", "definition header"),
                                               tr("The number of tips for the given section. Range is %1 through %2.",
                                                  "Number of Tips definition. %1 & %2 are the range values.")
                                                   .arg(MinTips)
                                                   .arg(MaxTips));
                  }},
                 ":/images/section_width.svg");
    // The copy label names the selected section: a value the kit keeps.
    KestromPushButton* copyLabel = mKit->addRow(
        CopyRow, this, &ConfigMachineImplParamSectWidth::showHelp,
        {nullptr,
         [this] {
             // The header and text name the selected section, one-based, as it is when the help
             // opens.
             SettingPageKit::showHelp(
                 tr("Copy Section %1", "definition header, %1 is the selected section number").arg(mSelected + 1),
                 tr("Copy the number of tips in section %1 (the selected section number) to all the "
                    "other sections.",
                    "Copy Section %1 definition, %1 is the selected section number")
                     .arg(mSelected + 1));
         }},
        ":/images/section_no1.svg");
    mKit->addRow(WidthRow, this, &ConfigMachineImplParamSectWidth::showHelp,
                 {[] { return tr("Section Width", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Section Width", "definition header"),
                          tr("The section width for the selected section number.", "Section Width definition"));
                  }})
        ->setIcon(QIcon());
    // The copy row has no fixed label text; the kit recomputes this one on each refresh, so it
    // follows mSelected.
    mKit->keepValue(copyLabel, [this] {
        return tr("Copy Section %1", "setting label, %1 is the selected section number").arg(mSelected + 1);
    });

    mKit->addRowValue(SectionRow, "m_btnSectionNoValue", this, &ConfigMachineImplParamSectWidth::editSectionNumber,
                      [this] { return tr("%L1", "%L1 is the value").arg(mSelected + 1); });
    mKit->addRowValue(
        TipsRow, "m_btnSectionWidthValue", this, &ConfigMachineImplParamSectWidth::editSectionWidth,
        [this] { return tr("%L1", "%L1 is the value").arg(static_cast<double>(sectionTips(mSelected)), 0, 'f', 0); });
    mCopyButton = new KestromPushButton(this);
    mCopyButton->setMinimumSize(GuiGeometry::settingButtonSize());
    mKit->addRowWidget(CopyRow, mCopyButton);
    // The copy button only asks for confirmation; its text is set in retranslate.
    connect(mCopyButton, &KestromPushButton::takeAction, this, &ConfigMachineImplParamSectWidth::copyOneToAll);
    // Shows the result only: a touch does nothing.
    KestromPushButton* widthValue = new KestromPushButton(this);
    widthValue->setObjectName(QStringLiteral("m_btnSectionWidthCalValue"));
    widthValue->setProperty("transparent", true);
    widthValue->setMinimumSize(GuiGeometry::settingButtonSize());
    mKit->addRowWidget(WidthRow, widthValue);
    mKit->keepValue(widthValue, [this] {
        // Width in base spacing units, for example 10 tips at a spacing of 500 gives 5000. It is
        // shown with no decimals.
        const int32_t widthBase = static_cast<int32_t>(sectionTips(mSelected)) * datastoreGetUint16(DS_TIP_SPACING);
        const QString unit = UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Spacing);
        return SettingPageKit::valueText(tr("%L1 %2", "%L1 is the value, %2 is the units"),
                                         PageValues::displayFromBase(UQ_TIP_SPACING, widthBase), 0, unit);
    });

    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

ConfigMachineImplParamSectWidth::~ConfigMachineImplParamSectWidth()
{
    // The grid first gives back the options it holds. They have no parent, so the page deletes
    // them; slots never filled are null.
    mSectionGrid->clearButtons();
    for (KestromPushButton* option : mOptions)
        delete option;
}

int ConfigMachineImplParamSectWidth::offeredSections() const
{
    // Caps the stored count at SectionCapacity, so mTipCache and mOptions are never indexed past
    // their size.
    return static_cast<int>(qMin<uint32_t>(sectionCount(), SectionCapacity));
}

void ConfigMachineImplParamSectWidth::refreshCache()
{
    // Only offered entries are re-read; entries above the offered count keep their old values.
    for (int i = 0; i < offeredSections(); ++i)
        mTipCache[i] = cfgdtGetSectionTips(static_cast<uint32_t>(i + 1));
}

void ConfigMachineImplParamSectWidth::updateNoOfSectionWidths()
{
    const int count = offeredSections();
    // An unchanged count keeps the grid and its options as they are.
    if (count != mGridSections) {
        // Hands back the options held, or drops a filler not yet run.
        mSectionGrid->clearButtons();
        mGridSections = count;
        // Each option is made the first time the grid holds it. Out of the
        // grid they have no parent, so the page deletes them itself. The grid
        // gives them its touchable size, at which six share a page.
        mSectionGrid->fillWhenNeeded([this, count] {
            // Existing buttons are reused; only missing slots get a new button, whose id is its
            // zero-based section.
            for (int i = 0; i < count; ++i) {
                if (mOptions[i] == nullptr) {
                    mOptions[i] = new KestromPushButton(i, nullptr);
                    mOptions[i]->alignLeft();
                }
                // Each option's text is set again from the cache whenever the grid is filled.
                mOptions[i]->setText(optionText(i));
                mSectionGrid->addButton(mOptions[i]);
            }
            mSectionGrid->layoutPage();
        });
    }
    // Runs on every call, so the texts of existing options follow the cache even when the grid is
    // not refilled.
    updateButtonSectionWidths();
}

QString ConfigMachineImplParamSectWidth::optionText(int section) const
{
    // The section number is one-based; the tip count comes from the cache, not from the
    // configuration.
    return tr("#%1\n%2 tips",
              "Section Number option. %1 is the section number. %2 is the number of tips in that section.")
        .arg(section + 1)
        .arg(mTipCache[section]);
}

void ConfigMachineImplParamSectWidth::updateButtonSectionWidths()
{
    // Covers every slot up to the capacity, skipping options never made.
    for (int i = 0; i < SectionCapacity; ++i)
        if (mOptions[i] != nullptr)
            mOptions[i]->setText(optionText(i));
}

void ConfigMachineImplParamSectWidth::cacheSelectedTips()
{
    // Re-reads the selected section, then all offered sections.
    mTipCache[mSelected] = sectionTips(mSelected);
    refreshCache();
}

void ConfigMachineImplParamSectWidth::retranslate()
{
    // Retranslates the copy button and option texts, then re-reads the tip counts.
    mCopyButton->setText(tr("Copy", "button"));
    updateButtonSectionWidths();
    cacheSelectedTips();
}

void ConfigMachineImplParamSectWidth::editSectionNumber()
{
    // Brings the option tip counts up to date before the grid opens with the current selection.
    updateButtonSectionWidths();
    mKit->openGrid(mSectionGrid, mSelected, this, &ConfigMachineImplParamSectWidth::commitSectionNumber);
}

void ConfigMachineImplParamSectWidth::commitSectionNumber(int id)
{
    // Only a section the page offers: the cache holds no other.
    if (id < 0 || id >= offeredSections())
        return;
    // Changing the section re-reads its count so that the rows show that section.
    mSelected = id;
    cacheSelectedTips();
    mKit->refreshValues();
}

void ConfigMachineImplParamSectWidth::editSectionWidth()
{
    KeypadSetting setting;
    // The keypad starts from the cached count, bounded by MinTips and MaxTips.
    setting.value = mTipCache[mSelected];
    setting.minimum = MinTips;
    setting.maximum = MaxTips;
    setting.units = tr("Number of Tips", "keyboard header");
    setting.title = tr("Number of Tips", "keyboard header");
    mKit->openKeypad(mTipsKeypad, setting, this, &ConfigMachineImplParamSectWidth::commitSectionWidth);
}

void ConfigMachineImplParamSectWidth::commitSectionWidth(double tips)
{
    // The cast to uint32 drops any fraction, and the packing keeps only the low 16 bits.
    // cacheSelectedTips then re-reads the stored count.
    mTipCache[mSelected] = tips;
    processEvent(EV_SET_SECTION_WIDTH,
                 sectionWidthCommand(static_cast<uint32_t>(mSelected + 1), static_cast<uint32_t>(tips)));
    cacheSelectedTips();
    mKit->refreshValues();
}

void ConfigMachineImplParamSectWidth::copyOneToAll()
{
    // A null query leaves nothing connected, so the copy does not happen; otherwise the answer
    // arrives later in ResponseYesNoClicked.
    CPopupQuery* query = CPopupQuery::askYesNo(
        tr("Are you sure you want to copy the number of tips in section %1 to all other sections?",
           "definition. Copy Section 1 confirmation. %1 is the current section number.")
            .arg(mSelected + 1));
    if (query != nullptr)
        connect(query, &CPopupQuery::ResponseReceived, this, &ConfigMachineImplParamSectWidth::ResponseYesNoClicked);
}

void ConfigMachineImplParamSectWidth::ResponseYesNoClicked(CPopupQuery*, int code)
{
    // Only code 1 goes on to copy; every other code leaves the sections unchanged.
    if (code != 1)
        return;
    // The selected section's count is read when the answer arrives and sent to every stored
    // section, including the selected one and any beyond the offered count.
    const uint32_t tips = sectionTips(mSelected);
    for (uint32_t section = 1; section <= sectionCount(); ++section)
        processEvent(EV_SET_SECTION_WIDTH, sectionWidthCommand(section, tips));
    cacheSelectedTips();
    mKit->refreshValues();
}

void ConfigMachineImplParamSectWidth::showHelp(int id)
{
    // The kit runs the help action registered for row id.
    mKit->rowHelp(id);
}

void ConfigMachineImplParamSectWidth::handleButtonBarPressed(int id)
{
    // The kit handles the bar press with the navigation set in buildInside.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
