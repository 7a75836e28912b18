#pragma once
// The contrast measure of the screenshot check. Header only.
//
//   CHECK_CONTRAST(f.screen(), "top_bar_spraying");
//
// Every picture (a button's icon, a label's pixmap) and every text (a label's,
// a button's, the two lines of a two-line button) shown on the screen must
// stand out from what is behind it: the WCAG contrast ratio of its colour
// against the colour behind it, pixel by pixel, at least 3:1.
//
// What is the item's and what is behind it is not guessed from colours: the
// screen is grabbed with the item drawn as it is, with the item drawn in white
// and in black (a picture's pixels keep their own opacity) and without the
// item. Where the white and the black grabs differ, and by how much, is the
// item's coverage of each pixel, whatever lies over it (a text over a picture
// takes those pixels away from the picture); the grab without the item is
// what is behind it, a picture under a text included; the item's own colour
// at a pixel follows from the three (the blend of an anti-aliased edge taken
// out; only pixels it covers at least half count). A text counts with all its
// pixels, each against what is behind it; a picture with its edge: each
// background pixel touching it against the picture's pixels within four
// pixels, the best of them (its outline shows the shape, its inside may be as
// faint as it likes). An item passes when three quarters of those reach 3:1.
// Where a window stacked over the item's window lies, neither the item nor
// what is behind it shows; an item mostly under such a window (a page's
// picture peeking out beside a grid over the page) is not measured.
//
// Items that overlap each other are swapped in separate rounds of grabs.
// contrastProblems() returns one line per failing item, with its ratio.
#include "screen_check.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace screencheck {

inline double channelLuminance(double value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(double r, double g, double b)
{
    return 0.2126 * channelLuminance(r) + 0.7152 * channelLuminance(g) + 0.0722 * channelLuminance(b);
}

// The WCAG contrast ratio of two colours, 1 to 21.
inline double contrastRatio(double la, double lb)
{
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One picture or text and how to draw it in a marker colour and put it back.
struct ContrastItem {
    QWidget* widget;
    bool picture;
    QString what;                   // for the report
    QRect rect;                     // on the screen
    std::function<void(int)> mark;  // 0: white, 1: black, 2: not drawn
    std::function<void()> restore;
};

// A picture's pixmap with its opacity kept and its colour replaced.
inline QPixmap markerPixmap(const QPixmap& original, const QColor& colour)
{
    QImage image = original.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(), colour.alpha() == 0 ? 0 : qAlpha(line[x]));
    }
    QPixmap marker = QPixmap::fromImage(image);
    marker.setDevicePixelRatio(original.devicePixelRatio());
    return marker;
}

// The same marker in every mode and state, so that no style greys it.
inline QIcon markerIcon(const QPixmap& original, const QColor& colour)
{
    const QPixmap marker = markerPixmap(original, colour);
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            icon.addPixmap(marker, mode, state);
    return icon;
}

inline const QColor& markerColour(int which)
{
    static const QColor colours[3] = {QColor(255, 255, 255), QColor(0, 0, 0), QColor(0, 0, 0, 0)};
    return colours[which];
}

// A widget's style sheet with its text colour replaced; a sheet of rules gets
// one more, for the widget's name alone, so that no rule of its own outranks it.
inline QString textColourSheet(const QString& own, const QString& name, int which)
{
    static const char* const colours[3] = {"rgb(255, 255, 255)", "rgb(0, 0, 0)", "rgba(0, 0, 0, 0)"};
    const QString colour = QString::fromLatin1(colours[which]);
    if (own.contains(QLatin1Char('{')))
        return own + QStringLiteral("\n#") + name + QStringLiteral(" { color: ") + colour + QStringLiteral("; }");
    QString sheet = own.trimmed();
    if (!sheet.isEmpty() && !sheet.endsWith(QLatin1Char(';')))
        sheet += QLatin1Char(';');
    return sheet + QStringLiteral(" color: ") + colour + QLatin1Char(';');
}

class ContrastMeasure {
public:
    ContrastMeasure(QWidget* root, const QList<QWidget*>& windows) : mRoot(root), mWindows(windows)
    {
        mOrigin = root->mapToGlobal(QPoint(0, 0));
        collect(root);
        for (QWidget* window : windows)
            collect(window);
    }

