/*
 * Each extra row widget is parented to the kit's page, named, held at least at the setting-button
 * size and handed to addRowWidget for its row.
 */
#include "calibrationrows.h"

#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "settingpagekit.h"

#include <QLabel>
#include <QVariant>

namespace ToolsViewWidgets {

namespace CalibrationRows {

QLabel* addReading(SettingPageKit* kit, int row, const char* objectName)
{
    QLabel* label = new QLabel(kit->page());
    label->setObjectName(QString::fromLatin1(objectName));
    label->setProperty("hasBorder", true);
    label->setAlignment(Qt::AlignCenter);
    // A minimum rather than a fixed size, so the row can still make the label larger.
    label->setMinimumSize(GuiGeometry::settingButtonSize());
    kit->addRowWidget(row, label);
    return label;
}

KestromPushButton* addButton(SettingPageKit* kit, int row, const char* objectName, int id)
{
    KestromPushButton* button = new KestromPushButton(id, kit->page());
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumSize(GuiGeometry::settingButtonSize());
    kit->addRowWidget(row, button);
    return button;
}

}  // namespace CalibrationRows

}  // namespace ToolsViewWidgets
