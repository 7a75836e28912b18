/*
 * Runs the overlay queue. addOverlay attaches an overlay and inserts it into mPending by priority.
 * showNext moves the head into mCurrent, parents it to the full-area backplane and centres it.
 * Closes collect in mClosePending and are drained by a zero-interval timer on the next event-loop
 * pass. Overlays call back through requestClose, centreOverlay and overlayDestroyed while their
 * own code runs, so the lists can change under each step, and each step rechecks mCurrent
 * afterwards.
 */
#include "coverlaymanager.h"

#include "coverlayinterface.h"
#include "csplashbuttonwidget.h"
#include "touchgate.h"

#include <QCoreApplication>
#include <QWidget>

namespace {
COverlayManager* gInstance = nullptr;
}

COverlayManager* COverlayManager::createInstance(QWidget* parent)
{
    // A second call repoints instance() at the new manager.
    gInstance = new COverlayManager(parent);
    return gInstance;
}

COverlayManager* COverlayManager::instance()
{
    return gInstance;
}

COverlayManager::COverlayManager(QWidget* parent) : QObject(parent), mBackplane(new CSplashButtonWidget(parent))
{
    // The backplane starts out covering the parent; with no parent it has zero size until setArea
    // gives it one.
    mBackplane->setGeometry(0, 0, parent ? parent->width() : 0, parent ? parent->height() : 0);
    mBackplane->hide();
    TouchGate::watch();
    // Interval 0: the close pass runs on the next event-loop pass, after the current slot returns.
    mCloseTimer.setInterval(0);
    connect(mBackplane, &CSplashButtonWidget::Released, this, &COverlayManager::vBackPlaneClicked);
    connect(&mCloseTimer, &QTimer::timeout, this, &COverlayManager::vCloseAllClosePending);
}

COverlayManager::~COverlayManager()
{
    if (gInstance == this)
        gInstance = nullptr;
    // The shown overlay and all queued ones join the close list, so each one is detached, and
    // deleted where it asks for that, before the manager goes.
    if (mCurrent != nullptr && !mClosePending.contains(mCurrent))
        mClosePending.append(mCurrent);
    for (COverlayInterface* overlay : mPending)
        if (!mClosePending.contains(overlay))
            mClosePending.append(overlay);
    mPending.clear();
    vCloseAllClosePending();
}

void COverlayManager::setArea(int width, int height)
{
    mBackplane->setGeometry(0, 0, width, height);
    if (mCurrent != nullptr)
        centreOverlay(mCurrent);
}

