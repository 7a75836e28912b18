/*
 * Runs the touch-screen calibration as a modal full-screen dialog. The constructor fixes the five
 * targets, and exec clears the calibration in force and grabs the pointer. paintEvent draws a
 * cross at the target that the press count names, and each release stores the panel's position for
 * that target and moves on to the next. After the last target, accept hands the pairs to the
 * calibrator and ends the dialog.
 */
#include "ctouchscreencalibration.h"

#include "cdebug.h"
#include "cmdrunner.h"
#include "guigeometry.h"
#include "touchgate.h"

#include <QMouseEvent>
#include <QPainter>

CTouchScreenCalibration::CTouchScreenCalibration() : QDialog(nullptr)
{
    const int w = GuiGeometry::screenWidth();
    const int h = GuiGeometry::screenHeight();
    setGeometry(0, 0, w, h);
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
    setModal(true);
    // Opened by a touch of Yes: the second touch of a double tap would be
    // taken as the first cross.
    TouchGate::guard(this);
    // Targets sit a tenth of the screen in from each edge: on 800 by 480 the corners are (80,48),
    // (80,432), (720,432) and (720,48), and the centre is (400,240).
    mData.screenPoints[PointerCalibrationData::TopLeft] = QPoint(w / 10, h / 10);
    mData.screenPoints[PointerCalibrationData::BottomLeft] = QPoint(w / 10, h - h / 10);
    mData.screenPoints[PointerCalibrationData::BottomRight] = QPoint(w - w / 10, h - h / 10);
    mData.screenPoints[PointerCalibrationData::TopRight] = QPoint(w - w / 10, h / 10);
    mData.screenPoints[PointerCalibrationData::Center] = QPoint(w / 2, h / 2);
}

int CTouchScreenCalibration::exec()
{
    // Clears the calibrator's calibration before any touch is recorded.
    CPointerCalibrator::current()->clearCalibration();
    // The grab sends every release to this dialog, wherever it lands, until exec returns.
    grabMouse();
    activateWindow();
    const int result = QDialog::exec();
    releaseMouse();
    return result;
}

void CTouchScreenCalibration::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Once all five targets are taken, only the white fill is drawn.
    if (mPressCount > PointerCalibrationData::LastLocation)
        return;
    const QPoint target = mData.screenPoints[mPressCount];
    painter.fillRect(QRect(QPoint(target.x() - 6, target.y() - 1), QPoint(target.x() + 6, target.y() + 1)), Qt::black);
    painter.fillRect(QRect(QPoint(target.x() - 1, target.y() - 6), QPoint(target.x() + 1, target.y() + 6)), Qt::black);
}

void CTouchScreenCalibration::mouseReleaseEvent(QMouseEvent* event)
{
    if (mPressCount > PointerCalibrationData::LastLocation)
        return;
    // Targets are taken in the order of the calibration data's location indexes, so the press
    // count is both the next target and the slot for its panel position.
    mData.devPoints[mPressCount] = CPointerCalibrator::current()->mapToDevice(event->pos());
    ++mPressCount;
    if (mPressCount <= PointerCalibrationData::LastLocation)
        repaint();
    else
        accept();
}

void CTouchScreenCalibration::accept()
{
    // A calibration that cannot be kept ends the dialog rejected: the opener
    // learns that the previous calibration is still in force.
    if (!CPointerCalibrator::current()->calibrate(mData)) {
        CDEBUG_LOG(CDebugLevel::WAR, "cDefault", "touch calibration refused: the touches give no usable calibration");
        QDialog::reject();
        return;
    }
    QDialog::accept();
    // The syncs run only on the accepted path.
    for (int i = 0; i < 3; ++i)
        cmdRun("sync");
}
