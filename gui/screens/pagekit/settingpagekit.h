#pragma once
// The common frame and editing cycle of every settings page and menu: pathway
// label, rows of a help label and a value, button bar, keypad and selection-grid
// cycles, value texts, help and result pop-ups, page mode and USB-dependent
// buttons. A page owns one kit (a child object) and keeps its own class,
// signals, slots and texts: every text is the page's own tr() (so that the
// translation tools find it in the page's context), the kit only places and
// formats it.
//
// Usage, in a page class derived from WidgetTimedFocusUpdateQt (or QWidget):
//
//   Constructor: the page's keypads and grids, then
//     mKit = SettingPageKit::forPage(this, &Page::buildInside);
//   buildInside (at the first show, or when anything reaches the inside
//   through the kit; a page that shows at once: mKit = new SettingPageKit(this))
//     mKit->buttonBar()->setButtonsVisible(true, false, mMenuInstance);
//     mKit->setNavigation<Navigation::BackHome>(this);   // what back, next and home do
//     mKit->setPlace(Place::MachineOperation);           // the pathway (pathway.h)
//     mKit->retranslateWith(this, &Page::retranslate);   // on every language change
//     Each row described once (settingrows.h): the kit sets its texts on every
//     language change and the value again on refreshValues(); column 1 is the
//     label (id = row), column 2 the "hasBorder" value button:
//     mKit->addRow(0, this, &Page::showHelp,
//                  {[this] { return tr("Rate", "setting label"); },
//                   [this] { SettingPageKit::showHelp(tr("Rate", "definition header"), tr(...)); }},
//                  iconPath);
//     mValue = mKit->addRowValue(0, "m_valueName", this, &Page::editValue,
//                                [this] { return SettingPageKit::valueText(...); });
//     (a label the kit does not keep: addLabelButton; any value widget:
//     addValueButton / addRowWidget, and keepValue(widget, text) for its text)
//     mKeypad = mKit->addKeypad();                        // one per page (or per setting)
//     mGrid = mKit->addGrid();
//     mWater = mKit->addOption(mGrid, 0); ...  mKit->layOutOptions(mGrid);
//     mKit->column()->addWidget(...);                     // anything under the rows
//     mKit->retranslate();                                // all texts, once built
//
//   retranslate() (the kit calls it on every language change, after the pathway
//   and the described labels, before the kept values): the texts no row
//   describes, e.g. mWater->setText(tr("Water", "button"));
//   value texts: SettingPageKit::valueText(tr("%L1 %2", "%L1 is the value, %2 is the units"),
//                                          value, decimals, unitShortName)
//     (quantityText for a quantity's item, percentText with tr("%L1%", "%L1 is the value"));
//     unit words: UnitWords::word(staticMetaObject.className(), kind, form) (unitwords.h),
//     kept per page class and translated in its context.
//
//   Editing a number (the edit slot):
//     KeypadSetting s = KeypadSetting::forQuantity(q, longUnit);  // value, item limits, decimals
//     s.title = tr("Rate (%1)", "keyboard header. %1 is the units.").arg(shortUnit);
//     mKit->openKeypad(mKeypad, s, this, &Page::commitValue);
//   Committing (the commit slot, typed value in display units):
//     processEvent(EV_..., PageValues::baseFromTyped(q, typed));  // truncates in decimal
//     mKit->refreshValues();                                      // also on show and on the timer
//     (fixed factors: PageValues::displayInteger / displayIntegerRounded)
//   Choosing from a list: mKit->openGrid(mGrid, currentId, this, &Page::commitChoice);
//
//   Help: the page's showHelp(int id) forwards to mKit->rowHelp(id), which runs
//     the help of the described row whose label has that id:
//     SettingPageKit::showHelp(tr("Title", "definition header"), tr("Text", "Title definition")),
//     or with a range showRangeHelp(title, text, min, max, decimals, longUnit)
//     (%L1, %L2, %3); any other id shows the empty pop-up.
//   Results of save and clear actions: SettingPageKit::showResult(title, text).
//
//   Navigation: the kit connects the bar; the page's handleButtonBarPressed(int)
//     forwards to mKit->barPressed(id). A page whose bar does more connects its
//     own handler (connectButtonBar) and navigates with navigate(this, id) or
//     navigatePair(this, id) (back 0 -> goBack(), next 1 -> nextPage(), home
//     2 -> ShowHomeView(2)). Menus: pagemenu.h.
//
//   Show side effects only for shows the program causes (a page-stack switch),
//     without a showEvent override in the page, the inside built first:
//     mKit->onShow([this] { ...; mKit->refreshValues(); });
//     hide side effects in the page's hideEvent:
//     void hideEvent(QHideEvent* e) { Base::hideEvent(e); if (SettingPageKit::programCaused(e)) {...} }
//     page modes: SettingPageKit::setPageMode(PageMode::...).
//
//   USB-dependent buttons: mKit->addUsbButton(button) enables the button only
//     while a stick is present (the kit's own CThumbDriveWatcher on the stick's
//     path, which watches its parent directory); setUsbCondition(fn) adds the
//     page's own condition; addUsbButton(button, condition) adds a condition of
//     that button alone (an import that needs the file on the stick);
//     refreshUsbButtons() applies them again after the page's state or the
//     stick's content changed.
#include "buttongridwidget.h"
#include "editorcycle.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "pagevalues.h"
#include "pathway.h"
#include "settingrows.h"
#include "toolsviewbuttonbar.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class CPopupMessage;
class CThumbDriveWatcher;
class QEvent;
class QGridLayout;
class QStackedWidget;
class QtElidedLabel;
class QVBoxLayout;
class QWidget;

