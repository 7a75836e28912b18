#include "kestrompushbutton.h"

#include "beep.h"
#include "datastore.h"
#include "deferredicon.h"
#include "guigeometry.h"

#include <QEvent>
#include <QIcon>
#include <QVariant>

KestromPushButton::KestromPushButton(QWidget* parent) : CIdPushButton(parent)
{
    init();
}

KestromPushButton::KestromPushButton(int id, QWidget* parent) : CIdPushButton(id, parent)
{
    init();
}

void KestromPushButton::init()
{
    setAutoRepeatDelay(200);
    setFocusPolicy(Qt::NoFocus);
    setContentsMargins(GuiGeometry::standardMargins());
}

const char* KestromPushButton::disabledStyleSheet()
{
    return "QPushButton { background-color: #b5b5b5; }";
}

void KestromPushButton::setSvgIcon(const char* path, const QSize& size)
{
    setIcon(DeferredIcon::fromDrawing(path, size));
    setIconSize(size);
}

void KestromPushButton::pressedHere()
{
    CIdPushButton::pressedHere();
    if (datastoreGetBool(DS_KEY_BEEP))
        beepStart(BEEP_TYPE_CLICK, 1);
}

void KestromPushButton::releasedHere()
{
    CIdPushButton::releasedHere();
    emit takeAction(id());
}

void KestromPushButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !property("transparent").toBool())
        setStyleSheet(isEnabled() ? QString() : QString::fromLatin1(disabledStyleSheet()));
    QAbstractButton::changeEvent(event);
}

int KestromPushButton::cancelMargin() const
{
    static const int margin = GuiGeometry::length50();
    return margin;
}
