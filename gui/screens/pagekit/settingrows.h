#pragma once
// The texts of a settings page's rows, each described once: what its label
// says, what its value shows and what its help pop-up tells. The kit sets the
// labels and values on every language change, sets the values again whenever
// the page asks (on show, after a commit, on the timer), and shows a row's
// help when the page's showHelp(int) forwards the label's id.
//
// The texts are functions of the page, so that every tr() stays in the page's
// own class and translation context.
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class KestromPushButton;
class QWidget;

namespace ToolsViewWidgets {

// A row's label text and its help (SettingPageKit::showHelp or showRangeHelp
// with the page's texts).
struct RowDescription {
    std::function<QString()> label;
    std::function<void()> help;
};

class SettingRows {
public:
    // label's text and help, from now on; its id is the help id.
    void describe(KestromPushButton* label, RowDescription description);
    // A text the page shows (a button or a label), kept by text().
    void keepValue(QWidget* target, std::function<QString()> text);

    void showLabels() const;
    void showValues() const;
    // The help of the label with id, false where no label has it.
    bool help(int id) const;

private:
    struct Label {
        QPointer<KestromPushButton> button;
        RowDescription description;
    };
    struct Value {
        QPointer<QWidget> target;
        std::function<QString()> text;
    };

    std::vector<Label> mLabels;
    std::vector<Value> mValues;
};

}  // namespace ToolsViewWidgets
