#include "toolsviewbuttonbar.h"

#include "guigeometry.h"
#include "kestrompushbutton.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

ToolsViewButtonBar::ToolsViewButtonBar(QWidget* parent) : QWidget(parent), mGroup(new QButtonGroup)
{
    setContentsMargins(0, 0, 0, 0);
}

ToolsViewButtonBar::~ToolsViewButtonBar()
{
    delete mGroup;
}

void ToolsViewButtonBar::setVisible(bool visible)
{
    // Made before the bar shows, so that its layout places them in the same pass.
    if (visible)
        buildButtons();
    QWidget::setVisible(visible);
}

KestromPushButton* ToolsViewButtonBar::button(int id)
{
    buildButtons();
    return qobject_cast<KestromPushButton*>(mGroup->button(id));
}

void ToolsViewButtonBar::buildButtons()
{
    if (mBuilt)
        return;
    mBuilt = true;
    static const char* const kIcons[kButtons] = {
        ":/images/arrow_back_left_grn.svg",
        ":/images/arrow_right_green.svg",
        ":/images/home.svg",
    };

    QVBoxLayout* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int id = Back; id <= Home; ++id) {
        KestromPushButton* button = new KestromPushButton(id, this);
        button->setObjectName(mNames[id]);
        button->setMinimumSize(GuiGeometry::buttonBarIconSize());
        button->setMaximumSize(GuiGeometry::buttonBarIconSize());
        // A hidden button keeps its place, so the other buttons never move.
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        button->setSvgIcon(kIcons[id], GuiGeometry::iconSize55());
        mGroup->addButton(button, id);
        connect(button, &KestromPushButton::takeAction, this, &ToolsViewButtonBar::handleButtonTouched);
        if (id != Back)
            layout->addStretch(10);
        layout->addWidget(button);
        button->setVisible(mShown[id]);
    }
    setLayout(layout);
}

void ToolsViewButtonBar::handleButtonTouched(int id)
{
    emit buttonTouched(id);
}

void ToolsViewButtonBar::handleButtonShowHide(int id, bool visible)
{
    if (id < Back || id > Home)
        return;
    mShown[id] = visible;
    if (QAbstractButton* button = mGroup->button(id))
        button->setVisible(visible);
}

void ToolsViewButtonBar::setButtonsVisible(bool back, bool next, bool home)
{
    handleButtonShowHide(Back, back);
    handleButtonShowHide(Next, next);
    handleButtonShowHide(Home, home);
}

void ToolsViewButtonBar::setButtonNames(const QString& back, const QString& next, const QString& home)
{
    const QString names[kButtons] = {back, next, home};
    for (int id = Back; id <= Home; ++id) {
        mNames[id] = names[id];
        if (QAbstractButton* button = mGroup->button(id))
            button->setObjectName(names[id]);
    }
}

}  // namespace ToolsViewWidgets
