/*
 * Draws header sections through one shared palette: drawControl swaps each section's palette for
 * the shared one, replaces the shared one whenever a section brings other colours, then lets the
 * base style draw the copy.
 */
#include "headersectionstyle.h"

#include <QHeaderView>
#include <QStyleOption>

namespace {

// The palette the sections of these colours are drawn with, whichever header they are on.
QPalette& sharedPalette()
{
    static QPalette palette;
    return palette;
}

}  // namespace

HeaderSectionStyle::HeaderSectionStyle() = default;

HeaderSectionStyle::HeaderSectionStyle(QStyle* base) : QProxyStyle(base)
{ }

void HeaderSectionStyle::install(QHeaderView* header)
{
    auto* style = new HeaderSectionStyle;
    style->setParent(header);
    header->setStyle(style);
}

void HeaderSectionStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* section = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (element != CE_HeaderSection || section == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QPalette& shared = sharedPalette();
    // Equal colours with a different resolve mask count as different, so the shared palette is
    // replaced rather than reused.
    if (!(shared == section->palette) || shared.resolve() != section->palette.resolve())
        shared = section->palette;
    // The caller's option is const, so a copy carries the shared palette to the base style.
    QStyleOptionHeader drawn(*section);
    drawn.palette = shared;
    QProxyStyle::drawControl(element, &drawn, painter, widget);
}
