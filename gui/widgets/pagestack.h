#pragma once
// A stack of full-screen pages that takes the size its place gives it. Its
// size hints are those of the page it shows: Qt's stack asks every page it
// holds, so the first layout of a menu would measure, polish and load the
// fonts of every hidden page and everything on it.
#include <QStackedWidget>

class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize withMargins(QSize pageHint) const;
};
