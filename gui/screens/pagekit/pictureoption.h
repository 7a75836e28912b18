#pragma once
// A grid option that shows a name above a picture, as the tip grids do:
//
//   PictureOption tip = PictureOption::onButton(SettingPageKit::addOption(grid, id));
//   tip.name->setText(...);
//   tip.picture->setPixmap(...);
//
// The two lines stand centred in a column (a stretch of 1 above them, 2 below,
// no spacing or margins); the page sets their sizes, alignment and object
// names. Both lie on the button's face without a background of their own, as
// an icon does: the sheets give every widget the scheme's base colour, which
// would show as a rectangle over the face's darker foot.
class KestromPushButton;
class QLabel;

namespace ToolsViewWidgets {

struct PictureOption {
    KestromPushButton* button = nullptr;
    QLabel* name = nullptr;  // in the small font
    QLabel* picture = nullptr;

    static PictureOption onButton(KestromPushButton* button);
};

}  // namespace ToolsViewWidgets
