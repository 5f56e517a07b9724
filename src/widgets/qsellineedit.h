#ifndef QSELLINEEDIT_H
#define QSELLINEEDIT_H

#include <QLineEdit>

// How a selecting line edit tidies a changed text when the focus leaves it.
enum SelEditFlags {
    CapitalizeFirst = 0x01, // the first character in upper case
    SimplifySpaces = 0x02 // white space trimmed, inner runs made one blank
};

// The one-line text field of every form: a click or a programmatic focus selects the whole
// text, and leaving the field signals textEditingFinished() only when the text changed.
class QSelLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    QSelLineEdit(QWidget *parent, int flags);

    // The text at the last focus-in, or the text last given to setText(); null after clear().
    QString startText;
    int flags; // SelEditFlags

    void setFlags(int flags);
    // Records the text as unedited, so that a loaded value does not count as a change.
    void setText(const QString &text);
    using QWidget::setFocus;
    // The message that refuses the text as it stands; empty when the text is taken. Leaving
    // the field asks it, and so does a panel before it saves.
    virtual QString inputError() const;
    // The message that refuses the field when its panel saves: inputError(), and what only a
    // save refuses.
    virtual QString saveError() const;

public slots:
    void setFocus();
    void clear();

signals:
    void textEditingFinished();

protected:
    // Whether leaving the field checks its text: only when the focus moves on within the
    // window, not when another window or a popup takes it or the window is closing, where a
    // message box would outlive the form it speaks of.
    bool checksOnLeaving(const QFocusEvent *event) const;
    // Refuses the text on leaving: the message, then the focus back with the text selected.
    void refuseOnLeaving(QFocusEvent *event, const QString &message);
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

#endif // QSELLINEEDIT_H
