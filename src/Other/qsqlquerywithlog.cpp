/*
 * Runs SQL text against PostgreSQL and, while logOperations is set, first records each INSERT,
 * UPDATE or DELETE in the Operation_Log tables. For a statement given as text, logging() finds the
 * table, parseQuery() lists the columns with their new values, and getOldValues() reads the old
 * ones, which works only because the statement has not run yet. A header row and one line per
 * column are then written, and a failure there stops the statement. Last, rewriteUpdate() turns a
 * row-value UPDATE into plain assignments. The parsing works on normalised text and on a mask of
 * equal length that hides quoted values.
 */
#include "qsqlquerywithlog.h"

#include "QGUIExtender.h"
#include "globals.h"

#include <QDate>
#include <QHostInfo>
#include <QTime>

namespace {

// The numbers are stored in Operation_Log.Operation_Type, so changing one would change the meaning
// of rows already written.
enum OperationType {
    OperationNone = 0,
    OperationInsert = 1,
    OperationUpdate = 2,
    OperationDelete = 3
};

const QChar quotedMark(0x1);

// White space runs become one blank, and the parentheses of the row-value form get their
// blanks; quoted literals are left exactly as typed.
QString normalise(const QString &statement, bool spaceParentheses)
{
    QString result;
    // Unquoted text gathers here until a quote or the end of the statement, so that the
    // replacements below never touch a literal. A doubled quote inside a literal closes it and
    // opens it again at once, with nothing in between to flush.
    QString plain;
    const auto flushPlain = [&]() {
        QString collapsed;
        bool inSpace = false;
        for (const QChar c : qAsConst(plain)) {
            if (c.isSpace()) {
                if (!inSpace)
                    collapsed += QLatin1Char(' ');
                inSpace = true;
            } else {
                collapsed += c;
                inSpace = false;
            }
        }
        // The searches in rowValueParts need these exact blanks. "SET(a,b)=(1,2)" becomes "SET
        // (a,b)=(1,2)", then "SET (a,b) =(1,2)", then "SET (a,b) = (1,2)".
        if (spaceParentheses) {
            collapsed.replace(QLatin1String("VALUES("), QLatin1String("VALUES ("),
                              Qt::CaseInsensitive);
            collapsed.replace(QLatin1String("SET("), QLatin1String("SET ("), Qt::CaseInsensitive);
            collapsed.replace(QLatin1String(")="), QLatin1String(") ="));
            collapsed.replace(QLatin1String("=("), QLatin1String("= ("));
        }
        result += collapsed;
        plain.clear();
    };
    bool inQuote = false;
    for (const QChar c : statement) {
        if (inQuote) {
            result += c;
            if (c == QLatin1Char('\''))
                inQuote = false;
        } else if (c == QLatin1Char('\'')) {
            flushPlain();
            result += c;
            inQuote = true;
        } else {
            plain += c;
        }
    }
    flushPlain();
    if (result.startsWith(QLatin1Char(' ')))
        result.remove(0, 1);
    // Inside a literal that was never closed the last blank belongs to the value and stays.
    if (!inQuote && result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result;
}

// The statement with every character inside quotes hidden, so that a search for a keyword or a
// parenthesis never lands inside a value.
QString quoteMask(const QString &statement)
{
    // Characters are replaced one for one and the quotes stay, so a position found in the mask is
    // the same position in the statement.
    QString mask = statement;
    bool inQuote = false;
    for (QChar &c : mask) {
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
        } else if (inQuote) {
            c = quotedMark;
        }
    }
    return mask;
}

// The position of the ")" that closes the parenthesis opened just before `from`, or -1.
int closingParenthesis(const QString &mask, int from)
{
    // The opening parenthesis lies before `from` and is already counted. In "1, f(2))" searched
    // from 0, the first ")" only brings the depth from 2 back to 1, and the second, at 7, is the
    // answer.
    int depth = 1;
    for (int i = from; i < mask.size(); ++i) {
        if (mask.at(i) == QLatin1Char('('))
            ++depth;
        else if (mask.at(i) == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

// Columns and values of a row-value UPDATE and where its value list closes; false when the
// statement is not in that form.
bool rowValueParts(const QString &statement, const QString &mask, int *setPosition,
                   QStringList *columns, QStringList *values, int *lastParenthesis)
{
    const int set = mask.indexOf(QLatin1String("SET ("), 0, Qt::CaseInsensitive);
    if (set < 0 || !mask.contains(QLatin1String(") = (")))
        return false;
    // Five is the length of "SET (". In "UPDATE t SET (a,b) = (1,f(2)) WHERE x" set is 9, the
    // columns run from 14 up to 17 and the values from 22 up to 28, where the closing parenthesis
    // stands. The results are assigned only after all checks have passed.
    const int columnsStart = set + 5;
    const int columnsEnd = mask.indexOf(QLatin1String(") ="), columnsStart);
    // A failed search gives -1 + 3 = 2, hence the tests against 3.
    const int valuesStart = mask.indexOf(QLatin1String("= ("), columnsStart) + 3;
    const int valuesEnd = valuesStart < 3 ? -1 : closingParenthesis(mask, valuesStart);
    if (columnsEnd < 0 || valuesStart < 3 || valuesEnd < valuesStart)
        return false;
    *setPosition = set;
    *columns = statement.mid(columnsStart, columnsEnd - columnsStart).split(QLatin1Char(','));
    QSqlQueryWithLog::splitValues(statement.mid(valuesStart, valuesEnd - valuesStart), values);
    *lastParenthesis = valuesEnd;
    return true;
}

// Makes a value readable for the log: outer blanks go, inner runs of white space become one blank,
// and quotes are dropped, so " 'Main   street' " is logged as Main street.
QString loggedValue(const QString &value)
{
    return value.simplified().remove(QLatin1Char('\''));
}

// A text literal that is quoted even when empty.
QString textLiteral(const QString &text)
{
    // Inner quotes are doubled, so O'Neil becomes 'O''Neil'. The replacement works on a copy
    // because replace() changes the string in place.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''"))
        + QLatin1Char('\'');
}

// The result goes into the SQL without quotes, so text that isIntegerKey refuses has to become
// NULL.
QString integerOrNull(const QString &text)
{
    return isIntegerKey(text) ? text : QStringLiteral("NULL");
}

// Looks at the first six characters alone, in either case, so the keyword must open the statement;
// logging() passes text whose leading blank normalise has removed.
int operationType(const QString &statement)
{
    const QString head = statement.left(6).toUpper();
    if (head == QLatin1String("INSERT"))
        return OperationInsert;
    if (head == QLatin1String("UPDATE"))
        return OperationUpdate;
    if (head == QLatin1String("DELETE"))
        return OperationDelete;
    return OperationNone;
}

// AttNum > 0 leaves out PostgreSQL's system columns, and AttIsDropped those that were dropped but
// still have a catalogue row. %1 takes the quoted table name, %2 the exclusion or nothing.
const char tableColumnsSql[]
    = "SELECT A.AttName FROM PG_Attribute A JOIN PG_Class C ON C.OID = A.AttRelID WHERE "
      "C.RelName = %1 AND A.AttNum > 0 AND A.AttIsDropped = false%2 ORDER BY A.AttNum";

// Appends the table's columns from the catalogue, leaving out those already listed.
void appendTableColumns(QList<OperationLogLines> *lines, const QString &tableName,
                        const QStringList &excluded)
{
    // PostgreSQL folds unquoted names to lower case, so the names are lowered to match the
    // catalogue. With A and b excluded the condition gains " AND A.AttName NOT IN ('a', 'b')".
    QString exclusion;
    if (!excluded.isEmpty()) {
        QStringList literals;
        for (const QString &name : excluded)
            literals << textLiteral(name.toLower());
        exclusion
            = QStringLiteral(" AND A.AttName NOT IN (%1)").arg(literals.join(QLatin1String(", ")));
    }
    QSqlQuery catalogue(liveDatabase());
    if (catalogue.exec(QString::fromLatin1(tableColumnsSql)
                           .arg(textLiteral(tableName.toLower()), exclusion))) {
        while (catalogue.next())
            lines->append({ catalogue.value(0).toString(), QString(), QString() });
    }
    debugSqlError(catalogue);
}

} // namespace

QSqlQueryWithLog::QSqlQueryWithLog(QSqlDatabase db)
    : QSqlQuery(liveDatabase(db))
{ }

// Qt executes a non-empty query right in this constructor, so such a query passes through neither
// logging() nor rewriteUpdate().
QSqlQueryWithLog::QSqlQueryWithLog(const QString &query, QSqlDatabase db)
    : QSqlQuery(query, liveDatabase(db))
{ }

bool QSqlQueryWithLog::exec(const QString &query)
{
    // The log comes first because it reads the values the statement is about to change. It gets
    // the query as written, before the rewriting.
    if (logOperations && !logging(query))
        return false;
    return QSqlQuery::exec(rewriteUpdate(query));
}

// Runs the statement prepared earlier as it is; there is no text here to log or rewrite.
bool QSqlQueryWithLog::exec()
{
    return QSqlQuery::exec();
}

bool QSqlQueryWithLog::changedNoRow() const
{
    // A failed statement is not active, and Qt gives -1 when the count of rows cannot be told;
    // both answer false.
    return isActive() && numRowsAffected() == 0;
}

// Pairs each column with its value: "UPDATE t SET (a,b) = (1,f(2)) WHERE x" becomes "UPDATE t SET
// a = 1, b = f(2)  WHERE x". A statement in another form is returned exactly as it came, not in
// its normalised copy.
QString QSqlQueryWithLog::rewriteUpdate(const QString &query)
{
    if (operationType(query) != OperationUpdate)
        return query;
    const QString copy = normalise(query, true);
    int set = 0;
    int lastParenthesis = 0;
    QStringList columns;
    QStringList values;
    // Lists of unequal length are left to the database to refuse.
    if (!rowValueParts(copy, quoteMask(copy), &set, &columns, &values, &lastParenthesis)
        || values.size() != columns.size())
        return query;
    // The four characters after set are "SET ", kept without the parenthesis. Each pair below ends
    // in a comma and a blank, and chop(2) takes off the last of them.
    QString result = copy.left(set + 4);
    for (int i = 0; i < columns.size(); ++i)
        result += QStringLiteral("%1 = %2, ").arg(columns.at(i), values.at(i));
    result.chop(2);
    return result + QLatin1Char(' ') + copy.mid(lastParenthesis + 1);
}

// Splits at commas outside quotes and parentheses, so "1, 'a,b', f(2, 3)" gives three items, with
// the blanks after the commas kept. An empty text gives one empty item. The list is cleared first.
void QSqlQueryWithLog::splitValues(const QString &values, QStringList *list)
{
    if (!list)
        return;
    list->clear();
    QString value;
    bool inQuote = false;
    int depth = 0;
    for (const QChar c : values) {
        if (c == QLatin1Char(',') && !inQuote && depth == 0) {
            list->append(value);
            value.clear();
            continue;
        }
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        else if (!inQuote && c == QLatin1Char('('))
            ++depth;
        else if (!inQuote && c == QLatin1Char(')') && depth > 0)
            --depth;
        value += c;
    }
    list->append(value);
}

// Returns true when there is nothing to log, so that exec() goes on: an empty query, another kind
// of statement, or a database without the operation_log table.
bool QSqlQueryWithLog::logging(const QString &query)
{
    if (query.isEmpty())
        return true;
    const QString statement = normalise(query, false);
    QSqlQuery log(liveDatabase());
    bool result = true;
    const int type = operationType(statement);
    // The catalogue is asked first because inside a transaction PostgreSQL refuses further
    // statements after an error, such as naming a table that does not exist.
    if (log.exec(QStringLiteral(
            "SELECT * FROM PG_Class WHERE RelKind = 'r' AND RelName = 'operation_log'"))
        && log.next() && type != OperationNone) {
        const QStringList words = statement.split(QLatin1Char(' '));
        QString tableWord;
        QString tableText;
        if (words.size() >= 3) {
            // The table is the second word of "UPDATE t SET" and the third of "INSERT INTO t" and
            // "DELETE FROM t".
            const int tableIndex = type == OperationUpdate ? 1 : 2;
            tableWord = words.at(tableIndex);
            tableText = tableWord;
            const QString stopWord = type == OperationUpdate ? QStringLiteral("SET")
                : type == OperationDelete                    ? QStringLiteral("WHERE")
                                                             : QString();
            // Takes in what stands between the table and the stop word, such as an alias: "DELETE
            // FROM s.t x WHERE x.a = 1" gives "s.t x", which getOldValues can put after FROM with
            // the condition still valid.
            for (int i = tableIndex + 1; !stopWord.isEmpty() && i < words.size(); ++i) {
                if (words.at(i) == stopWord)
                    break;
                tableText += QLatin1Char(' ') + words.at(i);
            }
        }
        // The schema is cut off, since the catalogue search and the log use the bare name: "s.t"
        // becomes "t".
        const QStringList nameParts = tableWord.split(QLatin1Char('.'));
        const QString tableName = nameParts.size() == 2 ? nameParts.at(1) : tableWord;

        QList<OperationLogLines> lines = parseQuery(statement, type, tableName);
        if (type == OperationUpdate || type == OperationDelete)
            getOldValues(&lines, statement, tableText);

        // The period held in the database, logged beside the program's currentYear and
        // currentMonth. Both stay empty when the table is absent or has no row.
        QString realYear;
        QString realMonth;
        if (log.exec(
                QStringLiteral("SELECT * FROM PG_Class WHERE RelKind = 'r' AND RelName = 'period'"))
            && log.next()
            && log.exec(QStringLiteral("SELECT Current_Year, Current_Month FROM Period"))
            && log.next()) {
            realYear = log.value(0).toString();
            realMonth = log.value(1).toString();
        }

        // PostgreSQL takes SAVEPOINT and LOCK TABLE only inside a transaction block. The savepoint
        // precedes the lock, so rolling back to it also releases the lock.
        log.exec(QStringLiteral("SAVEPOINT Log"));
        log.exec(QStringLiteral("LOCK TABLE Operation_Log IN ACCESS EXCLUSIVE MODE"));
        // Read under the lock, so that no other session can add a row between reading the highest
        // code and inserting the new one.
        const QString logCode = nextKey(QStringLiteral("SELECT MAX(Log_Code) FROM Operation_Log"));
        const QStringList header {
            integerOrNull(logCode),
            QString::number(type),
            textLiteral(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))),
            textLiteral(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))),
            sqlQuoted(QHostInfo::localHostName()),
            sqlQuoted(mainDatabase.userName()),
            textLiteral(tableName),
            integerOrNull(currentYear),
            integerOrNull(currentMonth),
            sqlQuoted(realYear),
            sqlQuoted(realMonth),
        };
        // The values are joined by position, so header must keep the order of the columns named
        // here.
        if (!log.exec(QStringLiteral("INSERT INTO Operation_Log (Log_Code, Operation_Type, "
                                     "Operation_Date, Operation_Time, Host_Name, User_Name, "
                                     "Table_Name, Current_Year, Current_Month, Real_Current_Year, "
                                     "Real_Current_Month) VALUES (")
                      + header.join(QLatin1String(", ")) + QLatin1Char(')'))) {
            // On a query of its own, so that the header's error is the one reported below.
            QSqlQuery(mainDatabase).exec(QStringLiteral("ROLLBACK TO SAVEPOINT Log"));
            result = false;
        } else {
            log.exec(QStringLiteral("RELEASE SAVEPOINT Log"));
            for (const OperationLogLines &line : qAsConst(lines)) {
                // All four arguments go to one arg() call, which fills the places in a single
                // pass; with chained calls a "%3" inside a logged value would be taken for a
                // place. The first line that fails ends the loop and makes the result false.
                result = log.exec(
                    QStringLiteral("INSERT INTO Operation_Log_Lines (Log_Code, Column_Name, "
                                   "Column_Old_Value, Column_New_Value) VALUES (%1, %2, %3, %4)")
                        .arg(logCode, textLiteral(line.columnName), sqlQuoted(line.oldValue),
                             sqlQuoted(line.newValue)));
                if (!result)
                    break;
            }
        }
    }
    debugSqlError(log);
    return result;
}