namespace ToolsViewWidgets {

// What the bar's back (0), next (1) and home (2) do on a page.
enum class Navigation {
    BackHome,      // back emits goBack(), home ShowHomeView(2), next nothing
    BackNextHome,  // as BackHome, and next emits nextPage(): a page of a pair or chain
    HomeOrBack,    // home emits ShowHomeView(2), any other id goBack()
};

// Values of DS_PAGE_MODE, which tells the process core which kind of page is up.
namespace PageMode {
enum : uint16_t { Working = 0, Test = 1, Calibration = 2, Filling = 3, Home = 4 };
}

class SettingPageKit : public QObject {
    Q_OBJECT
public:
    static const char* const DefaultHelpIcon;

    // Lays out page: the left column (pathway label at the top, the row grid,
    // then whatever the page adds) and the button bar at the right edge, 7 : 1.
    // owner is the page or menu whose texts, language changes and signals
    // these are: page itself, or the menu whose top page page is.
    explicit SettingPageKit(QWidget* page, QWidget* owner = nullptr);

    // The kit of a page whose inside waits for the page's first show
    // (pageinside.h). The kit exists with the page; the frame and the page's
    // buildInside are made at that show, or as soon as anything reaches the
    // inside through the kit: an accessor of the frame, a value refresh, a
    // help or bar touch, an editor. Until then a language change does nothing:
    // the build writes the texts of its moment.
    template <class Page>
    static SettingPageKit* forPage(Page* page, void (Page::*buildInside)(), QWidget* owner = nullptr)
    {
        return new SettingPageKit(page, owner, [page, buildInside] { (page->*buildInside)(); });
    }
    // Builds the page's inside now if it still waits; nothing once it is built.
    void build() const;
    bool isBuilt() const;

    QWidget* page() const { return mPage; }
    QWidget* owner() const { return mOwner; }
    // The frame's parts, the inside built first.
    QtElidedLabel* pathwayLabel() const;
    ToolsViewButtonBar* buttonBar() const;
    // The bar's button with id 0 back, 1 next, 2 home (named backButton,
    // nextButton, homeButton).
    KestromPushButton* barButton(int id) const;
    QGridLayout* rowGrid() const;
    QVBoxLayout* column() const;

    // "%1->%2" for two parts, "%1->%2->%3" for three, "...%1->%2" with the last
    // two for more; the parts as the page translated them ("pathway text").
    void setPathway(const QStringList& parts);
    static QString pathwayText(const QStringList& parts);
    // The pathway of the owner's place, each part in the owner's context
    // (pathway.h); set again on every language change.
    void setPlace(Place place);

    // On every language change of the owner: the pathway, then retranslate.
    template <class Page>
    void retranslateWith(Page* page, void (Page::*retranslate)())
    {
        Q_ASSERT(page == mOwner);
        mRetranslate = [page, retranslate] { (page->*retranslate)(); };
    }
    // Sets a label's text and keeps it fitted: on two lines while one does not
    // fit beside its icon (textfit.h). The kit's label, value and menu buttons
    // keep their texts fitted whichever way the page sets them.
    static void setLabelText(QAbstractButton* label, const QString& text);

