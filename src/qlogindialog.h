#ifndef QLOGINDIALOG_H
#define QLOGINDIALOG_H

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSelLineEdit;
struct ConnectionSettings;

// Asks for the database, the user and the password of a server connection.
class QLoginDialog : public QDialog
{
    Q_OBJECT
public:
    enum LoginFlags {
        NoBaseChoice = 0x1, // the connection's database is given: hide its row
        OfferSavePassword = 0x2 // show the box "Сохранить пароль"
    };

    QLoginDialog(QWidget *parent, int flags);

    // Runs the dialog modally and fills settings; 1 when confirmed, 0 when cancelled.
    static int getLogin(QWidget *parent, const QString &bases, const QString &users,
                        const QString &password, const QString &comment,
                        ConnectionSettings *settings, const QString &title, int flags);

    // bases, users and comment are lists separated by ","; comment holds one description
    // per base.
    void setup(const QString &bases, const QString &users, const QString &password,
               const QString &comment, const QString &title);
    bool checkFields();
    // Result 1 or 2 copies the entries into settings (2: confirmed with Ctrl+Shift+Alt held);
    // any other result clears them.
    void readResult(int result, ConnectionSettings *settings);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *lblBase = nullptr;
    QLabel *lblDescription = nullptr;
    QComboBox *cmbBase = nullptr;
    QLabel *lblUser = nullptr;
    QComboBox *cmbUser = nullptr;
    QLabel *lblPass = nullptr;
    QSelLineEdit *edPass = nullptr;
    QCheckBox *chkSavePassword = nullptr; // only with OfferSavePassword
    QPushButton *pbOk = nullptr;

    QStringList comments;
    QStringList bases;
    QStringList users;
    int flags;

public slots:
    void operateFields();
    void cmbBase_selected(int index);

private:
    void buildForm();
};

#endif // QLOGINDIALOG_H