    // The screen as shown, for the screenshot.
    const QImage& shown() const { return mShown; }

    std::vector<std::string> problems()
    {
        mShown = composite(QRect(0, 0, 480, 272));
        // One round of three grabs for each set of items whose places do not
        // overlap; texts are measured first: a picture's edge ends where a
        // text over it begins.
        struct Round {
            std::vector<int> items;
            QImage grabs[3];
        };
        std::vector<Round> done;
        for (const std::vector<int>& items : rounds()) {
            Round round;
            round.items = items;
            QRect area;
            for (int index : items)
                area |= mItems[index].rect;
            for (int which = 0; which < 3; ++which) {
                for (int index : items)
                    mItems[index].mark(which);
                round.grabs[which] = composite(area);
            }
            for (int index : items)
                mItems[index].restore();
            done.push_back(std::move(round));
        }
        mTextCover = QImage(mShown.size(), QImage::Format_Grayscale8);
        mTextCover.fill(0);
        std::vector<std::string> lines;
        for (bool pictures : {false, true}) {
            for (const Round& round : done) {
                for (int index : round.items) {
                    const ContrastItem& item = mItems[index];
                    double ratio = 0;
                    if (item.picture == pictures && measure(item, mShown, round.grabs, &ratio) && ratio < 3.0)
                        lines.push_back(
                            QStringLiteral("%1 %2 stands out %3:1 from what is behind it, not 3:1")
                                .arg(item.picture ? QStringLiteral("picture of") : QStringLiteral("text of"), item.what)
                                .arg(ratio, 0, 'f', 2)
                                .toStdString());
                }
            }
        }
        return lines;
    }

private:
    // The part area of the screen, grabbed; the rest stays black.
    QImage composite(const QRect& area) const
    {
        QImage picture(480, 272, QImage::Format_ARGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.drawPixmap(area.topLeft(), mRoot->grab(area));
        for (QWidget* window : mWindows) {
            const QRect placed(window->mapToGlobal(QPoint(0, 0)) - mOrigin, window->size());
            const QRect part = placed & area;
            if (!part.isEmpty())
                painter.drawPixmap(part.topLeft(), window->grab(part.translated(-placed.topLeft())));
        }
        return picture;
    }

    // The screen under the windows stacked over the widget's window.
    QRegion coveredOver(QWidget* widget) const
    {
        QRegion covered;
        for (int i = mWindows.indexOf(widget->window()) + 1; i < mWindows.size(); ++i)
            covered += QRect(mWindows[i]->mapToGlobal(QPoint(0, 0)) - mOrigin, mWindows[i]->size());
        return covered;
    }

    QRect onScreen(QWidget* widget) const
    {
        const QRect visible = visibleRect(widget);
        return visible.translated(widget->mapToGlobal(QPoint(0, 0)) - mOrigin) & QRect(0, 0, 480, 272);
    }

    // A picture's place with the band around it where its background shows.
    static QRect around(const QRect& rect)
    {
        return rect.adjusted(-kBand, -kBand, kBand, kBand) & QRect(0, 0, 480, 272);
    }

    void addText(QWidget* widget, const QString& text)
    {
        const QString own = widget->styleSheet();
        const QString name = widget->objectName();
        const QString marked = QStringLiteral("screenContrastItem%1").arg(mItems.size());
        mItems.push_back({widget, false, describe(widget) + QLatin1Char(' ') + quoted(text), onScreen(widget),
                          [widget, own, marked](int which) {
                              widget->setObjectName(marked);
                              widget->setStyleSheet(textColourSheet(own, marked, which));
                          },
                          [widget, own, name]() {
                              widget->setObjectName(name);
                              widget->setStyleSheet(own);
                          }});
    }

    void collect(QWidget* top)
    {
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (QWidget* widget : widgets) {
            if (!widget->isVisible() || onScreen(widget).isEmpty())
                continue;
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                if (!button->icon().isNull()) {
                    const QIcon icon = button->icon();
                    const QPixmap drawn =
                        icon.pixmap(button->iconSize(), button->isEnabled() ? QIcon::Normal : QIcon::Disabled,
                                    button->isChecked() ? QIcon::On : QIcon::Off);
                    mItems.push_back(
                        {button, true, describe(button), around(onScreen(button)),
                         [button, drawn](int which) { button->setIcon(markerIcon(drawn, markerColour(which))); },
                         [button, icon]() { button->setIcon(icon); }});
                }
                const bool twoLine = isTwoLine(button);
                const QString text = twoLine ? button->property("firstText").toString() + QLatin1Char(' ') +
                                                   button->property("secondText").toString()
                                             : button->text();
                if (!text.trimmed().isEmpty())
                    addText(button, text);
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
                const QPixmap* pixmap = label->pixmap();
#pragma GCC diagnostic pop
                if (pixmap != nullptr && !pixmap->isNull()) {
                    const QPixmap original = *pixmap;
                    mItems.push_back({label, true, describe(label), around(onScreen(label)),
                                      [label, original](int which) {
                                          label->setPixmap(markerPixmap(original, markerColour(which)));
                                      },
                                      [label, original]() { label->setPixmap(original); }});
                }
                if (!label->text().trimmed().isEmpty())
                    addText(label, label->text());
            }
        }
    }

