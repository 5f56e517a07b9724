/*
 * Collects the login entries in a modal form and hands them back through a ConnectionSettings.
 * getLogin() runs the whole course: the constructor builds the widgets, setup() fills them from
 * comma-separated lists, exec() waits, and readResult() copies the entries before the dialog is
 * destroyed. The Ok button leads to operateFields(), which ends the dialog only once checkFields()
 * has passed. The result code tells readResult() how the dialog was closed.
 */
#include "qlogindialog.h"

#include "QGUIExtenderGui.h"
#include "qsellineedit.h"
#include "startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QLatin1String baseDescriptionSeparator(" - ");

QLabel *headingLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    setFontWeight(label, QFont::Bold);
    return label;
}

} // namespace

QLoginDialog::QLoginDialog(QWidget *parent, int flags)
    : QDialog(parent, Qt::WindowFlags())
    , flags(flags)
{
    buildForm();
    // Comes after buildForm(), when the fields to be filtered exist; their events then reach the
    // dialog's eventFilter().
    installFilterOnChildren(this, this);
}

void QLoginDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QLoginDialog"));
    resize(300, 180);
    setContextMenuPolicy(Qt::NoContextMenu);

    auto *outerLayout = new QVBoxLayout(this);
    outerLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    outerLayout->setSpacing(3);
    outerLayout->setContentsMargins(2, 2, 2, 2);

    auto *fieldsLayout = new QVBoxLayout();
    fieldsLayout->setObjectName(QStringLiteral("verticalLayout"));
    fieldsLayout->setSizeConstraint(QLayout::SetMaximumSize);
    fieldsLayout->setSpacing(3);
    fieldsLayout->setContentsMargins(1, 1, 1, 1);

    lblBase = headingLabel(QStringLiteral("lblBase"), tr("База"), this);
    fieldsLayout->addWidget(lblBase);
    lblDescription = headingLabel(QString(), QString(), this);
    fieldsLayout->addWidget(lblDescription);
    cmbBase = new QComboBox(this);
    cmbBase->setObjectName(QStringLiteral("cmbBase"));
    cmbBase->setEditable(false);
    fieldsLayout->addWidget(cmbBase);

    lblUser = headingLabel(QStringLiteral("lblUser"), tr("Пользователь"), this);
    fieldsLayout->addWidget(lblUser);
    cmbUser = new QComboBox(this);
    cmbUser->setObjectName(QStringLiteral("cmbUser"));
    cmbUser->setEditable(true);
    fieldsLayout->addWidget(cmbUser);

    lblPass = headingLabel(QStringLiteral("lblPass"), tr("Пароль"), this);
    fieldsLayout->addWidget(lblPass);
    edPass = new QSelLineEdit(this, 0);
    edPass->setObjectName(QStringLiteral("edPass"));
    edPass->setEchoMode(QLineEdit::Password);
    fieldsLayout->addWidget(edPass);

    lblBase->setBuddy(cmbBase);
    lblUser->setBuddy(cmbUser);
    lblPass->setBuddy(edPass);
    outerLayout->addLayout(fieldsLayout);

    auto *buttonLayout = new QHBoxLayout();
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout"));
    if (flags & OfferSavePassword) {
        chkSavePassword = new QCheckBox(tr("Сохранить пароль"), this);
        buttonLayout->addWidget(chkSavePassword);
    }
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pbOk = new QPushButton(tr("Ok"), this);
    pbOk->setObjectName(QStringLiteral("pbOk"));
    pbOk->setAutoDefault(false);
    setFontWeight(pbOk, QFont::Bold);
    buttonLayout->addWidget(pbOk);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outerLayout->addLayout(buttonLayout);

    // The base widgets are hidden, not left out, so setup() and readResult() can use them without
    // asking for the flag.
    if (flags & NoBaseChoice) {
        lblBase->hide();
        lblDescription->hide();
        cmbBase->hide();
        resize(300, 120);
    }

    // Connected before setup() adds the bases: the first item added becomes current, and the
    // signal fills in its description.
    connect(cmbBase, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QLoginDialog::cmbBase_selected);
    connect(pbOk, &QPushButton::clicked, this, &QLoginDialog::operateFields);
}