// Gives one entry per column with the new value where the statement names one; the old values are
// left empty for getOldValues. A statement it cannot take apart gives an empty list, and logging()
// then writes the header alone.
QList<OperationLogLines> QSqlQueryWithLog::parseQuery(const QString &query, int operationType,
                                                      const QString &tableName)
{
    QList<OperationLogLines> lines;
    const QString statement = normalise(query, true);
    const QString mask = quoteMask(statement);
    QStringList columns;
    QStringList values;
    switch (operationType) {
    case OperationInsert: {
        // Positions come from the mask, the text from the statement. In "INSERT INTO t (a,b)
        // VALUES (1,'x)')" the parenthesis inside the literal is hidden, so the last ")" found is
        // the one closing the values.
        const int open = mask.indexOf(QLatin1Char('('));
        const int close = mask.indexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            break;
        columns = statement.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        const int valuesStart
            = mask.lastIndexOf(QLatin1String("VALUES ("), -1, Qt::CaseInsensitive);
        const int valuesEnd = mask.lastIndexOf(QLatin1Char(')'));
        // Eight is the length of "VALUES (". An empty list, or an INSERT without VALUES, leaves
        // values empty, and the columns are then logged with empty new values.
        if (valuesStart >= 0 && valuesEnd > valuesStart + 8)
            splitValues(statement.mid(valuesStart + 8, valuesEnd - valuesStart - 8), &values);
        break;
    }
    case OperationUpdate: {
        int set = 0;
        int lastParenthesis = 0;
        if (!rowValueParts(statement, mask, &set, &columns, &values, &lastParenthesis)) {
            // Plain assignments "column = value", split without regard to quotes.
            const int setStart = mask.indexOf(QLatin1String("SET "), 0, Qt::CaseInsensitive);
            if (setStart < 0)
                break;
            // Without a WHERE the assignments run to the end of the statement. From "SET a = 1, b
            // = 2 WHERE c = 3" the part "a = 1, b = 2 " is split; the blanks around names and
            // values go later.
            int whereStart = mask.indexOf(QLatin1String("WHERE"), setStart, Qt::CaseInsensitive);
            if (whereStart < 0)
                whereStart = statement.size();
            const QStringList assignments
                = statement.mid(setStart + 4, whereStart - setStart - 4).split(QLatin1Char(','));
            for (const QString &assignment : assignments) {
                const QStringList sides = assignment.split(QLatin1Char('='));
                columns << sides.at(0);
                values << sides.value(1);
            }
        }
        break;
    }
    case OperationDelete:
        // A deleted row has no new values, so all its columns are listed for their old ones.
        appendTableColumns(&lines, tableName, QStringList());
        return lines;
    default:
        return lines;
    }
    QStringList setColumns;
    for (int i = 0; i < columns.size(); ++i) {
        setColumns << columns.at(i).simplified();
        // value(i) gives an empty string past the end, so a short value list does not break the
        // loop.
        lines.append({ setColumns.last(), QString(), loggedValue(values.value(i)) });
    }
    // The columns the UPDATE leaves alone are listed too, with an empty new value; those it sets
    // are excluded so that they do not appear twice.
    if (operationType == OperationUpdate)
        appendTableColumns(&lines, tableName, setColumns);
    return lines;
}

// Reads the row as it stands before the change: for "DELETE FROM t WHERE a = 1" on columns a and b
// it runs "SELECT a, b FROM t WHERE a = 1". One row is fetched, the first found; when there is
// none the old values stay empty.
void QSqlQueryWithLog::getOldValues(QList<OperationLogLines> *lines, const QString &query,
                                    const QString &tableText)
{
    if (!lines || lines->isEmpty())
        return;
    QStringList names;
    for (const OperationLogLines &line : qAsConst(*lines))
        names << line.columnName;
    // Searching the mask keeps the word inside a quoted value from being taken for the clause.
    // Without a clause the condition is empty and the SELECT covers the whole table.
    const int where = quoteMask(query).indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
    const QString condition = where < 0 ? QString() : query.mid(where);
    QSqlQuery old(liveDatabase());
    if (old.exec(QStringLiteral("SELECT %1 FROM %2 %3")
                     .arg(names.join(QLatin1String(", ")), tableText, condition))
        && old.next()) {
        // names was built from the lines in their order, so result column i belongs to line i.
        for (int i = 0; i < lines->size(); ++i)
            (*lines)[i].oldValue = variantText(old.value(i));
    }
    debugSqlError(old);
}
