#ifndef MIDDLEELIDEDTEXT_H
#define MIDDLEELIDEDTEXT_H

#include <QObject>

class QLineEdit;

// Shows the text of a line edit that lacks the room for it with its middle left out, both ends
// in view, while the edit has no focus; the whole text is then its tooltip. The text itself
// stays as it is: the user edits it whole.
class MiddleElidedText : public QObject
{
    Q_OBJECT
public:
    explicit MiddleElidedText(QLineEdit *edit);

    // The text as the edit shows it without the focus.
    QString shownText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int room() const;
    void updateToolTip();
    void paintElided();

    QLineEdit *edit;
};

#endif // MIDDLEELIDEDTEXT_H
