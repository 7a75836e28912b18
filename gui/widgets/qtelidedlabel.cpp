#include "qtelidedlabel.h"

#include <QFontMetrics>

QtElidedLabel::QtElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mMode(mode)
{ }

void QtElidedLabel::setElidedText(const QString& text)
{
    mWholeText = text;
    // Hidden, it holds the whole text: it is cut to the width the label has
    // when it is shown, and measuring a hidden label's text would only load
    // its font.
    if (!isVisible()) {
        mShownText = text;
        setText(text);
        return;
    }
    mShownText = QFontMetrics(font()).elidedText(text, mMode, contentsRect().width());
    setText(mShownText);
}

QString QtElidedLabel::wholeText() const
{
    return text() == mShownText ? mWholeText : text();
}

QSize QtElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const int ellipsis = QFontMetrics(font()).horizontalAdvance(QChar(0x2026));
    return QSize(ellipsis + margins.left() + margins.right() + 2 * qMax(margin(), 0),
                 QLabel::minimumSizeHint().height());
}

void QtElidedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    setElidedText(wholeText());
}

void QtElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (isVisible())
        setElidedText(wholeText());
}
