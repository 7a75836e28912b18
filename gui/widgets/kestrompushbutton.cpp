/*
 * Sets up the themed button's behaviour and records which drawing its icon shows, so that face()
 * can name the drawing instead of the icon.
 */
#include "kestrompushbutton.h"

#include "beep.h"
#include "datastore.h"
#include "deferredicon.h"
#include "guigeometry.h"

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

void KestromPushButton::setSvgIcon(const char* path, const QSize& size)
{
    setIcon(DeferredIcon::fromDrawing(path, size));
    setIconSize(size);
    // For example ":/images/home.svg" at 55x55 is recorded as ":/images/home.svg@55x55"; the
    // icon's cache key lets face() notice a later setIcon that replaces the drawing.
    mDrawing = QStringLiteral("%1@%2x%3").arg(QLatin1String(path)).arg(size.width()).arg(size.height());
    mDrawingIcon = icon().cacheKey();
}

QString KestromPushButton::face() const
{
    // With no drawing, or with an icon set since, the base class decides the face.
    if (mDrawing.isEmpty() || icon().cacheKey() != mDrawingIcon)
        return CIdPushButton::face();
    // The text and the drawing are joined by the unit separator character.
    return text() + QChar(0x1F) + mDrawing;
}

void KestromPushButton::alignLeft(bool left)
{
    setProperty("textAlign", left ? QVariant(QStringLiteral("left")) : QVariant());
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

int KestromPushButton::cancelMargin() const
{
    // Computed on the first call and then shared by every button; a later change of scale does not
    // alter it.
    static const int margin = GuiGeometry::length50();
    return margin;
}
