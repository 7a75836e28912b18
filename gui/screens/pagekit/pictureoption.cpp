/*
 * Builds the face of a grid option: two labels parented to the button and stacked in a margin-free
 * column layout set on the button itself.
 */
#include "pictureoption.h"

#include "kestrompushbutton.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace ToolsViewWidgets {

namespace {

QLabel* faceLabel(KestromPushButton* button)
{
    auto* label = new QLabel(button);
    label->setProperty("transparent", true);
    return label;
}

}  // namespace

PictureOption PictureOption::onButton(KestromPushButton* button)
{
    PictureOption option;
    option.button = button;
    button->setContentsMargins(0, 0, 0, 0);
    option.name = faceLabel(button);
    option.name->setProperty("fontsize", "small");
    option.picture = faceLabel(button);
    // The layout is installed on the button itself, so the labels lie over its face; the stretches
    // of 1 and 2 put them above the centre.
    auto* box = new QVBoxLayout(button);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    box->addStretch(1);
    box->addWidget(option.name, 0, Qt::AlignHCenter);
    box->addWidget(option.picture, 0, Qt::AlignHCenter);
    box->addStretch(2);
    return option;
}

}  // namespace ToolsViewWidgets
