#pragma once
// The style of a table's header. Fusion keeps every header section it draws as
// a picture in the application's pixmap cache, named after the palette's
// identity; the style sheet gives every header it polishes a palette of its
// own, equal in colour to the others but new. Every table would leave
// pictures of its own sections in the cache. This style hands the sections
// one palette for each set of colours, so that a table's sections find the
// pictures drawn for another.
#include <QProxyStyle>

class QHeaderView;

class HeaderSectionStyle : public QProxyStyle {
    Q_OBJECT
public:
    // On the platform's default style, as the application's under its sheet.
    HeaderSectionStyle();
    explicit HeaderSectionStyle(QStyle* base);

    // The header draws its sections through a style of this kind, owned by the header.
    static void install(QHeaderView* header);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