int QLoginDialog::getLogin(QWidget *parent, const QString &bases, const QString &users,
                           const QString &password, const QString &comment,
                           ConnectionSettings *settings, const QString &title, int flags)
{
    QLoginDialog dialog(parent, flags);
    dialog.setup(bases, users, password, comment, title);
    const int result = dialog.exec();
    dialog.readResult(result, settings);
    // The caller learns of the held modifiers from settings; the return value is 1 for both ways
    // of confirming.
    return result == 2 ? 1 : result;
}

void QLoginDialog::setup(const QString &bases, const QString &users, const QString &password,
                         const QString &comment, const QString &title)
{
    setWindowTitle(title.isEmpty() ? tr("Подключение к базе") : title);
    const QChar separator = QLatin1Char(',');
    // The descriptions must be in place before the first addItem(), whose signal reads them. Empty
    // entries are dropped and the rest pair up by position: bases "a,b" with comment "x" show "a -
    // x" and "b".
    comments = comment.split(separator, Qt::SkipEmptyParts);
    this->bases = bases.split(separator, Qt::SkipEmptyParts);
    this->users = users.split(separator, Qt::SkipEmptyParts);

    for (int i = 0; i < this->bases.size(); ++i) {
        QString item = this->bases.at(i);
        if (i < comments.size())
            item += baseDescriptionSeparator + comments.at(i);
        cmbBase->addItem(item);
    }
    cmbUser->addItems(this->users);
    if (!this->users.isEmpty())
        cmbUser->setEditText(this->users.first());
    edPass->setText(password);

    // The focus goes to the first thing still to be done: the user, then the password, and Ok once
    // both are filled.
    if (cmbUser->currentText().isEmpty())
        cmbUser->setFocus();
    else if (edPass->text().isEmpty())
        edPass->setFocus();
    else
        pbOk->setFocus();
}

void QLoginDialog::cmbBase_selected(int index)
{
    // An index of -1, or a base beyond the last description, empties the label.
    lblDescription->setText(index != -1 && index < comments.size() ? comments.at(index)
                                                                   : QString());
}

void QLoginDialog::operateFields()
{
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    if (!checkFields())
        return;
    // Exactly these three keys must be held for result 2; with Ctrl+Shift alone the dialog is
    // accepted as usual and gives 1.
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        done(2);
    else
        accept();
}

// Stops at the first missing entry in form order, reports it and puts the focus there. An empty
// password is refused too.
bool QLoginDialog::checkFields()
{
    const auto refuse = [this](const QString &message, QWidget *field) {
        QMessageBox::critical(this, tr("Ошибка"), message);
        field->setFocus();
        return false;
    };
    // With the base row hidden the user has nothing to choose, so an empty combo must not block
    // Ok.
    if (!(flags & NoBaseChoice) && cmbBase->currentIndex() == -1)
        return refuse(tr("Введите имя базы"), cmbBase);
    if (cmbUser->currentText().isEmpty())
        return refuse(tr("Введите имя пользователя"), cmbUser);
    if (edPass->text().isEmpty())
        return refuse(tr("Введите пароль"), edPass);
    return true;
}

void QLoginDialog::readResult(int result, ConnectionSettings *settings)
{
    if (!settings)
        return;
    if (result == 1 || result == 2) {
        const QString base = cmbBase->currentText();
        // Cuts off the description that setup() appended: "main - Test" has the separator at
        // position 4 and gives "main". A base name must therefore not hold " - " itself.
        const int cut = base.indexOf(baseDescriptionSeparator);
        settings->databaseName = cut < 0 ? base : base.left(cut);
        settings->userName = cmbUser->currentText();
        settings->password = edPass->text();
        settings->confirmedWithModifiers = result == 2;
        // Without OfferSavePassword the box does not exist and the answer is false.
        settings->savePassword = chkSavePassword && chkSavePassword->isChecked();
        return;
    }
    *settings = ConnectionSettings();
}

bool QLoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only what keyAction carried out itself is swallowed: the dialog has no form to clear,
    // so Esc goes on to the dialog and cancels it.
    if (keyAction(watched, event) == KeyHandled)
        return true;
    return QDialog::eventFilter(watched, event);
}
