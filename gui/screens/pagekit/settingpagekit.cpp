/*
 * Builds the common frame of a settings page and the services its pages share. The frame is the
 * pathway label above a two-column row grid on the left and a button bar on the right. One
 * constructor lays the frame out at once; the other hands frame and inside to PageInside as one
 * deferral. Because of that, every accessor and adder calls build() first. On a language change
 * the kit re-shows the place, row labels, the page's hook and kept values, unless the page is
 * still unbuilt. It also runs show side effects from an event filter, and enables USB buttons from
 * a thumb-drive watcher.
 */
#include "settingpagekit.h"

#include "cpopupmessage.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "greyfellcommon.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "languagechange.h"
#include "pageinside.h"
#include "qtelidedlabel.h"
#include "textfit.h"
#include "thumbdrivewatcher.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariant>

namespace ToolsViewWidgets {

const char* const SettingPageKit::DefaultHelpIcon = ":/images/msg_information.svg";

// mOwner falls back to the page; its class supplies the pathway's translation contexts and its
// language change drives retranslate. The kit is a QObject child of the page, so it is deleted
// with it.
SettingPageKit::SettingPageKit(QWidget* page, QWidget* owner)
    : QObject(page), mPage(page), mOwner(owner != nullptr ? owner : page)
{
    page->installEventFilter(this);
    layOutFrame();
    retranslateOnLanguageChange(
        mOwner, [this] { retranslate(); }, this);
}

SettingPageKit::SettingPageKit(QWidget* page, QWidget* owner, std::function<void()> buildInside)
    : QObject(page), mPage(page), mOwner(owner != nullptr ? owner : page)
{
    // Before the deferral's: filters run last installed first, so the inside
    // is built when the page's show side effects run.
    page->installEventFilter(this);
    // mPathway, mBar, mColumn and mRows are only made when this deferral runs, which is why every
    // accessor below calls build() before handing one out.
    PageInside::defer(page, [this, buildInside = std::move(buildInside)] {
        layOutFrame();
        buildInside();
    });
    retranslateOnLanguageChange(
        mOwner, [this] { retranslate(); }, this);
}

// Called once per kit, from the constructor or the deferral. Column 0 of the grid holds labels
// with stretch 2 and column 1 holds values with stretch 1, so spare width splits 2:1. The left
// column and the bar split the frame's spare width 7:8 to 1:8.
void SettingPageKit::layOutFrame()
{
    mPathway = new QtElidedLabel(Qt::ElideLeft, mPage);
    mBar = new ToolsViewButtonBar(mPage);
    mColumn = new QVBoxLayout;
    mRows = new QGridLayout;

    mPathway->setObjectName(QStringLiteral("m_pathwayLabel"));
    mPathway->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Short enough for the left column; the label cuts the text on the left.
    mPathway->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    mBar->setButtonNames(QStringLiteral("backButton"), QStringLiteral("nextButton"), QStringLiteral("homeButton"));

    mRows->setContentsMargins(0, 0, 0, 0);
    mRows->setHorizontalSpacing(GuiGeometry::spacing1());
    mRows->setVerticalSpacing(GuiGeometry::spacing1());
    mRows->setColumnStretch(0, 2);
    mRows->setColumnStretch(1, 1);

    mColumn->setContentsMargins(0, 0, 0, 0);
    mColumn->setSpacing(GuiGeometry::spacing1());
    mColumn->addWidget(mPathway, 0, Qt::AlignTop);
    mColumn->addLayout(mRows);

    QHBoxLayout* frame = new QHBoxLayout;
    frame->setContentsMargins(GuiGeometry::standardMargins());
    frame->setSpacing(GuiGeometry::spacing1());
    frame->addLayout(mColumn, 7);
    frame->addWidget(mBar, 1);
    // Setting the frame on the page reparents the column and grid, which were created without a
    // parent, so the page owns them all.
    mPage->setLayout(frame);
}

// Asks PageInside to run the page's pending deferral, so no caller sees the frame pointers before
// layOutFrame has made them.
void SettingPageKit::build() const
{
    PageInside::build(mPage);
}

bool SettingPageKit::isBuilt() const
{
    return PageInside::isBuilt(mPage);
}

QtElidedLabel* SettingPageKit::pathwayLabel() const
{
    build();
    return mPathway;
}

ToolsViewButtonBar* SettingPageKit::buttonBar() const
{
    build();
    return mBar;
}

QGridLayout* SettingPageKit::rowGrid() const
{
    build();
    return mRows;
}

QVBoxLayout* SettingPageKit::column() const
{
    build();
    return mColumn;
}

// Runs in this order: the pathway (only after setPlace), the row labels, the page's own
// mRetranslate hook, and last every kept value.
void SettingPageKit::retranslate()
{
    // A page still waiting gets the texts of its moment when it is built.
    if (!isBuilt())
        return;
    if (mHasPlace)
        showPlace();
    mRowTexts.showLabels();
    if (mRetranslate)
        mRetranslate();
    refreshValues();
}

// The text function is called again by refreshValues and on each language change.
void SettingPageKit::keepValue(QWidget* target, std::function<QString()> text)
{
    mRowTexts.keepValue(target, std::move(text));
}

// These run after the row values in refreshValues, in the order they were added.
void SettingPageKit::keepValues(std::function<void()> show)
{
    mValueShows.push_back(std::move(show));
}

void SettingPageKit::refreshValues()
{
    build();
    mRowTexts.showValues();
    for (const std::function<void()>& show : mValueShows)
        show();
}

// When no row text has help registered for id, an empty information popup is shown.
void SettingPageKit::rowHelp(int id)
{
    build();
    if (!mRowTexts.help(id))
        showHelp(QString(), QString());
}

// findChildren searches all descendants of the bar; returns null when no button has this id.
KestromPushButton* SettingPageKit::barButton(int id) const
{
    for (KestromPushButton* button : buttonBar()->findChildren<KestromPushButton*>())
        if (button->id() == id)
            return button;
    return nullptr;
}

// Worked example: {"Settings","Machine"} gives "Settings->Machine";
// {"Settings","Machine","Alarms","Log"} keeps only the last two, giving "...Alarms->Log".
QString SettingPageKit::pathwayText(const QStringList& parts)
{
    switch (parts.size()) {
    case 0:
        return QString();
    case 1:
        return parts.at(0);
    case 2:
        return QStringLiteral("%1->%2").arg(parts.at(0), parts.at(1));
    case 3:
        return QStringLiteral("%1->%2->%3").arg(parts.at(0), parts.at(1), parts.at(2));
    default:
        return QStringLiteral("...%1->%2").arg(parts.at(parts.size() - 2), parts.at(parts.size() - 1));
    }
}

// Text set here is not recomposed by retranslate; only a place given to setPlace is.
void SettingPageKit::setPathway(const QStringList& parts)
{
    pathwayLabel()->setElidedText(pathwayText(parts));
}

// mPlace and mHasPlace are kept so retranslate can recompose the pathway in a new language;
// build() must come first because showPlace uses mPathway directly.
void SettingPageKit::setPlace(Place place)
{
    mPlace = place;
    mHasPlace = true;
    build();
    showPlace();
}

void SettingPageKit::showPlace()
{
    mPathway->setElidedText(placePathway(mPlace, translationContexts(mOwner)));
}

void SettingPageKit::setNavigation(std::function<void(int)> navigation)
{
    mNavigation = std::move(navigation);
    // Qt::UniqueConnection stops repeated calls from connecting barPressed twice, so each touch
    // navigates once and a new call only replaces the function.
    connect(buttonBar(), &ToolsViewButtonBar::buttonTouched, this, &SettingPageKit::barPressed, Qt::UniqueConnection);
}

void SettingPageKit::barPressed(int id)
{
    build();
    if (mNavigation)
        mNavigation(id);
}

// The row number doubles as the button's id, and the button is placed in column 0. Without an
// icon, only the icon size is set, the same size an icon would get.
KestromPushButton* SettingPageKit::makeLabelButton(int row, const char* icon)
{
    build();
    KestromPushButton* button = new KestromPushButton(row, mPage);
    button->setProperty("transparent", true);
    button->alignLeft();
    if (icon != nullptr)
        button->setSvgIcon(icon, GuiGeometry::iconSize50());
    else
        button->setIconSize(GuiGeometry::iconSize50());
    button->setMinimumHeight(GuiGeometry::settingButtonSize().height());
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    keepTextFitted(button);
    mRows->addWidget(button, row, 0);
    return button;
}

// Not placed in any layout; the caller positions it.
KestromPushButton* SettingPageKit::makeMenuButton(int id, QWidget* parent, const char* objectName)
{
    KestromPushButton* button = new KestromPushButton(id, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumSize(GuiGeometry::menuButtonSize());
    keepTextFitted(button);
    return button;
}

KestromPushButton* SettingPageKit::makeMenuButton(QStackedWidget* stack, int index, QWidget* parent,
                                                  const char* objectName)
{
    // The stack index is also the button's id, and takeAction is wired straight to
    // setCurrentIndex.
    KestromPushButton* button = makeMenuButton(index, parent, objectName);
    connect(button, &KestromPushButton::takeAction, stack, &QStackedWidget::setCurrentIndex);
    return button;
}

// Goes into column 1 of the row through addRowWidget, which builds the page first; the row is also
// the button's id.
KestromPushButton* SettingPageKit::addValueButton(int row, const char* objectName)
{
    KestromPushButton* button = new KestromPushButton(row, mPage);
    if (objectName != nullptr)
        button->setObjectName(QString::fromLatin1(objectName));
    button->setProperty("hasBorder", true);
    button->setMinimumSize(GuiGeometry::settingButtonSize());
    keepTextFitted(button);
    addRowWidget(row, button);
    return button;
}

void SettingPageKit::addRowWidget(int row, QWidget* widget)
{
    build();
    mRows->addWidget(widget, row, 1);
}

// Worked example: format "%1 %2", value 2.456, decimals 1, unit "bar" gives "2.5 bar"; the second
// arg fills the lowest placeholder left.
QString SettingPageKit::valueText(const QString& format, double value, int decimals, const QString& unit)
{
    return format.arg(value, 0, 'f', decimals).arg(unit);
}

QString SettingPageKit::quantityText(const QString& format, uint32_t q, const QString& unit)
{
    // PageValues supplies both the display value and its number of decimals for item q.
    return valueText(format, PageValues::itemDisplayValue(q), PageValues::decimals(q), unit);
}

QString SettingPageKit::percentText(const QString& format, double value)
{
    // No decimals: 12.6 shows as "13".
    return format.arg(value, 0, 'f', 0);
}

NumericKeypadWidget* SettingPageKit::addKeypad()
{
    return addKeypad(mPage);
}

NumericKeypadWidget* SettingPageKit::addKeypad(QWidget* page)
{
    // A window of its own at the keypad's touchable size; the page only owns it.
    return new NumericKeypadWidget(QString(), page);
}

ButtonGridWidget* SettingPageKit::addGrid()
{
    return addGrid(mPage);
}

ButtonGridWidget* SettingPageKit::addGrid(QWidget* page)
{
    // A window of its own at the full-page size; the page only owns it.
    return new ButtonGridWidget(page);
}

// The button is returned even when the grid refused it, so the result does not tell whether it was
// added.
KestromPushButton* SettingPageKit::addOption(ButtonGridWidget* grid, int id, const QString& text)
{
    KestromPushButton* button = new KestromPushButton(id, nullptr);
    button->setText(text);
    if (!grid->addButton(button))
        button->setParent(grid);  // refused (the grid is full): still owned
    return button;
}

void SettingPageKit::layOutOptions(ButtonGridWidget* grid)
{
    grid->layoutPage();
}

// Options are collected from pages 1 to pageCount before clearButtons empties the pages, and
// deleted only afterwards. The grid's own next-page buttons are left out of the deletion.
void SettingPageKit::clearOptions(ButtonGridWidget* grid)
{
    QList<KestromPushButton*> options;
    for (int page = 1; page <= grid->pageCount(); ++page)
        for (KestromPushButton* button : grid->pageButtons(page))
            if (button->id() != ButtonGridWidget::NextPageId)
                options.append(button);
    grid->clearButtons();
    qDeleteAll(options);
}

CPopupMessage* SettingPageKit::showHelp(const QString& title, const QString& text)
{
    return CPopupMessage::showInformation(title, text);
}

CPopupMessage* SettingPageKit::showRangeHelp(const QString& title, const QString& text, double minimum, double maximum,
                                             int decimals, const QString& longUnit)
{
    // text takes %1 minimum, %2 maximum and %3 unit; for example 0 and 10 with 1 decimal show as
    // "0.0" and "10.0".
    return showHelp(title, text.arg(minimum, 0, 'f', decimals).arg(maximum, 0, 'f', decimals).arg(longUnit));
}

CPopupMessage* SettingPageKit::showQuantityHelp(const QString& title, const QString& text, uint32_t q,
                                                const QString& longUnit)
{
    return showRangeHelp(title, text, PageValues::itemDisplayMinimum(q), PageValues::itemDisplayMaximum(q),
                         PageValues::decimals(q), longUnit);
}

CPopupMessage* SettingPageKit::showResult(const QString& title, const QString& text)
{
    return CPopupMessage::information(title, text, 9, 3, 21, 0);
}

bool SettingPageKit::programCaused(const QEvent* event)
{
    // Show events from a show() call in the program are not spontaneous; those from the window
    // system are.
    return !event->spontaneous();
}

void SettingPageKit::onShow(std::function<void()> show)
{
    mOnShow.push_back(std::move(show));
}

// build() runs before the callbacks so they see the inside. Returning false lets the page handle
// the show as usual.
bool SettingPageKit::eventFilter(QObject* watched, QEvent* event)
{
    // A page without show side effects is left to its own first show.
    if (!mOnShow.empty() && watched == mPage && event->type() == QEvent::Show && programCaused(event)) {
        build();
        for (const std::function<void()>& show : mOnShow)
            show();
    }
    return false;
}

void SettingPageKit::setPageMode(uint16_t mode)
{
    datastoreSetUint16(DS_PAGE_MODE, mode);
}

void SettingPageKit::addUsbButton(QWidget* button)
{
    addUsbButton(button, nullptr);
}

// The watcher is made once, on the first button, and is owned by the kit. Each new button gets the
// current state at once.
void SettingPageKit::addUsbButton(QWidget* button, std::function<bool()> buttonCondition)
{
    if (mUsbWatcher == nullptr) {
        mUsbWatcher = new CThumbDriveWatcher(GreyfellCommon::usbRootPath().toStdString());
        mUsbWatcher->setParent(this);
        connect(mUsbWatcher, &CThumbDriveWatcher::Changed, this, &SettingPageKit::applyUsbState);
    }
    mUsbButtons.push_back({button, std::move(buttonCondition)});
    refreshUsbButtons();
}

void SettingPageKit::setUsbCondition(std::function<bool()> condition)
{
    mUsbCondition = std::move(condition);
    refreshUsbButtons();
}

bool SettingPageKit::usbPresent() const
{
    // False until a USB button has been added, since there is no watcher before that.
    return mUsbWatcher != nullptr && mUsbWatcher->isPresent();
}

void SettingPageKit::refreshUsbButtons()
{
    applyUsbState(usbPresent());
}

void SettingPageKit::applyUsbState(bool present)
{
    // A button is enabled only if a drive is present, the page condition (if any) holds and its
    // own condition (if any) holds. Conditions are only re-evaluated on a drive change or a
    // refresh. Buttons already deleted are skipped.
    const bool enabled = present && (!mUsbCondition || mUsbCondition());
    for (const UsbButton& usb : mUsbButtons)
        if (!usb.button.isNull())
            usb.button->setEnabled(enabled && (!usb.condition || usb.condition()));
}

void SettingPageKit::setLabelText(QAbstractButton* label, const QString& text)
{
    label->setText(text);
    // The text is set first so the fitting works on the new text.
    keepTextFitted(label);
}

}  // namespace ToolsViewWidgets
