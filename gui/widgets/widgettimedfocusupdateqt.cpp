/*
 * Calls timedUpdate on each 100 ms event signal, but only while the widget is shown: showing
 * connects and hiding disconnects, and mConnected keeps repeated show or hide events from
 * connecting twice or disconnecting nothing.
 */
#include "widgettimedfocusupdateqt.h"

#include "eventsignals.h"

WidgetTimedFocusUpdateQt::WidgetTimedFocusUpdateQt(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{ }

void WidgetTimedFocusUpdateQt::showEvent(QShowEvent*)
{
    if (mConnected)
        return;
    mConnected = true;
    connect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::event100ms, this,
            &WidgetTimedFocusUpdateQt::callUpdate);
}

void WidgetTimedFocusUpdateQt::hideEvent(QHideEvent*)
{
    if (!mConnected)
        return;
    mConnected = false;
    disconnect(EvSignal::EventSignals::instance(), &EvSignal::EventSignals::event100ms, this,
               &WidgetTimedFocusUpdateQt::callUpdate);
}

void WidgetTimedFocusUpdateQt::callUpdate()
{
    timedUpdate();
}
