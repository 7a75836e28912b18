/*
 * Shows the active preset's tip name and picture, and offers the five tip presets in a separate
 * button grid. timedUpdate reads the current preset from the datastore and redraws only when its
 * series or size changes. A tap on the picture calls editNozzleType, which refreshes the presets'
 * buttons and opens the grid, and the preset chosen goes to commitNozzleType. While spraying, that
 * tap is ignored, because the spraying state is kept from the event hub.
 */
#include "worknozzleinfowidget.h"

#include "buttongridwidget.h"
#include "configmachineimplparamnozsetup.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "editorcycle.h"
#include "eventids.h"
#include "eventsignals.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "nozimage.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "pictureoption.h"
#include "processevent.h"
#include "qtimagetools.h"
#include "screenbackdrop.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVariant>
#include <QVBoxLayout>

namespace {

// The series prefix joined to the size name, with nothing in between.
QString tipText(int series, int size)
{
    return ToolsViewWidgets::ConfigMachineImplParamNozSetup::tipSeriesName(series, 0) +
           QString::fromLatin1(nozinfoSizeName(static_cast<uint32_t>(series), static_cast<uint32_t>(size)));
}

QPixmap tipPicture(int series, int size, QSize pixels)
{
    return NozImage::NozzleImage::instance()->getNozzleImage(series, size, pixels);
}

}  // namespace

WorkNozzleInfoWidget::WorkNozzleInfoWidget(QWidget* parent)
    : BackgroundWidget(parent), mNameLabel(new QLabel(this)), mImageButton(new KestromPushButton(0, this)),
      mGrid(new ButtonGridWidget(nullptr))
{
    setObjectName(QStringLiteral("m_nozzleInfoView"));
    setContentsMargins(0, 0, 0, 0);
    ScreenBackdrop::attach(this);
    // Called only so the image singleton exists before the first picture is requested.
    NozImage::NozzleImage::instance();

    mNameLabel->setObjectName(QStringLiteral("m_nozzleName"));
    mNameLabel->setProperty("fontsize", "small");
    mNameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    mNameLabel->setText(QStringLiteral("Tip"));

    mImageButton->setObjectName(QStringLiteral("m_nozzleImage"));
    mImageButton->setProperty("transparent", true);
    mImageButton->setIcon(QIcon(QtImageTools::loadPixmap(":/images/tip_unknown.svg", GuiGeometry::nozzleImageSize(),
                                                         false, Qt::KeepAspectRatio)));
    mImageButton->setIconSize(GuiGeometry::iconSize50());

    const QSize icon = GuiGeometry::iconSize70();
    // Preset pictures are two thirds of the 70 icon size; with 70×70 that is 46×46 after integer
    // division.
    mPresetImageSize = QSize(2 * icon.width() / 3, 2 * icon.height() / 3);
    mGrid->setObjectName(QStringLiteral("m_presetGrid"));
    mGrid->resize(GuiGeometry::fullPageSize());

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(mNameLabel, 0);
    // Stretch 10 against 0 gives the picture all spare height, and the name keeps its natural
    // height.
    column->addWidget(mImageButton, 10);
    auto* row = new QHBoxLayout(this);
    row->addLayout(column);

    // Five presets with a picture each, made when the operator first opens the grid.
    mGrid->fillWhenNeeded([this] {
        for (int i = 0; i < PresetCount; ++i)
            initNozzleSelectButton(i);
        mGrid->layoutPage();
    });

    connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::isSpraying, this,
            &WorkNozzleInfoWidget::workStatusChanged);
    connect(mImageButton, &KestromPushButton::takeAction, this, &WorkNozzleInfoWidget::editNozzleType);
}

WorkNozzleInfoWidget::~WorkNozzleInfoWidget()
{
    delete mGrid;
}

QString WorkNozzleInfoWidget::getNozzleString(int preset)
{
    const uint32_t i = static_cast<uint32_t>(preset);
    return tipText(static_cast<int>(nozpresetGetNozzleType(i)), static_cast<int>(nozpresetGetNozzleSizeIx(i)));
}

