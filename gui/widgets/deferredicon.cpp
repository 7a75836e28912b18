/*
 * Builds a QIcon whose engine decodes the drawing only at the first paint, pixmap, size or
 * available-sizes request, then forwards every request to the decoded icon. A clone copies the
 * path, the size and the decoded state with it.
 */
#include "deferredicon.h"

#include "qtimagetools.h"

#include <QIconEngine>
#include <QPainter>

#include <cstdio>
#include <exception>

namespace DeferredIcon {

namespace {

class DrawingEngine : public QIconEngine {
public:
    DrawingEngine(const QString& path, const QSize& size) : mPath(path), mSize(size) { }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    void virtual_hook(int id, void* data) override
    {
        // The available-sizes request is answered from the decoded icon, so it also triggers
        // decoding; every other hook goes to the base engine.
        if (id == AvailableSizesHook) {
            auto* sizes = static_cast<AvailableSizesArgument*>(data);
            sizes->sizes = icon().availableSizes(sizes->mode, sizes->state);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }
    QString key() const override { return QStringLiteral("DeferredDrawing"); }
    QIconEngine* clone() const override { return new DrawingEngine(*this); }

private:
    const QIcon& icon() const
    {
        // The flag is set before loading, so decoding runs once even when it throws: a failed load
        // leaves an empty icon that is never tried again.
        if (!mDecoded) {
            mDecoded = true;
            try {
                mIcon = QIcon(QtImageTools::loadPixmap(mPath, mSize, false, Qt::KeepAspectRatio));
            } catch (const std::exception& e) {
                // A broken drawing shows as no picture; the screen keeps running.
                std::printf("Icon %s: %s\n", qPrintable(mPath), e.what());
            }
        }
        return mIcon;
    }

    QString mPath;
    QSize mSize;
    mutable bool mDecoded = false;
    mutable QIcon mIcon;
};

}  // namespace

QIcon fromDrawing(const char* path, const QSize& size)
{
    return QIcon(new DrawingEngine(QString::fromLatin1(path), size));
}

}  // namespace DeferredIcon
