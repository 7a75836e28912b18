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
        // The holder keeps the button's place when the button is hidden, so
        // the other buttons never move.
        QWidget* holder = new QWidget(this);
        holder->setMinimumSize(GuiGeometry::buttonBarIconSize());
        holder->setContentsMargins(0, 0, 0, 0);
        KestromPushButton* button = new KestromPushButton(id, holder);
        button->setObjectName(mNames[id]);
        button->setMaximumSize(GuiGeometry::buttonBarIconSize());
        button->setSvgIcon(kIcons[id], GuiGeometry::iconSize55());
        QVBoxLayout* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        holderLayout->addWidget(button);
        mGroup->addButton(button, id);
        connect(button, &KestromPushButton::takeAction, this, &ToolsViewButtonBar::handleButtonTouched);
        if (id != Back)
            layout->addStretch(10);
        layout->addWidget(holder);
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
