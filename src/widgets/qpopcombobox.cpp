#include "qpopcombobox.h"

#include "qpopstandarditemmodel.h"

#include <QCompleter>
#include <QLineEdit>

QPopComboBox::QPopComboBox(QWidget *parent, bool clearInvalidateText)
    : QAbstractPopComboBox(parent, clearInvalidateText)
{
    ownModel = new QPopStandardItemModel(nullptr);
    setPopModel(ownModel);
}

QPopStandardItemModel *QPopComboBox::popModel() const
{
    return static_cast<QPopStandardItemModel *>(ownModel);
}

void QPopComboBox::populate(const QString &query)
{
    this->query = query;
    forgetCompletionPrefix();
    if (popModel())
        popModel()->populate(query, false);
    setCurrentIndex(-1);
}

void QPopComboBox::populate()
{
    populate(query);
}

void QPopComboBox::populate(const QStringList &list, int cols)
{
    forgetCompletionPrefix();
    if (popModel())
        popModel()->populate(list, cols, false);
    setCurrentIndex(-1);
}

void QPopComboBox::forgetCompletionPrefix()
{
    // The text chosen or typed before would otherwise filter the new list once more.
    if (QCompleter *completer = this->completer())
        completer->setCompletionPrefix(QString());
}

void QPopComboBox::setContextSearch(bool on, const QString &contextQuery)
{
    if (on) {
        this->contextQuery = contextQuery;
        connect(lineEdit(), &QLineEdit::textEdited, this, &QPopComboBox::populateContext,
                Qt::UniqueConnection);
        // The completer would complete from a list that changes under it. The line edit
        // deletes a completer it owns when it is taken away, so the field takes it over.
        if (lineEdit()->completer()) {
            savedCompleter = lineEdit()->completer();
            savedCompleter->setParent(this);
            lineEdit()->setCompleter(nullptr);
        }
        return;
    }
    disconnect(lineEdit(), &QLineEdit::textEdited, this, &QPopComboBox::populateContext);
    if (savedCompleter) {
        lineEdit()->setCompleter(savedCompleter);
        savedCompleter->setWidget(this);
        savedCompleter = nullptr;
    }
    populate(query);
}

void QPopComboBox::populateContext(const QString &text)
{
    if (text.isEmpty()) {
        populate(query);
        return;
    }
    if (popModel()) {
        if (contextQuery.isEmpty()) {
            popModel()->clear();
        } else {
            // The pattern quotes the text itself; its quotes are doubled so it stays a literal.
            QString literal = text.toLower();
            literal.replace(QLatin1Char('\''), QLatin1String("''"));
            popModel()->populate(contextQuery.arg(literal), true);
        }
    }
    setCurrentIndex(-1);
    lineEdit()->setText(text);
}

void QPopComboBox::setDatabase(const QSqlDatabase &db)
{
    if (popModel())
        popModel()->database = db;
}

void QPopComboBox::setDistinctionColumn(int column)
{
    popModel()->distinctionColumn = column;
}