    template <class Page>
    void connectButtonBar(Page* page, void (Page::*slot)(int))
    {
        connect(buttonBar(), &ToolsViewButtonBar::buttonTouched, page, slot);
    }

    // Column 1 of a row: id = row, "transparent", a 50 x 50 icon (none for a
    // null path), text-align left; a touch calls help(row).
    template <class Page>
    KestromPushButton* addLabelButton(int row, Page* page, void (Page::*help)(int), const char* icon = DefaultHelpIcon)
    {
        KestromPushButton* button = makeLabelButton(row, icon);
        connect(button, &KestromPushButton::takeAction, page, help);
        return button;
    }
    // Column 2 of a row: a "hasBorder" button at least the setting-button size.
    KestromPushButton* addValueButton(int row, const char* objectName = nullptr);
    // Column 2 of a row: any widget.
    void addRowWidget(int row, QWidget* widget);

    // A described row (settingrows.h): its label as addLabelButton, whose text
    // the kit keeps and whose help rowHelp(id) shows.
    template <class Page>
    KestromPushButton* addRow(int row, Page* page, void (Page::*help)(int), RowDescription description,
                              const char* icon = DefaultHelpIcon)
    {
        KestromPushButton* label = addLabelButton(row, page, help, icon);
        mRowTexts.describe(label, std::move(description));
        return label;
    }
    // Column 2 of a row: a value button as addValueButton whose text the kit
    // keeps; a touch calls the page's edit slot.
    template <class Page>
    KestromPushButton* addRowValue(int row, const char* objectName, Page* page, void (Page::*edit)(),
                                   std::function<QString()> text)
    {
        KestromPushButton* value = addValueButton(row, objectName);
        connect(value, &KestromPushButton::takeAction, page, edit);
        keepValue(value, std::move(text));
        return value;
    }
    // Any other text the kit keeps (a button's or a label's).
    void keepValue(QWidget* target, std::function<QString()> text);
    // Values the page shows its own way: show runs on every refresh, after
    // the kept texts.
    void keepValues(std::function<void()> show);
    // Sets the kept texts again from the page's data: on show, after a commit,
    // on the timer, wherever the page's data may have changed.
    void refreshValues();
    // The help of the described row whose label has id, else the empty pop-up.
    void rowHelp(int id);
    // What a language change does: the pathway, the described labels, the
    // page's retranslate, the kept texts; nothing while the inside waits.
    // Pages call it once their construction is done.
    void retranslate();

    // format is the page's tr("%L1 %2", "%L1 is the value, %2 is the units"):
    // the value fixed-point with the decimals, and the unit.
    static QString valueText(const QString& format, double value, int decimals, const QString& unit);
    // Quantity q's item value in display units with q's decimals.
    static QString quantityText(const QString& format, uint32_t q, const QString& unit);
    // format is tr("%L1%", "%L1 is the value"): the value without decimals.
    static QString percentText(const QString& format, double value);

    // A keypad owned by the page (a modal window of its own). The static forms
    // need no kit: a page makes its keypads and grids with the page object and
    // leaves the rest of its inside for its first show (forPage).
    NumericKeypadWidget* addKeypad();
    static NumericKeypadWidget* addKeypad(QWidget* page);
    // The editor cycle (editorcycle.h) for the page's keypad: value, range and
    // title set, the commit to the page's slot alone, shown centred.
    template <class Page>
    void openKeypad(NumericKeypadWidget* keypad, const KeypadSetting& setting, Page* page, void (Page::*commit)(double))
    {
        build();
        EditorCycle::openKeypad(keypad, setting, page, commit);
    }

    // A selection grid owned by the page (a modal window of its own).
    ButtonGridWidget* addGrid();
    static ButtonGridWidget* addGrid(QWidget* page);
    // An option button of the grid, id = the option's value; the page sets its text.
    static KestromPushButton* addOption(ButtonGridWidget* grid, int id, const QString& text = QString());
    static void layOutOptions(ButtonGridWidget* grid);
    // Deletes the grid's options (before refilling it with data-dependent ones).
    static void clearOptions(ButtonGridWidget* grid);
    // The editor cycle for the page's grid: the choice to the page's slot
    // alone, the current option highlighted, shown centred.
    template <class Page>
    void openGrid(ButtonGridWidget* grid, int current, Page* page, void (Page::*commit)(int))
    {
        build();
        EditorCycle::openGrid(grid, current, page, commit);
    }