bool COverlayManager::addOverlay(COverlayInterface* overlay, int priority)
{
    if (priority == PriorityNoQueue || overlay == nullptr || overlay->manager() != nullptr)
        return false;

    if (priority != PriorityPreempt) {
        int index = 0;
        // The new overlay goes behind every entry of equal or higher priority. With priorities 5,
        // 2, 2, a 2 lands at index 3 (appended); a 4 lands at index 1, behind the 5.
        while (index < mPending.size() && mPending.at(index)->priority() >= priority)
            ++index;
        const bool appended = index == mPending.size();
        mPending.insert(index, overlay);
        // Queued before attaching, and taken out again if the overlay refuses, so a refusal leaves
        // the queue unchanged.
        if (!overlay->attachToManager(priority, this)) {
            mPending.removeOne(overlay);
            return false;
        }
        // Inserted ahead of others: the new overlay itself has someone waiting behind it.
        if (!appended)
            overlay->overlayQueuedBehind();
        // The ones ahead learn that someone waits behind them; walk a copy,
        // since the calls are the overlays' own code.
        const QList<COverlayInterface*> ahead = mPending.mid(0, index);
        for (int i = ahead.size() - 1; i >= 0; --i)
            if (mPending.contains(ahead.at(i)))
                ahead.at(i)->overlayQueuedBehind();
        // Shows the head at once if nothing is shown.
        vCloseAllClosePending();
        return true;
    }

    // A pre-empting overlay goes to the very front, ahead of all priorities.
    mPending.prepend(overlay);
    if (!overlay->attachToManager(priority, this)) {
        mPending.removeOne(overlay);
        return false;
    }
    // A shown overlay that already asked to be closed is not brought back: it
    // closes on the run below.
    if (mCurrent != nullptr && !mClosePending.contains(mCurrent)) {
        COverlayInterface* suspended = mCurrent;
        // The suspended overlay goes back right behind the pre-empting one, ahead of everything
        // else.
        mPending.insert(1, suspended);
        mCurrent = nullptr;
        suspended->overlaySuspended();
    }
    // The contains check covers an overlay that left the queue inside its own callbacks.
    if (mPending.size() > 1 && mPending.contains(overlay))
        overlay->overlayQueuedBehind();
    vCloseAllClosePending();
    // Painted now, even when the caller goes on to block the GUI thread.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

void COverlayManager::requestClose(COverlayInterface* overlay)
{
    // A second close request for the same overlay does nothing.
    if (overlay == nullptr || mClosePending.contains(overlay))
        return;
    // A queued overlay leaves the queue at once; the shown one stays on screen until the timer
    // runs the close pass.
    mPending.removeOne(overlay);
    mClosePending.append(overlay);
    if (!mCloseTimer.isActive())
        mCloseTimer.start();
}

void COverlayManager::vBackPlaneClicked()
{
    if (mCurrent != nullptr)
        mCurrent->backplaneClicked();
}

void COverlayManager::vCloseAllClosePending()
{
    // Stopped because this pass also runs directly from addOverlay and the destructor, not only
    // from the timer.
    mCloseTimer.stop();
    // Clearing mCurrent first lets showNext pick the next overlay after the closes.
    if (mCurrent != nullptr && mClosePending.contains(mCurrent)) {
        hideBackplane();
        mCurrent = nullptr;
    }
    // Closing runs the overlays' own code, which may ask for more closes:
    // those wait for the next run.
    QList<COverlayInterface*> closing;
    closing.swap(mClosePending);
    while (!closing.isEmpty())
        closeNow(closing.takeFirst());
    showNext();
}

void COverlayManager::closeNow(COverlayInterface* overlay)
{
    // Skips an overlay already detached, for instance one closed earlier in the same pass.
    if (overlay->manager() != this)
        return;
    mPending.removeOne(overlay);
    if (mCurrent == overlay) {
        hideBackplane();
        mCurrent = nullptr;
    }
    // Read before detaching, while the overlay still counts as attached.
    const bool remove = overlay->deleteOnClose();
    overlay->detachFromManager();
    overlay->hide();
    // Taken off the backplane so the overlay is not deleted along with it.
    overlay->setParent(nullptr);
    if (remove)
        delete overlay;
}

void COverlayManager::hideBackplane()
{
    mBackplane->hide();
    TouchGate::closed(mBackplane);
}

void COverlayManager::showNext()
{
    // Loops until one overlay accepts being shown or the queue is empty.
    while (mCurrent == nullptr && !mPending.isEmpty()) {
        COverlayInterface* next = mPending.takeFirst();
        // Set before prepareShow so that overlay's own calls to requestClose or overlayDestroyed
        // see it as the shown one.
        mCurrent = next;
        // Hidden while the overlay is reparented and sized, and shown again only once the overlay
        // is in place.
        mBackplane->hide();
        next->setParent(mBackplane);
        mBackplane->vSetSplashShown(next->shadeBackplane());
        if (next->prepareShow(mBackplane->width(), mBackplane->height())) {
            // prepareShow may have asked for its own close or destroyed it.
            if (mCurrent != next)
                continue;
            next->show();
            centreOverlay(next);
            mBackplane->show();
            mBackplane->raise();
            TouchGate::opened(mBackplane);
            return;
        }
        // A refusal closes the overlay at once, and it is taken off the close list so no later
        // pass touches it again.
        if (mCurrent == next) {
            mCurrent = nullptr;
            mClosePending.removeOne(next);
            closeNow(next);
        }
    }
}

void COverlayManager::overlayDestroyed(COverlayInterface* overlay)
{
    mClosePending.removeOne(overlay);
    // The shown overlay is gone, so the timer is started to show the next one on the following
    // pass.
    if (mCurrent == overlay) {
        hideBackplane();
        mCurrent = nullptr;
        if (!mCloseTimer.isActive())
            mCloseTimer.start();
    } else {
        mPending.removeOne(overlay);
    }
}

void COverlayManager::centreOverlay(COverlayInterface* overlay)
{
    if (overlay == nullptr || overlay != mCurrent)
        return;
    // Integer halves of the spare room: an 800 by 480 backplane and a 300 by 200 overlay put it at
    // 250, 140. An overlay larger than the area gets negative offsets.
    overlay->move((mBackplane->width() - overlay->width()) / 2, (mBackplane->height() - overlay->height()) / 2);
}
