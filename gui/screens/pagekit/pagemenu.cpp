#include "pagemenu.h"

#include "pagestack.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ToolsViewWidgets {

MenuPages::MenuPages(QWidget* menu, const char* topPageName)
    : QObject(menu), mStack(new PageStack(menu)), mTop(new QWidget)
{
    mTop->setObjectName(QString::fromLatin1(topPageName));
    mKit = new SettingPageKit(mTop, menu);
    mStack->setContentsMargins(0, 0, 0, 0);
    mStack->addWidget(mTop);
    QVBoxLayout* layout = new QVBoxLayout(menu);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mStack);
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

void MenuPages::addChainWidgets(std::vector<QWidget*> chain)
{
    mChains.push_back(std::move(chain));
}

}  // namespace ToolsViewWidgets
