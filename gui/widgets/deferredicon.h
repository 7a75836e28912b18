#pragma once
// An icon of a drawing that is decoded the first time it is drawn or asked
// for, through the pixmap cache: a button on a page the operator never opens,
// or an option of a grid that never opens, costs no decoding and no pixmap.
// Once decoded it is the icon of that pixmap, in every mode and size.
#include <QIcon>
#include <QSize>
#include <QString>

namespace DeferredIcon {

// The drawing at path, at size (aspect ratio kept), as loadPixmap renders it.
QIcon fromDrawing(const char* path, const QSize& size);

}  // namespace DeferredIcon
