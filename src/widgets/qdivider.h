#ifndef QDIVIDER_H
#define QDIVIDER_H

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;

// A section heading of a form: a bold blue caption followed by a grey line that fills the rest
// of the row. Its height stays fixed when the form grows.
class QDivider : public QWidget
{
    Q_OBJECT
public:
    explicit QDivider(QWidget *parent = nullptr, const QString &text = QString());

    QHBoxLayout *mainHLayout;
    QFrame *line;
    QLabel *label;

public slots:
    void setText(const QString &str);
};

#endif // QDIVIDER_H
