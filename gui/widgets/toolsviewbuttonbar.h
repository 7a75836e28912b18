#pragma once
// The narrow vertical bar of back (id 0), next (1) and home (2) buttons at the
// edge of every menu and settings page. It only reports which button was
// touched; each page decides what the three mean for it.
// Most pages are never opened, and most bars never show next: a button is
// made the first time it shows with its bar or is asked for; until then the
// bar keeps its name and whether it shows, and a space of its size its place.
#include <QButtonGroup>
#include <QString>
#include <QWidget>

class KestromPushButton;

namespace ToolsViewWidgets {

class ToolsViewButtonBar : public QWidget {
    Q_OBJECT
public:
    enum ButtonId { Back = 0, Next = 1, Home = 2 };

    explicit ToolsViewButtonBar(QWidget* parent);
    ~ToolsViewButtonBar() override;

    void setButtonsVisible(bool back, bool next, bool home);
    // The object names of the back, next and home buttons, now or when they are made.
    void setButtonNames(const QString& back, const QString& next, const QString& home);
    // The button with that id, made if it is not yet; null for another id.
    KestromPushButton* button(int id);

    void setVisible(bool visible) override;

signals:
    void buttonTouched(int id);

public slots:
    void handleButtonTouched(int id);
    void handleButtonShowHide(int id, bool visible);

private:
    static constexpr int kButtons = 3;

    void layOut();
    KestromPushButton* makeButton(int id);

    QButtonGroup* mGroup;
    bool mShown[kButtons] = {false, false, true};
    QString mNames[kButtons];
};

}  // namespace ToolsViewWidgets
