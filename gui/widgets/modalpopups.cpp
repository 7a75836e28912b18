#include "modalpopups.h"

#include "touchgate.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>

namespace {

const char* const kMarker = "modalPopup";

}  // namespace

ModalPopupWindow::ModalPopupWindow(QWidget* parent) : BackgroundWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setProperty(kMarker, true);
    TouchGate::guard(this);
}

bool ModalPopupWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        // Once the hide has run its course: a key of the window may be
        // closing it from inside the window's own event handling.
        QMetaObject::invokeMethod(this, &ModalPopupWindow::giveBackWindow, Qt::QueuedConnection);
    }
    return BackgroundWidget::event(event);
}

void ModalPopupWindow::giveBackWindow()
{
    // The platform window with its backing store; show() makes them anew.
    if (!isVisible() && testAttribute(Qt::WA_WState_Created))
        destroy();
}

namespace ModalPopups {

int cancelAll()
{
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->property(kMarker).toBool())
            continue;
        ++open;
        window->close();
    }
    return open;
}

}  // namespace ModalPopups
