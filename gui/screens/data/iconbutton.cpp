/*
 * Makes a button of the setting-button size that shows an SVG picture at GuiGeometry::iconSize50
 * in place of a text, under the given object name.
 */
#include "iconbutton.h"

#include "guigeometry.h"
#include "kestrompushbutton.h"

namespace ToolsViewWidgets {

KestromPushButton* makeIconButton(QWidget* parent, const char* objectName, const char* icon)
{
    KestromPushButton* button = new KestromPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumSize(GuiGeometry::settingButtonSize());
    button->setSvgIcon(icon, GuiGeometry::iconSize50());
    return button;
}

}  // namespace ToolsViewWidgets
