/*
 * Builds the console's culture page, with rows for the interface language, the unit system, the
 * date and the time, and keeps the date and time buttons in step with the real-time clock. The
 * constructor only makes the language and unit grids and a keypad, and hands buildInside to the
 * SettingPageKit, which creates the rows and value buttons. Each value button opens a grid or the
 * keypad through the kit, and the matching commit method writes the choice to the language
 * manager, the datastore and unit system, or the RTC, then asks the kit to refresh the shown
 * values. timedUpdate rewrites the clock buttons only when the shown second or date has changed,
 * and retranslate rebuilds the date row in the locale's field order.
 */
#include "toolsviewconsoleculture.h"

#include "clock.h"
#include "consoleresources.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "guigeometry.h"
#include "languagemanager.h"
#include "nozinfo.h"
#include "settingpagekit.h"
#include "units.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

using KSNLanguageManager::LanguageManager;

// Row numbers are shared by the kit's rows and the help ids, so showHelp accepts only LanguageRow
// through TimeRow.
enum Row { LanguageRow = 0, UnitRow = 1, DateRow = 2, TimeRow = 3 };

const char* const kUnitIcon = ":/images/units.svg";
const char* const kDateIcon = ":/images/date.svg";
const char* const kTimeIcon = ":/images/time.svg";

// Grid choices as wide as a large icon and low enough that the grid shows two
// rows of them: all four unit systems on one page.
QSize choiceSize()
{
    return GuiGeometry::scaledSize(90, 80);
}

// The character of fmt behind position, empty behind its end.
QString separatorBehind(const QString& fmt, int position)
{
    // For "M/d/yy" with position 0, the last 'M', this returns "/". A position of -1 (letter
    // absent) or the last index returns an empty string, so that separator label is blank.
    return position >= 0 && position + 1 < fmt.size() ? QString(fmt.at(position + 1)) : QString();
}

}  // namespace

ToolsViewConsoleCulture::ToolsViewConsoleCulture(QWidget* parent) : WidgetTimedFocusUpdateQt(parent)
{
    // Resources are registered before any row refers to the ":/images/..." icons.
    consoleScreensInitResources();
    setObjectName(QStringLiteral("ToolsViewConsoleCulture"));
    // The grids' options are made when the operator first opens each grid.
    mLanguageGrid = SettingPageKit::addGrid(this);
    mLanguageGrid->setObjectName(QStringLiteral("m_languageGrid"));
    // The option id is the language index; openGrid hands it to commitLanguage, which passes it to
    // selectLanguage unchanged.
    mLanguageGrid->fillWhenNeeded([this] {
        LanguageManager& languages = LanguageManager::instance();
        for (int index = 0; index < languages.languageCount(); ++index) {
            const QString text = languages.languageText(index);
            KestromPushButton* option =
                SettingPageKit::addOption(mLanguageGrid, index, text.isEmpty() ? QStringLiteral("en-US") : text);
            option->setMinimumSize(choiceSize());
        }
        SettingPageKit::layOutOptions(mLanguageGrid);
    });
    mUnitGrid = SettingPageKit::addGrid(this);
    mUnitGrid->setObjectName(QStringLiteral("m_unitGrid"));
    // Turf units only on the hardware variant that offers them, as it is when the page is made.
    const int unitChoices = datastoreGetBool(DS_PART_NUMBER_FLAG) ? 4 : 3;
    mUnitGrid->fillWhenNeeded([this, unitChoices] {
        // Each option's id is its UnitSelection value, the same number commitUnit receives and
        // currentUnitSelection returns.
        for (int selection = Metric; selection < unitChoices; ++selection) {
            mUnitChoices[selection] = SettingPageKit::addOption(mUnitGrid, selection);
            mUnitChoices[selection]->setMinimumSize(choiceSize());
        }
        SettingPageKit::layOutOptions(mUnitGrid);
        // Texts are set here because a retranslate that ran before the grid was first opened found
        // only null choices.
        retranslateOptions();
    });
    mKeypad = SettingPageKit::addKeypad(this);
    mKit = SettingPageKit::forPage(this, &ToolsViewConsoleCulture::buildInside);
}

