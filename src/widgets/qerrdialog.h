#ifndef QERRDIALOG_H
#define QERRDIALOG_H

#include <QDialog>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The window that tells the user a database statement failed: a fixed notice, and the
// database's own text on request.
class QErrDialog : public QDialog
{
    Q_OBJECT
public:
    // The message says what the user can do, when it is known; else it asks him to call the
    // support. The details are the database's own text.
    QErrDialog(QWidget *parent, const QString &details, const QString &message = QString());

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void pbExpand_clicked();

private:
    QVBoxLayout *verticalLayout_2;
    QGridLayout *gridLayout;
    QLabel *lblMessage;
    QPushButton *pbExpand;
    QPlainTextEdit *detailsPane;
    QString details;
};

#endif // QERRDIALOG_H
