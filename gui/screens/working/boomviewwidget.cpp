/*
 * Draws the boom as a frame picture above a row of per-section symbol labels. Hub signals for
 * section count, section mask and spraying update the stored state, and timedUpdate polls the
 * datastore for the spraying flag and the nozzle preset. Symbols are drawn only while the widget
 * is visible: closed symbols for every label when not spraying, otherwise active or inactive per
 * bit of the mask. The three symbol pixmaps depend on the preset's colour and the per-section
 * width, and prepareSymbols reloads them only when either changes.
 */
#include "boomviewwidget.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventsignals.h"
#include "guigeometry.h"
#include "nozpreset.h"
#include "qtimagetools.h"
#include "screenbackdrop.h"
#include "workingresources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariant>

BoomViewWidget::BoomViewWidget(QWidget* parent) : BackgroundWidget(parent), mFrame(new QLabel(this))
{
    workingScreensInitResources();
    setProperty("transparent", true);
    setContentsMargins(0, 0, 0, 0);
    ScreenBackdrop::attach(this);

    mFrame->setObjectName("m_boomFrame");
    // The sheet's transparent rule, shared by every widget that has it: a
    // sheet of the widget's own costs a style of its own at every polish.
    mFrame->setProperty("transparent", true);
    mFrame->setAlignment(Qt::AlignHCenter);
    mFrame->setPixmap(QtImageTools::loadPixmap(":/images/BoomFrame.svg", GuiGeometry::boomViewStripSize(), false,
                                               Qt::IgnoreAspectRatio));

    QHBoxLayout* row = new QHBoxLayout;
    row->setSpacing(GuiGeometry::spacing1());
    row->setContentsMargins(0, 0, 0, 0);
    // All SymbolCount labels exist from the start; showSectionCount hides those past the current
    // section count instead of making or deleting any.
    for (int i = 0; i < SymbolCount; ++i) {
        mLabels[i] = new QLabel(this);
        mLabels[i]->setObjectName(QStringLiteral("m_section%1").arg(i + 1));
        mLabels[i]->setProperty("transparent", true);
        row->addWidget(mLabels[i], 0);
    }

    QVBoxLayout* layout = new QVBoxLayout;
    layout->setSpacing(GuiGeometry::spacing1());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mFrame);
    layout->addLayout(row);
    setLayout(layout);

    EvSignal::EventSignals* hub = EvSignal::EventSignals::instance();
    connect(hub, &EvSignal::EventSignals::boomSectionsChanged, this, &BoomViewWidget::boomSectionsChanged);
    connect(hub, &EvSignal::EventSignals::activeSectionStatusChanged, this, &BoomViewWidget::sectionStatusChanged);
    connect(hub, &EvSignal::EventSignals::isSpraying, this, &BoomViewWidget::workStatusChanged);

    // Rendering the symbols takes tens of milliseconds: done here, not when spraying starts.
    mSections = datastoreGetUint16(DS_NUMBER_OF_SECTIONS);
    prepareSymbols();
}

void BoomViewWidget::prepareSymbols()
{
    const QString colour = activeColour();
    const QSize size = sectionImageSize(mSections);
    // The pixmaps are rendered again only when the colour or size changed, so repeated calls from
    // every redraw cost a comparison.
    if (colour == mSymbolColour && size == mSymbolSize)
        return;
    mSymbolColour = colour;
    mSymbolSize = size;
    mActive = QtImageTools::loadPixmap(symbolPath(colour, "Active"), size, false, Qt::IgnoreAspectRatio);
    mInactive = QtImageTools::loadPixmap(symbolPath(colour, "Inactive"), size, false, Qt::IgnoreAspectRatio);
    mClosed = QtImageTools::loadPixmap(symbolPath(colour, "Closed"), size, false, Qt::IgnoreAspectRatio);
}

BoomViewWidget::~BoomViewWidget() = default;

QSize BoomViewWidget::sectionImageSize(int sections)
{
    const QSize symbol = GuiGeometry::boomSectionSize();
    // Zero sections returns the plain symbol size, which also avoids a division by zero below.
    if (sections == 0)
        return symbol;
    // sections + 1 gaps of scale(2) come off the screen width and the rest is shared out: with a
    // width of 800, a scale(2) of 2 and 6 sections, (800 - 14) / 6 = 131.
    const int gaps = (sections + 1) * GuiGeometry::scale(2);
    return QSize((GuiGeometry::screenWidth() - gaps) / sections, symbol.height());
}