void ToolsViewConsoleCulture::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::ConsoleCultural);
    mKit->retranslateWith(this, &ToolsViewConsoleCulture::retranslate);

    // The language row gets no icon path, and its label's icon is cleared as well.
    KestromPushButton* languageLabel =
        mKit->addRow(LanguageRow, this, &ToolsViewConsoleCulture::showHelp,
                     {[] { return tr("Language", "setting label"); },
                      [] {
                          SettingPageKit::showHelp(tr("Language", "definition header"),
                                                   tr("Defines the system language.", "Language definition"));
                      }});
    languageLabel->setIcon(QIcon());
    mLanguageValue = mKit->addValueButton(LanguageRow, "m_btnLanguage");
    connect(mLanguageValue, &KestromPushButton::takeAction, this, &ToolsViewConsoleCulture::editLanguage);
    // The value button shows the current language's name as this lambda reads it from the language
    // manager.
    mKit->keepValue(mLanguageValue, [] { return LanguageManager::instance().currentLanguageName(); });

    mKit->addRow(UnitRow, this, &ToolsViewConsoleCulture::showHelp,
                 {[] { return tr("Units", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Units", "definition header"),
                          tr("Defines the system units (US, Imperial or Metric).", "Units definition"));
                  }},
                 kUnitIcon);
    // The row shows the large text form, e.g. "US Turf" on one line, while grid options use the
    // small form "US\nTurf".
    mKit->addRowValue(UnitRow, "m_btnUnits", this, &ToolsViewConsoleCulture::editUnit,
                      [this] { return unitText(currentUnitSelection(), false); });

    mKit->addRow(DateRow, this, &ToolsViewConsoleCulture::showHelp,
                 {[] { return tr("Date", "setting label"); },
                  [this] {
                      // The lambda captures this, so the help reads mDateFormatText when it is
                      // shown and reflects the language in force.
                      SettingPageKit::showHelp(tr("Date", "definition header"),
                                               tr("Defines the current date.\nThe date format is\n%1",
                                                  "Date definition. %1 is the date format generated based on the "
                                                  "selected language. Example English - US would be "
                                                  "[month]/[day]/[year].")
                                                   .arg(mDateFormatText));
                  }},
                 kDateIcon);
    // The day, month and year buttons and both separators are made here but not laid out;
    // updateDateOrder, reached through retranslate, puts them into mDateRow in the locale's order.
    auto* dateFields = new QWidget(this);
    mDateRow = new QHBoxLayout(dateFields);
    mDateRow->setContentsMargins(0, 0, 0, 0);
    mDateRow->setSpacing(GuiGeometry::spacing2());
    mDay = addClockButton("m_btnDay");
    mMonth = addClockButton("m_btnMonth");
    mYear = addClockButton("m_btnYear");
    mDateSeparator1 = addSeparator(QStringLiteral("."));
    mDateSeparator2 = addSeparator(QStringLiteral("."));
    mKit->addRowWidget(DateRow, dateFields);
    connect(mDay, &KestromPushButton::takeAction, this, &ToolsViewConsoleCulture::editDay);
    connect(mMonth, &KestromPushButton::takeAction, this, &ToolsViewConsoleCulture::editMonth);
    connect(mYear, &KestromPushButton::takeAction, this, &ToolsViewConsoleCulture::editYear);
    // Fills the date buttons now rather than waiting for the first timedUpdate; mShownDate starts
    // empty, so a valid date is written.
    updateDate();

    mKit->addRow(TimeRow, this, &ToolsViewConsoleCulture::showHelp,
                 {[] { return tr("Time", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Time", "definition header"),
                          tr("Defines the current time.\nThe time format is\n[24 hour]:[minutes]:[seconds].",
                             "Time definition"));
                  }},
                 kTimeIcon);
    auto* timeFields = new QWidget(this);
    auto* timeRow = new QHBoxLayout(timeFields);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->setSpacing(GuiGeometry::spacing2());
    mHours = addClockButton("m_btnHours");
    mMinutes = addClockButton("m_btnMinutes");
    mSeconds = addClockButton("m_btnSeconds");
    timeRow->addWidget(mHours);
    timeRow->addWidget(addSeparator(QStringLiteral(":")));
    timeRow->addWidget(mMinutes);
    timeRow->addWidget(addSeparator(QStringLiteral(":")));
    timeRow->addWidget(mSeconds);
    mKit->addRowWidget(TimeRow, timeFields);
    connect(mHours, &KestromPushButton::takeAction, this, &ToolsViewConsoleCulture::editHours);
    connect(mMinutes, &KestromPushButton::takeAction, this, &ToolsViewConsoleCulture::editMinutes);
    // The seconds button opens no keypad: pressing it sets the seconds to zero.
    connect(mSeconds, &KestromPushButton::takeAction, this, &ToolsViewConsoleCulture::resetSeconds);

    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    // Runs the retranslate registered above, which also orders the date fields and sets their
    // separators.
    mKit->retranslate();
}

