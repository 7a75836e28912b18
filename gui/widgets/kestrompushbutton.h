#pragma once
// The themed push button every screen uses: a key beep on each touch, a
// 50-unit cancel margin, and a grey face while disabled (the application's
// style sheets give it: a sheet of its own would cost every disabled button
// its own style). A completed press emits takeAction(id) right after
// Released(id).
#include "cidpushbutton.h"

#include <QSize>
#include <QString>

class KestromPushButton : public CIdPushButton {
    Q_OBJECT
public:
    explicit KestromPushButton(QWidget* parent = nullptr);
    KestromPushButton(int id, QWidget* parent);

    // The SVG (or other picture) at path, through the pixmap cache, as the
    // icon; decoded when the button is first drawn (deferredicon.h).
    void setSvgIcon(const char* path, const QSize& size);

    // Text and icon at the left edge (or centred again), through the
    // application's sheets (a sheet of the button's own would cost it a style
    // of its own). Before the button is first shown: the sheets read it when
    // they polish.
    void alignLeft(bool left = true);

    // A drawing is known by its path: the same drawing set again is the same face.
    QString face() const override;

signals:
    void takeAction(int id);

protected:
    int cancelMargin() const override;
    void pressedHere() override;
    void releasedHere() override;

private:
    void init();

    // The drawing set last, and the icon that shows it while it is the icon.
    QString mDrawing;
    qint64 mDrawingIcon = 0;
};
