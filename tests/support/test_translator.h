#pragma once
// Translators that the screen tests install to see a page set its texts again
// on a language change. Header only.
//
//   TableTranslator words("ToolsViewWidgets::MiscUnitsConverter", {{"From:", "Von:"}});
//   TableTranslator german({{"ToolsViewWidgets::ToolsViewData/Data", "Daten"}});  // context/source
//   MarkingTranslator marks("ToolsViewWidgets::ToolsViewConfigMachine");        // "Machine" -> "«Machine»"
//   QCoreApplication::installTranslator(&words);  ...  removeTranslator(&words);
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTranslator>

#include <utility>

// The texts of a table; every other text stays as it is.
class TableTranslator : public QTranslator {
public:
    // texts: source text -> translation, of the one context.
    TableTranslator(const char* context, QMap<QByteArray, QString> texts) : mContext(context), mTexts(std::move(texts))
    { }
    // texts: "context/source text" -> translation.
    explicit TableTranslator(QMap<QByteArray, QString> texts) : mTexts(std::move(texts)) { }

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (mContext.isEmpty())
            return mTexts.value(QByteArray(context) + '/' + QByteArray(source));
        return mContext == context ? mTexts.value(QByteArray(source)) : QString();
    }
    bool isEmpty() const override { return false; }

private:
    QByteArray mContext;
    QMap<QByteArray, QString> mTexts;
};

// The text between guillemets, as MarkingTranslator shows it.
inline QString guillemets(const QString& text)
{
    return QStringLiteral("\u00ab") + text + QStringLiteral("\u00bb");
}

// Every text of one context between guillemets, so that a shown text tells
// whether the page set it again.
class MarkingTranslator : public QTranslator {
public:
    explicit MarkingTranslator(const char* context) : mContext(context) { }

    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return mContext == context ? guillemets(QString::fromUtf8(source)) : QString();
    }
    bool isEmpty() const override { return false; }

private:
    QByteArray mContext;
};