QString ToolsViewConsoleCulture::dateFormatText() const
{
    // Building first means a page never shown still has a date-format text instead of an empty
    // string.
    mKit->build();
    return mDateFormatText;
}

KestromPushButton* ToolsViewConsoleCulture::addClockButton(const char* objectName)
{
    auto* button = new KestromPushButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    // A dynamic property that a style sheet can match to draw the button's border.
    button->setProperty("hasBorder", true);
    button->setMinimumSize(GuiGeometry::iconSize50());
    return button;
}

QLabel* ToolsViewConsoleCulture::addSeparator(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setProperty("transparent", true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void ToolsViewConsoleCulture::retranslate()
{
    // These words become the bracketed parts of mDateFormatText, e.g. "[day]".
    mDayWord = tr("day", "this will be a part of the help text for date");
    mMonthWord = tr("month", "this will be a part of the help text for date");
    mYearWord = tr("year", "this will be a part of the help text for date");
    retranslateOptions();
    // The date-format text always carries the words of the language in force.
    updateDateOrder();
}

void ToolsViewConsoleCulture::retranslateOptions()
{
    // Null entries are skipped: all of them before the unit grid is first opened, and UsTurf when
    // the console does not offer it.
    for (int selection = Metric; selection <= UsTurf; ++selection)
        if (mUnitChoices[selection] != nullptr)
            mUnitChoices[selection]->setText(unitText(selection, true));
}

void ToolsViewConsoleCulture::updateDateOrder()
{
    // The short format of the default locale decides the order; for en-US it is "M/d/yy", so
    // dFirst 2, mFirst 0, yFirst 4.
    const QString fmt = QLocale().dateFormat(QLocale::ShortFormat);
    const int dFirst = fmt.indexOf('d');
    const int dLast = fmt.lastIndexOf('d');
    const int mFirst = fmt.indexOf('M');
    const int mLast = fmt.lastIndexOf('M');
    const int yFirst = fmt.indexOf('y');
    const int yLast = fmt.lastIndexOf('y');

    // Every date widget is taken out first so that each call, once per retranslate, rebuilds the
    // row from empty instead of adding the widgets again.
    for (QWidget* field :
         {static_cast<QWidget*>(mDay), static_cast<QWidget*>(mDateSeparator1), static_cast<QWidget*>(mMonth),
          static_cast<QWidget*>(mDateSeparator2), static_cast<QWidget*>(mYear)})
        mDateRow->removeWidget(field);

    KestromPushButton* fields[3];
    QString words[3];
    QString first;
    QString second;
    // Day first gives day-month-year, month before day and year gives month-day-year, and any
    // other order falls through to year-month-day; "M/d/yy" takes the second branch.
    if (dFirst < yFirst && dFirst < mFirst) {
        fields[0] = mDay, fields[1] = mMonth, fields[2] = mYear;
        words[0] = mDayWord, words[1] = mMonthWord, words[2] = mYearWord;
        first = separatorBehind(fmt, dLast);
        second = separatorBehind(fmt, mLast);
    } else if (mFirst < yFirst && dFirst > mFirst) {
        fields[0] = mMonth, fields[1] = mDay, fields[2] = mYear;
        words[0] = mMonthWord, words[1] = mDayWord, words[2] = mYearWord;
        first = separatorBehind(fmt, mLast);
        second = separatorBehind(fmt, dLast);
    } else {
        fields[0] = mYear, fields[1] = mMonth, fields[2] = mDay;
        words[0] = mYearWord, words[1] = mMonthWord, words[2] = mDayWord;
        first = separatorBehind(fmt, yLast);
        second = separatorBehind(fmt, mLast);
    }
    mDateRow->addWidget(fields[0]);
    mDateRow->addWidget(mDateSeparator1);
    mDateRow->addWidget(fields[1]);
    mDateRow->addWidget(mDateSeparator2);
    mDateRow->addWidget(fields[2]);
    mDateSeparator1->setText(first);
    mDateSeparator2->setText(second);
    // For "M/d/yy" both separators are "/", giving "[month]/[day]/[year]"; for "yyyy-MM-dd" it
    // gives "[year]-[month]-[day]".
    mDateFormatText = QStringLiteral("[%1]%2[%3]%4[%5]").arg(words[0], first, words[1], second, words[2]);
}

void ToolsViewConsoleCulture::timedUpdate()
{
    // Both updates compare against what is already shown, so most calls change no text.
    updateTime();
    updateDate();
}

void ToolsViewConsoleCulture::updateTime()
{
    const QTime now = rtcGetQTime();
    // Only the second is compared; whenever it differs, all three time buttons are rewritten.
    if (now.second() == mShownSecond)
        return;
    mShownSecond = now.second();
    mHours->setText(now.toString(QStringLiteral("hh")));
    mMinutes->setText(now.toString(QStringLiteral("mm")));
    mSeconds->setText(now.toString(QStringLiteral("ss")) + QStringLiteral("  "));
}

void ToolsViewConsoleCulture::updateDate()
{
    const QDate today = rtcGetQDate();
    // The whole date's text is the change key, so a new day, month or year rewrites all three date
    // buttons.
    const QString text = today.toString(Qt::TextDate);
    if (text == mShownDate)
        return;
    mShownDate = text;
    mDay->setText(today.toString(QStringLiteral("dd")));
    mMonth->setText(today.toString(QStringLiteral("MM")));
    mYear->setText(today.toString(QStringLiteral("yyyy")));
}

int ToolsViewConsoleCulture::currentUnitSelection()
{
    const int system = static_cast<int>(unitGetSystem());
    // A stored US system with the turf flag set reads as UsTurf (3); any other system number is
    // returned as the selection unchanged.
    return system == Us && datastoreGetBool(DS_TURF_UNITS) ? UsTurf : system;
}

QString ToolsViewConsoleCulture::unitText(int selection, bool small) const
{
    switch (selection) {
    case Metric:
        return small ? tr("Metric", "Units small button") : tr("Metric", "Units button");
    case Imperial:
        return small ? tr("Imperial", "Units small button") : tr("Imperial", "Units button");
    case Us:
        return small ? tr("US", "Units small button") : tr("US", "Units button");
    case UsTurf:
        return small ? tr("US\nTurf", "Units small button") : tr("US Turf", "Units button");
    default:
        return QString();
    }
}

void ToolsViewConsoleCulture::editLanguage()
{
    // The grid opens with the current language's index marked and reports the chosen index to
    // commitLanguage.
    mKit->openGrid(mLanguageGrid, LanguageManager::instance().currentLanguage(), this,
                   &ToolsViewConsoleCulture::commitLanguage);
}

void ToolsViewConsoleCulture::commitLanguage(int index)
{
    LanguageManager::instance().selectLanguage(index);
    // Refreshing lets the value buttons show the new language name.
    mKit->refreshValues();
}

void ToolsViewConsoleCulture::editUnit()
{
    mKit->openGrid(mUnitGrid, currentUnitSelection(), this, &ToolsViewConsoleCulture::commitUnit);
}

void ToolsViewConsoleCulture::commitUnit(int selection)
{
    // Choosing what is already in force writes nothing to the datastore and leaves the value
    // buttons as they are.
    if (selection == currentUnitSelection())
        return;
    switch (selection) {
    // Turf is the US system plus the turf flag; like US and Imperial it clears the metric flag and
    // sets reference mode 1, while Metric alone uses mode 0.
    case UsTurf:
        datastoreSetBool(DS_TURF_UNITS, 1);
        unitSetSystem(UNIT_SYSTEM_US);
        datastoreSetUint16(DS_UNIT_SYSTEM, UNIT_SYSTEM_US);
        datastoreSetBool(DS_METRIC_UNITS, 0);
        nozinfoSetReferenceMode(1);
        break;
    case Metric:
        datastoreSetBool(DS_TURF_UNITS, 0);
        unitSetSystem(UNIT_SYSTEM_METRIC);
        datastoreSetUint16(DS_UNIT_SYSTEM, UNIT_SYSTEM_METRIC);
        datastoreSetBool(DS_METRIC_UNITS, 1);
        nozinfoSetReferenceMode(0);
        break;
    case Imperial:
    case Us:
        datastoreSetBool(DS_TURF_UNITS, 0);
        // The selection number is written as the system number, the same mapping
        // currentUnitSelection reads back.
        unitSetSystem(static_cast<uint32_t>(selection));
        datastoreSetUint16(DS_UNIT_SYSTEM, static_cast<uint16_t>(selection));
        datastoreSetBool(DS_METRIC_UNITS, 0);
        nozinfoSetReferenceMode(1);
        break;
    default:
        // Any other selection writes nothing, but the values are still refreshed below.
        break;
    }
    mKit->refreshValues();
}

void ToolsViewConsoleCulture::openClockKeypad(double value, double minimum, double maximum, const QString& units,
                                              const QString& title, void (ToolsViewConsoleCulture::*commit)(double))
{
    KeypadSetting setting;
    setting.value = value;
    setting.minimum = minimum;
    setting.maximum = maximum;
    setting.decimals = 1;
    setting.units = units;
    setting.title = title;
    // The kit opens the keypad with these limits and calls commit with the entered value.
    mKit->openKeypad(mKeypad, setting, this, commit);
}

void ToolsViewConsoleCulture::editDay()
{
    const QDate today = rtcGetQDate();
    // The upper limit is the current month's length, e.g. 29 in a leap-year February.
    openClockKeypad(today.day(), 1, today.daysInMonth(), QString(), tr("Date Setup - Day", "keyboard header"),
                    &ToolsViewConsoleCulture::commitDay);
}

void ToolsViewConsoleCulture::commitDay(double value)
{
    const QDate today = rtcGetQDate();
    const QDate date(today.year(), today.month(), static_cast<int>(value));
    // A day the month lacks leaves the clock's date unchanged.
    if (date.isValid())
        rtcSetQDate(date);
}

void ToolsViewConsoleCulture::editMonth()
{
    openClockKeypad(rtcGetQDate().month(), 1, 12, QString(), tr("Date Setup - Month", "keyboard header"),
                    &ToolsViewConsoleCulture::commitMonth);
}

void ToolsViewConsoleCulture::commitMonth(double value)
{
    const QDate today = rtcGetQDate();
    const int month = static_cast<int>(value);
    QDate date(today.year(), month, today.day());
    // 31 January to February: the first of that month.
    if (!date.isValid())
        date = QDate(today.year(), month, 1);
    rtcSetQDate(date);
}

void ToolsViewConsoleCulture::editYear()
{
    // The keypad is limited to 1998..2037, the span the clock can keep.
    openClockKeypad(rtcGetQDate().year(), FirstYear, LastYear, QString(), tr("Date Setup - Year", "keyboard header"),
                    &ToolsViewConsoleCulture::commitYear);
}

void ToolsViewConsoleCulture::commitYear(double value)
{
    const QDate today = rtcGetQDate();
    const int year = static_cast<int>(value);
    QDate date(year, today.month(), today.day());
    // 29 February into a common year: the first of that month.
    if (!date.isValid())
        date = QDate(year, today.month(), 1);
    rtcSetQDate(date);
}

void ToolsViewConsoleCulture::editHours()
{
    openClockKeypad(rtcGetQTime().hour(), 0, 23, tr("Hours"), tr("Time Setup - Hour", "keyboard header"),
                    &ToolsViewConsoleCulture::commitHours);
}

void ToolsViewConsoleCulture::commitHours(double value)
{
    const QTime now = rtcGetQTime();
    // Only the hour changes; minutes, seconds and milliseconds are carried over from the clock's
    // current time.
    rtcSetQTime(QTime(static_cast<int>(value), now.minute(), now.second(), now.msec()));
}

void ToolsViewConsoleCulture::editMinutes()
{
    openClockKeypad(rtcGetQTime().minute(), 0, 59, tr("Minutes"), tr("Time Setup - Minute", "keyboard header"),
                    &ToolsViewConsoleCulture::commitMinutes);
}

void ToolsViewConsoleCulture::commitMinutes(double value)
{
    const QTime now = rtcGetQTime();
    // Only the minute changes; the other parts of the time are kept as the clock has them.
    rtcSetQTime(QTime(now.hour(), static_cast<int>(value), now.second(), now.msec()));
}

void ToolsViewConsoleCulture::resetSeconds()
{
    const QTime now = rtcGetQTime();
    // Seconds and milliseconds both become zero; the hour and minute stay.
    rtcSetQTime(QTime(now.hour(), now.minute(), 0, 0));
}

void ToolsViewConsoleCulture::showHelp(int which)
{
    // Ids outside the four rows are ignored.
    if (which >= LanguageRow && which <= TimeRow)
        mKit->rowHelp(which);
}

void ToolsViewConsoleCulture::handleButtonBarPressed(int id)
{
    // The kit handles the back, next and home buttons according to the navigation set in
    // buildInside.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
