// The working screen repaints what changed and no more: a part whose picture
// changes is painted with what lies on top of it, never with the page under
// the screen, the screen itself or the parts beside and below it; and the
// window then holds the picture that painting the whole screen anew gives,
// under every colour scheme.
#include "colourschemes.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "nozzle_fixture.h"
#include "screen_fixture.h"
#include "workingviewctrl.h"
#include "worktopinfobarwidget.h"

#include <doctest/doctest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct Working : NozzleFixture {
    Working()
    {
        setItem(DS_NUMBER_OF_SECTIONS, 9);
        setItem(DS_BOOST_PERCENT, 100);
        setItem(DS_AUTOMATIC_REGULATION, 1);
        setItem(DS_TANK_MAX_CONTENT, 2000);
        setItem(DS_ACTUAL_CONTENT, 1000);
        setItem(DS_LIVE_PRESSURE, 300);
        setItem(DS_LIVE_TARGET_RATE, 1500);
        setItem(DS_LIVE_FLOW, 1500);
        setItem(DS_TOP_INFO_LEFT, WorkTopInfoBarWidget::KindSpeed);
        setItem(DS_LIVE_SPEED, 800);
        view = new WorkingViewCtrl(page());
        place(view, QPoint(0, 0), QSize(480, 272));
        setItem(DS_SPRAYING_ACTIVE, 1);
        emit hub()->isSpraying(true);
        emit hub()->activeSectionStatusChanged(sections);
        tick100ms(6);
    }
    void toggleSections()
    {
        sections = sections == 0x1F3 ? 0x00F : 0x1F3;
        emit hub()->activeSectionStatusChanged(sections);
    }

    WorkingViewCtrl* view = nullptr;
    uint32_t sections = 0x1F3;
};

// What the screen's window holds: the picture the repaints left in it.
QImage shownPicture()
{
    QWidget* screen = ScreenFixture::screen();
    return QGuiApplication::primaryScreen()->grabWindow(screen->winId()).toImage();
}

// The screen painted anew, every widget whole.
QImage freshPicture()
{
    return ScreenFixture::screen()->grab().toImage();
}

// The paints that the page, the screen and each part of it get.
class Paints {
public:
    explicit Paints(Working& f) : mPage(f.page()), mView(f.view)
    {
        mParts = f.view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* widget : QList<QWidget*>{mPage, mView} + mParts)
            mCounters.push_back(std::make_unique<PaintCounter>(widget));
        take();
    }
    // Repaints what is pending and returns the paints of each widget: page, screen, then the parts.
    std::vector<int> take()
    {
        std::vector<int> counts;
        for (auto& counter : mCounters)
            counts.push_back(counter->take());
        return counts;
    }
    const QList<QWidget*>& parts() const { return mParts; }

private:
    QWidget* mPage;
    QWidget* mView;
    QList<QWidget*> mParts;
    std::vector<std::unique_ptr<PaintCounter>> mCounters;
};

void toggle(uint32_t item, uint32_t a, uint32_t b)
{
    ScreenFixture::setItem(item, uint32_t(datastoreGetAsInt32(item)) == a ? b : a);
}

struct Change {
    const char* what;
    // The part of the screen that shows it (object name).
    const char* part;
    std::function<void(Working&)> make;
};

const Change kChanges[] = {
    {"tank content", "m_sprayTankView", [](Working&) { toggle(DS_ACTUAL_CONTENT, 1000, 900); }},
    {"live pressure", "m_dropletSizeView", [](Working&) { toggle(DS_LIVE_PRESSURE, 300, 340); }},
    {"speed in the left field", "m_topInfoView", [](Working&) { toggle(DS_LIVE_SPEED, 800, 1020); }},
    {"actual rate in the centre", "m_topInfoView", [](Working&) { toggle(DS_LIVE_FLOW, 1500, 1630); }},
    {"open sections", "m_boomView", [](Working& f) { f.toggleSections(); }},
};

// One change shown: the part repainted, nothing under it or beside it, and the
// window holding the whole picture.
void checkRepaint(Working& f, Paints& paints, const Change& change)
{
    CAPTURE(std::string(change.what));
    // A whole new picture of the screen paints every widget: not counted.
    paints.take();
    change.make(f);
    f.tick100ms(6);
    const std::vector<int> counts = paints.take();
    CHECK(counts[0] == 0);  // the page
    CHECK(counts[1] == 0);  // the screen
    QWidget* changed = f.view->findChild<QWidget*>(change.part, Qt::FindDirectChildrenOnly);
    REQUIRE(changed != nullptr);
    const int at = paints.parts().indexOf(changed);
    CHECK(counts[size_t(2 + at)] > 0);
    for (int i = 0; i < paints.parts().size(); ++i) {
        QWidget* part = paints.parts()[i];
        const bool onTop = i > at && part->geometry().intersects(changed->geometry());
        if (i == at || onTop)
            continue;
        CAPTURE(part->objectName().toStdString());
        CHECK(counts[size_t(2 + i)] == 0);
    }
    CHECK(shownPicture() == freshPicture());
}

}  // namespace

TEST_CASE("a changed part of the working screen is repainted alone, and the window shows it whole")
{
    Working f;
    Paints paints(f);
    REQUIRE(shownPicture() == freshPicture());
    for (const Change& change : kChanges)
        checkRepaint(f, paints, change);

    CAPTURE("nothing changed");
    paints.take();
    f.tick100ms(6);
    for (int count : paints.take())
        CHECK(count == 0);
}

TEST_CASE("the parts repaint alone under each colour scheme, also after a change of scheme")
{
    Working f;
    Paints paints(f);
    for (int scheme = 0; scheme < ColourSchemes::count(); ++scheme) {
        CAPTURE(scheme);
        REQUIRE(applyStyleSheetResource(ColourSchemes::sheetPath(scheme)));
        f.tick100ms(6);
        paints.take();
        CHECK(shownPicture() == freshPicture());
        for (const Change& change : kChanges)
            checkRepaint(f, paints, change);
    }
    CHECK(ScreenFixture::applyStoredStyleSheet());
}