void WorkNozzleInfoWidget::workStatusChanged(bool spraying)
{
    mSpraying = spraying;
}

// Out-of-range presets are ignored, since mPresets has only PresetCount entries. The button's id
// is the preset number, which is what the grid hands back on a choice.
void WorkNozzleInfoWidget::initNozzleSelectButton(int preset)
{
    if (preset < 0 || preset >= PresetCount)
        return;
    auto* button = new KestromPushButton(preset, nullptr);
    button->setObjectName(QStringLiteral("m_preset%1").arg(preset));
    const QSize icon = GuiGeometry::iconSize90();
    // 1.3 times as wide as tall: with a 90×90 icon, 117×90.
    const QSize size(static_cast<int>(1.3 * icon.width()), icon.height());
    button->setMinimumSize(size);
    button->setIconSize(size);
    const ToolsViewWidgets::PictureOption face = ToolsViewWidgets::PictureOption::onButton(button);
    button->layout()->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // Keeps the labels and the drawn series and size, so updateNozzleSelectButtons can redraw only
    // the presets that changed.
    PresetButton& record = mPresets[preset];
    record.button = button;
    record.series = static_cast<int>(nozpresetGetNozzleType(static_cast<uint32_t>(preset)));
    record.size = static_cast<int>(nozpresetGetNozzleSizeIx(static_cast<uint32_t>(preset)));
    record.name = face.name;
    record.name->setText(tipText(record.series, record.size));
    // A little air around the line: laid out at its bare height the text touches the edges.
    record.name->ensurePolished();
    record.name->setMinimumHeight(record.name->fontMetrics().height() + 2);
    record.image = face.picture;
    record.image->setPixmap(tipPicture(record.series, record.size, mPresetImageSize));

    mGrid->addButton(button);
}

void WorkNozzleInfoWidget::updateNozzleSelectButtons()
{
    for (int i = 0; i < PresetCount; ++i) {
        PresetButton& record = mPresets[i];
        // Not made yet: made with the tip of the moment.
        if (record.button == nullptr)
            continue;
        const int series = static_cast<int>(nozpresetGetNozzleType(static_cast<uint32_t>(i)));
        const int size = static_cast<int>(nozpresetGetNozzleSizeIx(static_cast<uint32_t>(i)));
        if (series == record.series && size == record.size)
            continue;
        record.series = series;
        record.size = size;
        record.name->setText(tipText(series, size));
        record.image->setPixmap(tipPicture(series, size, mPresetImageSize));
    }
}

// Ignored while spraying. The presets are refreshed before the grid opens, with the current preset
// passed in as the starting choice.
void WorkNozzleInfoWidget::editNozzleType(int)
{
    if (mSpraying)
        return;
    updateNozzleSelectButtons();
    ToolsViewWidgets::EditorCycle::openGrid(mGrid, datastoreGetUint16(DS_CURRENT_TIP_PRESET), this,
                                            &WorkNozzleInfoWidget::commitNozzleType);
}

// The chosen preset becomes both the active preset and the one being edited, in that order.
void WorkNozzleInfoWidget::commitNozzleType(int preset)
{
    processEvent(EV_SELECT_NOZZLE_PRESET, static_cast<uint32_t>(preset));
    processEvent(EV_SET_EDIT_PRESET, static_cast<uint32_t>(preset));
}

// Compares the current preset's series and size with the pair last drawn, so an unchanged tip
// costs no new label text or picture load.
void WorkNozzleInfoWidget::timedUpdate()
{
    const uint32_t preset = datastoreGetUint16(DS_CURRENT_TIP_PRESET);
    const int series = static_cast<int>(nozpresetGetNozzleType(preset));
    const int size = static_cast<int>(nozpresetGetNozzleSizeIx(preset));
    if (series == mSeries && size == mSize)
        return;
    mSeries = series;
    mSize = size;
    mNameLabel->setText(tipText(series, size));
    mImageButton->setIcon(QIcon(tipPicture(series, size, GuiGeometry::nozzleImageSize())));
    // The icon size is set again after each new icon.
    mImageButton->setIconSize(GuiGeometry::iconSize50());
}