QString BoomViewWidget::colourName(uint32_t code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Lilac");
    case 2:
        return QStringLiteral("Orange");
    case 3:
        return QStringLiteral("Green");
    case 4:
        return QStringLiteral("Yellow");
    case 5:
        return QStringLiteral("Purple");
    case 6:
        return QStringLiteral("Blue");
    case 8:
        return QStringLiteral("Red");
    case 9:
        return QStringLiteral("Brown");
    case 10:
        return QStringLiteral("Grey");
    case 11:
        return QStringLiteral("White");
    case 12:
        return QStringLiteral("LightBlue");
    case 13:
        return QStringLiteral("LightGreen");
    case 15:
        return QStringLiteral("Beige");
    case 16:
        return QStringLiteral("Olivegreen");
    // 7 purple red, 14 black and 17 to 19 have no pictures of their own.
    default:
        return QStringLiteral("Black");
    }
}

QString BoomViewWidget::symbolPath(const QString& colour, const QString& state)
{
    // Green and "Active" give :/images/SprayNozzleGreenActive.svg.
    return QStringLiteral(":/images/SprayNozzle") + colour + state + QStringLiteral(".svg");
}

QLabel* BoomViewWidget::sectionLabel(int section) const
{
    // Sections are numbered from 1; anything outside 1..SymbolCount gives nullptr.
    return section >= 1 && section <= SymbolCount ? mLabels[section - 1] : nullptr;
}

// The capacity colour of the active preset's nozzle (nozpresetSizeCode is the
// core's name for the preset's capacity colour code).
QString BoomViewWidget::activeColour() const
{
    return colourName(nozpresetSizeCode(datastoreGetUint16(DS_CURRENT_TIP_PRESET)));
}

void BoomViewWidget::showSectionCount()
{
    for (int i = 0; i < SymbolCount; ++i)
        mLabels[i]->setVisible(mSections >= i + 1);
}

void BoomViewWidget::boomSectionsChanged(uint16_t sections)
{
    mSections = sections;
    showSectionCount();
    prepareSymbols();
}

void BoomViewWidget::drawSectionStates()
{
    prepareSymbols();
    // Bit i of the mask drives label i: mask 0b101 shows sections 1 and 3 active and section 2
    // inactive.
    for (int i = 0; i < SymbolCount; ++i)
        mLabels[i]->setPixmap((mMask & (1u << i)) != 0 ? mActive : mInactive);
}

void BoomViewWidget::sectionStatusChanged(uint32_t mask)
{
    // The mask is kept even when nothing is drawn, so the next drawSectionStates uses the latest
    // one.
    mMask = mask;
    if (!isVisible() || !mSpraying)
        return;
    drawSectionStates();
}

void BoomViewWidget::workStatusChanged(bool on)
{
    mSpraying = on;
    if (!isVisible())
        return;
    // When not spraying, every label shows the closed symbol whatever the mask holds.
    if (!on) {
        prepareSymbols();
        for (QLabel* label : mLabels)
            label->setPixmap(mClosed);
        return;
    }
    drawSectionStates();
}

void BoomViewWidget::showEvent(QShowEvent* event)
{
    // Only a show the program makes itself redraws here and asks the next timedUpdate to redraw
    // again from the datastore; a window-system show skips both.
    if (!event->spontaneous()) {
        workStatusChanged(mSpraying);
        mRedrawNeeded = true;
    }
    mSections = datastoreGetUint16(DS_NUMBER_OF_SECTIONS);
    showSectionCount();
    BackgroundWidget::showEvent(event);
}

void BoomViewWidget::timedUpdate()
{
    const bool spraying = datastoreGetBool(DS_SPRAYING_ACTIVE) != 0;
    const int preset = datastoreGetUint16(DS_CURRENT_TIP_PRESET);
    // Redraws only when the spraying flag or the preset differs from the last drawn one, or a show
    // asked for it. A new preset can change the colour, and prepareSymbols then reloads.
    if (mSpraying == spraying && !mRedrawNeeded && mDrawnPreset == preset)
        return;
    mRedrawNeeded = false;
    mDrawnPreset = preset;
    workStatusChanged(spraying);
}