    // The items in rounds of items whose places do not overlap.
    std::vector<std::vector<int>> rounds() const
    {
        std::vector<std::vector<int>> result;
        for (int index = 0; index < int(mItems.size()); ++index) {
            bool placed = false;
            for (std::vector<int>& round : result) {
                bool free = true;
                for (int other : round)
                    free = free && !mItems[other].rect.intersects(mItems[index].rect);
                if (free) {
                    round.push_back(index);
                    placed = true;
                    break;
                }
            }
            if (!placed)
                result.push_back({index});
        }
        return result;
    }

    // The ratio three quarters of the item's counted pixels reach; false when
    // nothing of it shows.
    bool measure(const ContrastItem& item, const QImage& shown, const QImage grabs[3], double* ratio)
    {
        const QRect rect = item.rect;
        const int w = rect.width();
        const int h = rect.height();
        // Where a window stacked over the item's own lies, neither the item
        // nor what is behind it shows: those pixels are left out, and an item
        // mostly under such a window is not measured at all.
        std::vector<char> hidden(size_t(w) * size_t(h), 0);
        size_t hiddenCount = 0;
        for (const QRect& over : coveredOver(item.widget) & rect)
            for (int y = over.top(); y <= over.bottom(); ++y)
                for (int x = over.left(); x <= over.right(); ++x) {
                    hidden[size_t(y - rect.top()) * size_t(w) + size_t(x - rect.left())] = 1;
                    ++hiddenCount;
                }
        if (2 * hiddenCount > hidden.size())
            return false;
        auto hiddenAt = [&](int x, int y) { return hidden[size_t(y) * size_t(w) + size_t(x)] != 0; };
        std::vector<double> cover(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const QRgb* white = reinterpret_cast<const QRgb*>(grabs[0].constScanLine(rect.top() + y)) + rect.left();
            const QRgb* black = reinterpret_cast<const QRgb*>(grabs[1].constScanLine(rect.top() + y)) + rect.left();
            for (int x = 0; x < w; ++x) {
                if (hiddenAt(x, y))
                    continue;
                const double c = ((qRed(white[x]) - qRed(black[x])) + (qGreen(white[x]) - qGreen(black[x])) +
                                  (qBlue(white[x]) - qBlue(black[x]))) /
                                 (3.0 * 255.0);
                cover[size_t(y) * size_t(w) + size_t(x)] = std::clamp(c, 0.0, 1.0);
                if (!item.picture && c >= 0.5)
                    mTextCover.scanLine(rect.top() + y)[rect.left() + x] = 255;
            }
        }
        auto coverAt = [&](int x, int y) { return cover[size_t(y) * size_t(w) + size_t(x)]; };
        auto textAt = [&](int x, int y) { return mTextCover.constScanLine(rect.top() + y)[rect.left() + x] != 0; };
        // The item's own colour where it covers at least half a pixel (the
        // blend with what is behind taken out), as a luminance; -1 elsewhere.
        std::vector<double> ownLuminance(cover.size(), -1.0);
        for (int y = 0; y < h; ++y) {
            const QRgb* drawn = reinterpret_cast<const QRgb*>(shown.constScanLine(rect.top() + y)) + rect.left();
            const QRgb* behind = reinterpret_cast<const QRgb*>(grabs[2].constScanLine(rect.top() + y)) + rect.left();
            for (int x = 0; x < w; ++x) {
                const double c = coverAt(x, y);
                if (c < 0.5)
                    continue;
                // drawn = c * own + (1 - c) * behind
                auto own = [&](int d, int b) { return std::clamp((d - (1.0 - c) * b) / c, 0.0, 255.0); };
                ownLuminance[size_t(y) * size_t(w) + size_t(x)] =
                    luminance(own(qRed(drawn[x]), qRed(behind[x])), own(qGreen(drawn[x]), qGreen(behind[x])),
                              own(qBlue(drawn[x]), qBlue(behind[x])));
            }
        }
        auto pixelLuminance = [](QRgb pixel) { return luminance(qRed(pixel), qGreen(pixel), qBlue(pixel)); };
        std::vector<double> ratios;
        if (!item.picture) {
            // Every pixel of a text against what is behind that pixel.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double own = ownLuminance[size_t(y) * size_t(w) + size_t(x)];
                    if (own >= 0)
                        ratios.push_back(
                            contrastRatio(own, pixelLuminance(grabs[2].pixel(rect.left() + x, rect.top() + y))));
                }
        } else {
            // Along a picture's edge: each background pixel next to it (one
            // that neither the picture nor a text over it covers) against the
            // picture's pixels within reach, the best of them (an outline
            // drawn a little inside the edge shows the shape as well).
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (coverAt(x, y) >= 0.05 || textAt(x, y) || hiddenAt(x, y))
                        continue;
                    bool edge = false;
                    for (int dy = -1; dy <= 1 && !edge; ++dy)
                        for (int dx = -1; dx <= 1 && !edge; ++dx) {
                            const int nx = x + dx;
                            const int ny = y + dy;
                            edge = nx >= 0 && ny >= 0 && nx < w && ny < h &&
                                   ownLuminance[size_t(ny) * size_t(w) + size_t(nx)] >= 0;
                        }
                    if (!edge)
                        continue;
                    const double background = pixelLuminance(shown.pixel(rect.left() + x, rect.top() + y));
                    double best = 0;
                    for (int dy = -kReach; dy <= kReach; ++dy)
                        for (int dx = -kReach; dx <= kReach; ++dx) {
                            const int nx = x + dx;
                            const int ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                                continue;
                            const double own = ownLuminance[size_t(ny) * size_t(w) + size_t(nx)];
                            if (own < 0)
                                continue;
                            best = std::max(best, contrastRatio(own, background));
                        }
                    ratios.push_back(best);
                }
        }
        if (ratios.empty())
            return false;
        const size_t quarter = ratios.size() / 4;
        std::nth_element(ratios.begin(), ratios.begin() + long(quarter), ratios.end());
        *ratio = ratios[quarter];
        return true;
    }

    static constexpr int kBand = 2;
    static constexpr int kReach = 4;

    QWidget* mRoot;
    QList<QWidget*> mWindows;
    QPoint mOrigin;
    std::vector<ContrastItem> mItems;
    QImage mShown;
    QImage mTextCover;
};

}  // namespace screencheck

// The pictures and texts on root and the windows over it that do not stand
// out 3:1 from what is behind them; the screen as shown is saved under name.
inline std::vector<std::string> contrastProblems(QWidget* root, const QString& name)
{
    if (!root->isVisible())
        root->show();
    pumpEvents();
    const QList<QWidget*> windows = screencheck::windowsOver(root);
    screencheck::ContrastMeasure measure(root, windows);
    std::vector<std::string> problems = measure.problems();
    const QImage& picture = measure.shown();
    const QString path = screencheck::screenshotPath(name);
    if (!picture.save(path, "PNG"))
        problems.push_back(("the picture could not be written to " + path).toStdString());
    return problems;
}

#define CHECK_CONTRAST(root, name)                                                                                     \
    do {                                                                                                               \
        const std::vector<std::string> contrastProblems_ = contrastProblems((root), (name));                           \
        CHECK_MESSAGE(contrastProblems_.empty(), joinProblems(contrastProblems_));                                     \
    } while (0)
