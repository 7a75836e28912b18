/*
 * Base of every overlay. It starts as a hidden top-level widget. It records the manager and
 * priority once attached, and tells the manager when it is destroyed. It can only ask that manager
 * to close or centre it. The hooks do nothing by default.
 */
#include "coverlayinterface.h"

#include "coverlaymanager.h"

COverlayInterface::COverlayInterface() : QWidget(nullptr)
{
    hide();
}

COverlayInterface::~COverlayInterface()
{
    // Runs during destruction, so the manager only drops the pointer from its lists.
    if (mManager != nullptr)
        mManager->overlayDestroyed(this);
}

void COverlayInterface::attachedToManager(int, COverlayManager*)
{ }

void COverlayInterface::overlayQueuedBehind()
{ }

void COverlayInterface::backplaneClicked()
{ }

bool COverlayInterface::shadeBackplane()
{
    return false;
}

void COverlayInterface::requestClose()
{
    if (mManager != nullptr)
        mManager->requestClose(this);
}

bool COverlayInterface::isShown() const
{
    return mManager != nullptr && mManager->currentOverlay() == this;
}

bool COverlayInterface::attachToManager(int priority, COverlayManager* manager)
{
    // An overlay belongs to at most one manager; a second attach is refused without changing
    // anything.
    if (mManager != nullptr)
        return false;
    mManager = manager;
    mPriority = priority;
    attachedToManager(priority, manager);
    return true;
}

void COverlayInterface::detachFromManager()
{
    mManager = nullptr;
    // Reason 0 is the only reason this path reports.
    detachedFromManager(0);
}

void COverlayInterface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isShown())
        mManager->centreOverlay(this);
}
