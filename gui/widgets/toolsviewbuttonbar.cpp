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
    // Laid out before the bar shows, so that its layout places the buttons in the same pass.
    if (visible)
        layOut();
    QWidget::setVisible(visible);
}

KestromPushButton* ToolsViewButtonBar::button(int id)
{
    if (id < Back || id > Home)
        return nullptr;
    return makeButton(id);
}

void ToolsViewButtonBar::layOut()
{
    if (layout() != nullptr)
        return;
    // Each button's place is held by a space of its size until the button
    // shows or is asked for: most bars never show next, some not back.
    QVBoxLayout* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QSize size = GuiGeometry::buttonBarIconSize();
    for (int id = Back; id <= Home; ++id) {
        if (id != Back)
            column->addStretch(10);
        column->addSpacerItem(new QSpacerItem(size.width(), size.height(), QSizePolicy::Fixed, QSizePolicy::Fixed));
    }
    setLayout(column);
    for (int id = Back; id <= Home; ++id)
        if (mShown[id])
            makeButton(id);
}

KestromPushButton* ToolsViewButtonBar::makeButton(int id)
{
    // Laying the bar out makes the buttons that show, this one perhaps.
    layOut();
    if (auto* made = qobject_cast<KestromPushButton*>(mGroup->button(id)))
        return made;
    static const char* const kIcons[kButtons] = {
        ":/images/arrow_back_left_grn.svg",
        ":/images/arrow_right_green.svg",
        ":/images/home.svg",
    };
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
    // Buttons and stretches alternate: the button takes its space's index.
    auto* column = static_cast<QVBoxLayout*>(layout());
    const int at = 2 * id;
    delete column->takeAt(at);
    column->insertWidget(at, button);
    button->setVisible(mShown[id]);
    return button;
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
    else if (visible && layout() != nullptr)
        makeButton(id);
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