    // The help pop-up (shown until touched, at most 21 s in the queue).
    static CPopupMessage* showHelp(const QString& title, const QString& text);
    // text's %L1 and %L2 = minimum and maximum with the decimals, %3 = the long unit.
    static CPopupMessage* showRangeHelp(const QString& title, const QString& text, double minimum, double maximum,
                                        int decimals, const QString& longUnit);
    // The same with the display limits of quantity q's item and q's decimals.
    static CPopupMessage* showQuantityHelp(const QString& title, const QString& text, uint32_t q,
                                           const QString& longUnit);
    // A save or clear result: 9 s, 3 s once another waits, 21 s in the queue, priority 0.
    static CPopupMessage* showResult(const QString& title, const QString& text);

    // The bar's buttons lead where kind says, emitting the page's signals.
    template <Navigation kind, class Page>
    void setNavigation(Page* page)
    {
        setNavigation([page](int id) {
            if constexpr (kind == Navigation::BackNextHome) {
                navigatePair(page, id);
            } else if constexpr (kind == Navigation::HomeOrBack) {
                if (id == ToolsViewButtonBar::Home)
                    emit page->ShowHomeView(ToolsViewButtonBar::Home);
                else
                    emit page->goBack();
            } else {
                navigate(page, id);
            }
        });
    }
    // Any other navigation (a menu's): the bar's buttons call it with their id.
    void setNavigation(std::function<void(int)> navigation);
    // What the bar's button id does (the page's handleButtonBarPressed(int)
    // forwards here).
    void barPressed(int id);

    // Back 0 emits goBack(), home 2 emits ShowHomeView(2); next is ignored.
    template <class Page>
    static void navigate(Page* page, int id)
    {
        if (id == ToolsViewButtonBar::Back)
            emit page->goBack();
        else if (id == ToolsViewButtonBar::Home)
            emit page->ShowHomeView(ToolsViewButtonBar::Home);
    }
    // As navigate, and next 1 emits nextPage().
    template <class Page>
    static void navigatePair(Page* page, int id)
    {
        if (id == ToolsViewButtonBar::Next)
            emit page->nextPage();
        else
            navigate(page, id);
    }

    // Menus. A menu button carries the stack index of its sub-page as id, is
    // at least the menu-button size, and a touch shows that sub-page.
    static KestromPushButton* makeMenuButton(QStackedWidget* stack, int index, QWidget* parent, const char* objectName);
    // A menu button whose touch the menu handles itself (id as given).
    static KestromPushButton* makeMenuButton(int id, QWidget* parent, const char* objectName);
    // Show and hide side effects run only for events the program causes (a
    // page-stack switch), never for the window system's own.
    static bool programCaused(const QEvent* event);
    // On every show of the page the program causes, its inside built first,
    // before the page's own showEvent; in the order given. (No such hook for
    // hides: a window's last hide comes while it is being destroyed.)
    void onShow(std::function<void()> show);
    static void setPageMode(uint16_t mode);

    // USB-dependent buttons, enabled while the stick is present and the
    // page's condition (if any) holds.
    void addUsbButton(QWidget* button);
    void addUsbButton(QWidget* button, std::function<bool()> buttonCondition);
    void setUsbCondition(std::function<bool()> condition);
    bool usbPresent() const;
    void refreshUsbButtons();
    // The enabling for a stick present or not, as the watcher reports it.
    void applyUsbState(bool present);
    CThumbDriveWatcher* usbWatcher() const { return mUsbWatcher; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct UsbButton {
        QPointer<QWidget> button;
        std::function<bool()> condition;
    };

    SettingPageKit(QWidget* page, QWidget* owner, std::function<void()> buildInside);
    void layOutFrame();
    KestromPushButton* makeLabelButton(int row, const char* icon);
    void showPlace();

    QWidget* mPage;
    QWidget* mOwner;
    QtElidedLabel* mPathway = nullptr;
    ToolsViewButtonBar* mBar = nullptr;
    QVBoxLayout* mColumn = nullptr;
    QGridLayout* mRows = nullptr;
    std::vector<UsbButton> mUsbButtons;
    std::function<bool()> mUsbCondition;
    CThumbDriveWatcher* mUsbWatcher = nullptr;
    bool mHasPlace = false;
    Place mPlace = Place::Home;
    std::function<void()> mRetranslate;
    std::vector<std::function<void()>> mValueShows;
    std::function<void(int)> mNavigation;
    std::vector<std::function<void()>> mOnShow;
    SettingRows mRowTexts;
};

}  // namespace ToolsViewWidgets
