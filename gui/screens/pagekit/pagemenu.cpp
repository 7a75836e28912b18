#include "pagemenu.h"

#include "pageinside.h"
#include "pagestack.h"
#include "widgetinside.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ToolsViewWidgets {

namespace {

// A plain widget (no class of its own to the meta-object system) whose inside
// waits for its first show.
class TopPage : public QWidget {
public:
    explicit TopPage(std::function<void()> build) : mBuild(std::move(build)), mInside(this, &TopPage::buildInside) { }

protected:
    // A page being shown gets its pending resize just before it turns visible.
    // Built then, its buttons are laid out before they show, as on a page
    // built with its menu: a button fits its text to the width it has when it
    // shows (textfit.h), and a layout that sizes its columns by their buttons'
    // texts would keep a text broken at a narrower width.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (isVisible() || PageInside::isBuilt(this))
            return;
        mInside.build();
        if (QLayout* frame = layout())
            frame->activate();
    }

private:
    void buildInside() { mBuild(); }

    std::function<void()> mBuild;
    WidgetInside mInside;
};

}  // namespace

MenuPages::MenuPages(QWidget* menu, const char* topPageName, std::function<void(SettingPageKit*)> connectBar,
                     std::function<void()> buildTop)
    : QObject(menu), mStack(new PageStack(menu))
{
    if (buildTop) {
        mTop = new TopPage([this, menu, connectBar, buildTop] {
            makeKit(menu, connectBar);
            buildTop();
        });
    } else {
        mTop = new QWidget;
    }
    mTop->setObjectName(QString::fromLatin1(topPageName));
    mStack->setContentsMargins(0, 0, 0, 0);
    // The stack shows its first page as it takes it, and a widget shown
    // polishes and lays out all it holds, hidden menu or not: the frame is
    // made after, so that it waits for the menu's own show (and the
    // application's style sheet) to be styled and measured.
    mStack->addWidget(mTop);
    if (!buildTop)
        makeKit(menu, connectBar);
    QVBoxLayout* layout = new QVBoxLayout(menu);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mStack);
}

void MenuPages::makeKit(QWidget* menu, const std::function<void(SettingPageKit*)>& connectBar)
{
    mKit = new SettingPageKit(mTop, menu);
    connectBar(mKit);
}

SettingPageKit* MenuPages::kit() const
{
    buildTopPage();
    return mKit;
}

void MenuPages::buildTopPage() const
{
    PageInside::build(mTop);
}

bool MenuPages::topPageBuilt() const
{
    return PageInside::isBuilt(mTop);
}

KestromPushButton* MenuPages::addButton(int index, const char* objectName)
{
    return SettingPageKit::makeMenuButton(mStack, index, mTop, objectName);
}

void MenuPages::showTopPage()
{
    mStack->setCurrentIndex(0);
}

void MenuPages::showNextPage()
{
    QWidget* current = mStack->currentWidget();
    for (const std::vector<QWidget*>& chain : mChains) {
        const auto at = std::find(chain.begin(), chain.end(), current);
        if (at == chain.end())
            continue;
        mStack->setCurrentWidget(std::next(at) == chain.end() ? chain.front() : *std::next(at));
        return;
    }
}

int MenuPages::addWidget(QWidget* page)
{
    return mStack->addWidget(page);
}

void MenuPages::addChainWidgets(const std::vector<QWidget*>& chain)
{
    mChains.push_back(chain);
}

}  // namespace ToolsViewWidgets
