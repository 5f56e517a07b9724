// The shares of the premises and the write-back of a saved ownership to the housing register.

#include "paneltenants.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "areas.h"
#include "decimaltext.h"
#include "globals.h"
#include "ownersql.h"
#include "qdoubleedit.h"
#include "qpopcombobox.h"
#include "qpopstandarditemmodel.h"
#include "qsellineedit.h"
#include "qsqlquerywithlog.h"
#include "sharetext.h"
#include "transactions.h"

#include <QCheckBox>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace OwnerSql;

namespace {

// The value of persons.ownership_code that marks an owner here: registerOwner writes it, the owner
// counts and otherOwners filter by it, and dropOwnerMark replaces it with NULL.
const char ownerCode[] = "1310";

// The living registered owners of the account; none when the read failed, after its report.
std::optional<QString> livingOwnersCount(const QString &accountCode)
{
    // The count stays text for decimalCompare. "0" is an answer of its own, different from the
    // empty optional of a failed read.
    QString count;
    if (!readText(QStringLiteral("SELECT count(person_code) FROM %1persons WHERE account_code = "
                                 "%2 AND ownership_code = %3 AND death_date IS NULL ")
                      .arg(schemaPrefix, quotedKey(accountCode), QLatin1String(ownerCode)),
                  &count))
        return std::nullopt;
    return count;
}

// What the choice of the next premises needs of one account.
struct AccountShares
{
    ShareText premisesSum; // the shares of the current owners of the account's premises
    QString livingOwners; // the living registered owners of the account
};

// Every account of the house at once, in two statements: one statement per premises made every
// save and every Esc cost a walk over the house. None when either statement fails, after its
// report.
std::optional<QHash<QString, AccountShares>> houseAccountShares(const QString &houseCode)
{
    QHash<QString, AccountShares> accounts;
    // The code goes into both statements unquoted, so only an integer key gets that far. Any other
    // code gives an empty hash and not a failure, and GetNextAccount then reads each account on
    // its own.
    if (!isIntegerKey(houseCode))
        return accounts;
    QSqlQuery shares(liveDatabase());
    if (!shares.exec(QStringLiteral("SELECT %3, T.share_numerator || '/'||T.share_denominator "
                                    "FROM %1vt_owners T JOIN %1accounts A ON A.account_code = "
                                    "T.account_code JOIN %1houses H ON H.house_code = "
                                    "A.house_code WHERE T.archive = 0 AND A.house_code = %2")
                         .arg(schemaPrefix, houseCode, premisesText(QStringLiteral("A"))))) {
        errorMessage(nullptr, shares);
        return std::nullopt;
    }
    // Summed by the premises' text and not by account, so that accounts sharing a flat share one
    // sum: owners of 1/2 under one account and 1/2 under another make both accounts' premises
    // whole.
    QHash<QString, ShareText> sums;
    while (shares.next()) {
        ShareText &sum = sums[shares.value(0).toString()];
        // A premises met for the first time has an empty entry in the hash. It starts from 0/1, so
        // that addShares gets a fraction on both sides.
        sum = addShares(sum.isEmpty() ? QStringLiteral("0/1") : sum, shares.value(1).toString());
    }
    QSqlQuery list(liveDatabase());
    if (!list.exec(QStringLiteral("SELECT A.account_code, %3, (SELECT count(P.person_code) FROM "
                                  "%1persons P WHERE P.account_code = A.account_code AND "
                                  "P.ownership_code = %4 AND P.death_date IS NULL) FROM "
                                  "%1accounts A WHERE A.house_code = %2")
                       .arg(schemaPrefix, houseCode, premisesText(QStringLiteral("A")),
                            QLatin1String(ownerCode)))) {
        errorMessage(nullptr, list);
        return std::nullopt;
    }
    // An account whose premises has no current owner row gets 0/1 and is not left out, so it
    // counts as below the whole. The owners' count, unlike the sum, belongs to the one account.
    while (list.next())
        accounts.insert(variantText(list.value(0)),
                        { sums.value(list.value(1).toString(), QStringLiteral("0/1")),
                          variantText(list.value(2)) });
    return accounts;
}

// A person's premises as the premises list shows them: "кв. 7, комн. 2".
QString premisesWords(const QString &flat, const QString &room)
{
    // Either part may be missing: a flat alone gives "кв. 7", and neither gives an empty text, for
    // which validate shows the house instead.
    QStringList words;
    if (!flat.isEmpty())
        words << QObject::tr("кв. ") + flat;
    if (!room.isEmpty())
        words << QObject::tr("комн. ") + room;
    return words.join(QStringLiteral(", "));
}

} // namespace

std::optional<QString> PanelTenants::GetSumShareOwnership(const QString &AccountCode,
                                                          const QString &StartSum)
{
    // The empty owner key is no integer key, so premisesShares leaves no row out.
    return premisesShares(AccountCode, StartSum, QString());
}

// Adds the stored shares to StartSum one by one, which lets a caller count a share not stored yet.
// With 1/2 typed and 1/3 and 1/4 stored for others, okToSave gets a sum worth 13/12.
std::optional<QString> PanelTenants::premisesShares(const QString &AccountCode,
                                                    const QString &StartSum,
                                                    const QString &exceptOwner)
{
    ShareText sum = StartSum;
    // Without a usable account the start comes back unchanged. This is an answer, not a failure,
    // so callers judge the start alone.
    if (!isIntegerKey(AccountCode))
        return sum;
    // Leaving out the edited row keeps its stored share from being counted beside the typed one. A
    // key that is no integer, such as an empty one, excludes nothing.
    const QString exception = isIntegerKey(exceptOwner)
        ? QStringLiteral(" AND T.owner_key <> %1").arg(exceptOwner)
        : QString();
    QSqlQuery shares(liveDatabase());
    // The account only identifies the premises: the inner SELECT turns it into the premises' text,
    // and the rows of every account with the same text are taken. Archived rows are past
    // ownerships and stay out of the sum.
    if (!shares.exec(QStringLiteral("SELECT T.share_numerator || '/'||T.share_denominator FROM "
                                    "%1vt_owners T JOIN %1accounts A ON A.account_code = "
                                    "T.account_code JOIN %1houses H ON H.house_code = "
                                    "A.house_code WHERE T.archive = 0 AND %3 = (SELECT %4 FROM "
                                    "%1accounts B WHERE B.account_code = %2)%5")
                         .arg(schemaPrefix, AccountCode, premisesText(QStringLiteral("A")),
                              premisesText(QStringLiteral("B")), exception))) {
        errorMessage(shares, 0);
        return std::nullopt;
    }
    while (shares.next())
        sum = addShares(sum, shares.value(0).toString());
    return sum;
}

QString PanelTenants::shareRule()
{
    // shareNumberKept and shareAboveWhole enforce these limits, so the text and the two checks
    // must change together. The extract reader puts this text at the end of a sentence with its
    // first letter lowered, hence no closing point.
    return tr("Числитель и знаменатель доли - целые числа от 1 до 999999, числитель не больше "
              "знаменателя");
}

bool PanelTenants::shareAboveWhole(const QString &numerator, const QString &denominator)
{
    // Equality is not above the whole: 3/3 gives false and 4/3 gives true.
    return decimalCompare(numerator, QStringLiteral(">"), denominator);
}

bool PanelTenants::shareNumberKept(const QString &text)
{
    // Anchored, so the entire text must match: "1" and "999999" pass, while an empty text, "0",
    // "007", " 1" and "1000000" fail.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[1-9][0-9]{0,5}")));
    return number.match(text).hasMatch();
}

bool PanelTenants::shareKept(const QString &numerator, const QString &denominator)
{
    // Both numbers are checked before they are compared, so the comparison gets plain whole
    // numbers only. The share need not be in lowest terms: 2/4 is kept, 5/4 is refused.
    return shareNumberKept(numerator) && shareNumberKept(denominator)
        && !shareAboveWhole(numerator, denominator);
}

bool PanelTenants::okToSave()
{
    const QString numerator = edShareNumerator->text();
    const QString denominator = edShareDenominator->text();
    if (!shareKept(numerator, denominator)) {
        QMessageBox::critical(this, tr("Ошибка ввода"), shareRule());
        edShareNumerator->setFocus();
        return false;
    }
    // Comes before the sum, so that the user is not asked to confirm a sum for a save that a held
    // meeting refuses anyway.
    if (!heldMeetingAllows(RefusalShown::Now))
        return false;
    // premisesShares counts current ownerships only, so an archived row adds nothing to the sum
    // and needs no check of it.
    if (cbArchive->isChecked())
        return true;
    // The row being edited counts with its share as typed, not as stored. A failed read (the
    // database held by another program) ends the save after its one wait.
    const std::optional<ShareText> sum
        = premisesShares(cmbAccountCode->currentCode(), numerator + QLatin1Char('/') + denominator,
                         cmbList->currentCode());
    if (!sum)
        return false;
    // Exactly 1 passes without a question. If a row stored as 1/2 is retyped as 2/3 beside another
    // owner's 1/2, the sum is 2/3 + 1/2 = 7/6 and the question appears.
    if (!compareShares(*sum, QStringLiteral(">"), QStringLiteral("1")))
        return true;
    // No is the default button, so a hasty Enter does not store shares above the whole.
    return QMessageBox::warning(this, tr("Проверка суммы долей (>1)"),
                                tr("Сумма долей равна %1, больше единицы").arg(*sum)
                                    + QLatin1Char('\n') + tr("Сохранить?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// Only reports: nothing is stored or refused here, whatever the sum. Every way out leaves the
// focus on pbOk.
void PanelTenants::CheckSumShareOwnership()
{
    const QString premises = cmbAccountCode->currentCode();
    if (premises.isEmpty()) {
        QMessageBox::critical(this, tr("Ошибка проверки суммы долей"),
                              tr("Для проверки суммы выберите помещение"));
        pbOk->setFocus();
        return;
    }
    // A row being edited is already among the stored shares.
    const ShareText start = cmbList->currentIndex() >= 0
        ? QStringLiteral("0/1")
        : edShareNumerator->text() + QLatin1Char('/') + edShareDenominator->text();
    // A new row adds its typed share: 1/3 typed beside 2/3 stored is the whole. An existing row
    // counts as stored, so an edit not saved yet does not show in this sum, unlike in okToSave.
    const std::optional<ShareText> sum = GetSumShareOwnership(premises, start);
    // A sum that was not read is judged by nobody: its report said the failure.
    if (!sum) {
        pbOk->setFocus();
        return;
    }
    if (compareShares(*sum, QStringLiteral("="), QStringLiteral("1")))
        QMessageBox::information(this, tr("Проверка суммы долей (=1)"),
                                 tr("Сумма долей равна единице"));
    else if (compareShares(*sum, QStringLiteral("<"), QStringLiteral("1")))
        QMessageBox::critical(this, tr("Проверка суммы долей (<1)"),
                              tr("Сумма долей равна %1, меньше единицы").arg(*sum));
    else
        QMessageBox::critical(this, tr("Проверка суммы долей (>1)"),
                              tr("Сумма долей равна %1, больше единицы").arg(*sum));
    pbOk->setFocus();
}

std::optional<QString> PanelTenants::GetNextAccount()
{
    const int last = cmbAccountCode->count() - 1;
    // An empty list gives an empty code, which means there is no premises to go to. The empty
    // optional is kept for a failed read.
    if (last < 0)
        return QString();
    const std::optional<QHash<QString, AccountShares>> house
        = houseAccountShares(cmbHouseCode->currentCode());
    if (!house)
        return std::nullopt;
    // Starts before the first item because the loop steps first. The search runs from the top of
    // the list, not from the premises now chosen. If the first of three is whole, the second has
    // no living owner and the third holds 1/2, the passes are 0, 1 and 2.
    int index = -1;
    QString code;
    QString owners;
    do {
        if (index < last)
            ++index;
        code = cmbAccountCode->model()->index(index, PopCodeColumn).data().toString();
        // An account the house's reading does not hold is read on its own.
        const auto known = house->constFind(code);
        const bool read = known != house->cend();
        const std::optional<ShareText> sum
            = read ? known->premisesSum : GetSumShareOwnership(code, QStringLiteral("0/1"));
        if (!sum)
            return std::nullopt;
        // Whole premises are given "0" owners without reading the count, so that one loop
        // condition skips both them and premises with no living owner.
        if (!compareShares(*sum, QStringLiteral("<"), QStringLiteral("1"))) {
            owners = QStringLiteral("0");
        } else {
            const std::optional<QString> living
                = read ? known->livingOwners : livingOwnersCount(code);
            if (!living)
                return std::nullopt;
            owners = *living;
        }
    } while (decimalCompare(owners, QStringLiteral("="), QStringLiteral("0")) && index < last);
    // Also reached when the last premises was skipped by the same test: the caller cannot tell
    // from the code whether it still lacks owners.
    return code;
}

bool PanelTenants::postSave()
{
    const QString person = cmbPersonCode->currentCode();
    // Acts on the answer validate stored before the transaction, so nothing is asked here. The
    // first step that fails ends the rest.
    if (ownerMarkWanted && !registerOwner(person))
        return false;
    // Must follow registerOwner: a person marked above for an ownership that is archived loses the
    // mark again. In the other order the mark would stay.
    if (cbArchive->isChecked() && !dropOwnerMark(person))
        return false;
    return writeBackArea();
}

// Makes the person an owner; the other owners of the account lose the mark when the user asked
// for it.
bool PanelTenants::registerOwner(const QString &personCode)
{
    QSqlQueryWithLog update(mainDatabase);
    const bool registered
        = update.exec(QStringLiteral("UPDATE %1persons SET ownership_code = %3, relationship = "
                                     "'собственник', by_registration = 2 WHERE person_code = %2")
                          .arg(schemaPrefix, key(personCode), QLatin1String(ownerCode)));
    errorMessage(update, 0);
    if (!registered)
        return false;
    // Set by askOwnerMark only for a share typed as 1/1 and only after the user agreed. Otherwise
    // the other owners keep their mark.
    if (!otherOwnersMarkDropped)
        return true;
    QSqlQuery others(liveDatabase());
    others.exec(QStringLiteral("SELECT person_code ") + otherOwners(personCode));
    errorMessage(others, 0);
    bool done = true;
    // dropOwnerMark stands before "&& done", so the remaining owners are still tried after one
    // fails, while a single failure makes the result false.
    while (others.next())
        done = dropOwnerMark(variantText(others.value(0))) && done;
    return done;
}

bool PanelTenants::dropOwnerMark(const QString &personCode)
{
    QSqlQueryWithLog update(mainDatabase);
    // Clears the code and the relationship together, because validate takes either one as the sign
    // of an owner. An update that matches no person still counts as done.
    const bool done = update.exec(QStringLiteral("UPDATE %1persons SET ownership_code = NULL, "
                                                 "relationship = '', by_registration = 2 WHERE "
                                                 "person_code = %2")
                                      .arg(schemaPrefix, key(personCode)));
    errorMessage(update, 0);
    return done;
}

// The living owners of the premises' account other than the person.
QString PanelTenants::otherOwners(const QString &personCode)
{
    // The tail of a SELECT: callers put count(person_code) or person_code before it, so the
    // question in askOwnerMark and the rows changed in registerOwner follow one rule. It covers
    // the chosen account only, not other accounts of the same premises.
    return QStringLiteral("FROM %1persons WHERE account_code = %2 AND NOT(person_code = %3) AND "
                          "ownership_code = %4 AND death_date IS NULL ORDER BY 1")
        .arg(schemaPrefix, quotedKey(cmbAccountCode->currentCode()), key(personCode),
             QLatin1String(ownerCode));
}

// Gathers the user's answers on the name, the area and the owner's mark, in this order, in members
// that the later steps of the save read. A false result at any point ends the save.
bool PanelTenants::validate()
{
    if (!QReferencePanel::validate())
        return false;
    // Answers from an earlier save that was given up must not act on this one. areaChangeWanted is
    // assigned afresh further down.
    renameAccepted.clear();
    ownerMarkWanted = false;
    otherOwnersMarkDropped = false;
    const QString person = cmbPersonCode->currentCode();
    // The person as the register holds him, in one read: when the database is held by another
    // program, the save ends after one wait with one message.
    QString birthDate;
    QString stored;
    QString premises;
    // Stays true when no person is chosen or the register has no such row, so that askOwnerMark is
    // not asked about nobody.
    bool owner = true;
    if (!person.isEmpty()) {
        // The LEFT JOIN keeps a person without an account in the result. The flat and room are
        // then NULL, and the question names the house in their place.
        QSqlQuery read(liveDatabase());
        if (!read.exec(QStringLiteral("SELECT %3, %4, ownership_code, relationship, A.flat, A.room "
                                      "FROM %1persons P LEFT JOIN %1accounts A ON A.account_code "
                                      "= P.account_code WHERE P.person_code = %2")
                           .arg(schemaPrefix, key(person),
                                sqlDateText(QStringLiteral("P.birth_date")),
                                personText(QStringLiteral("P"))))) {
            errorMessage(read, 0);
            return false;
        }
        if (read.next()) {
            birthDate = variantText(read.value(0));
            stored = variantText(read.value(1));
            owner = variantText(read.value(2)) == QLatin1String(ownerCode)
                || read.value(3).toString() == tr("собственник");
            premises = premisesWords(variantText(read.value(4)), variantText(read.value(5)));
        }
    }
    QString shown = cmbPersonCode->currentText();
    if (shown == QLatin1String("NIL"))
        shown.clear();
    // The question shows the name without its birth date, but the change is detected on the whole
    // text of the box. Answering No ends the save, as the user may have meant to choose somebody
    // else.
    const QString name = personName(cmbPersonCode->currentText(), birthDate);
    // A name that preSave refuses is not asked about.
    if (!person.isEmpty() && !isBlankText(name) && name != QLatin1String("NIL") && !stored.isEmpty()
        && shown != stored) {
        // The question names the person renamed and where he lives: the name in the box may
        // belong to another owner the user meant to choose.
        if (QMessageBox::question(
                this, tr("Изменение ФИО"),
                tr("Переименовать собственника «%1» (%2) в «%3»?")
                    .arg(personName(stored, birthDate),
                         premises.isEmpty() ? cmbHouseCode->currentText() : premises, name),
                QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return false;
        // Keeps the box's text as shown, not the shortened name of the question.
        renameAccepted = shown;
    }
    const std::optional<QString> inRegister = accountArea(cmbAccountCode->currentCode(), QString());
    if (!inRegister)
        return false;
    const QString registered = *inRegister;
    // No question is asked when the register holds 0, when the areas are equal or when the typed
    // one is not positive. With 45.2 registered and 47 typed it is asked, and No still lets the
    // ownership be saved, with the register's area left alone. So true does not by itself mean
    // that there is something to write.
    const QString area = edArea->numberText();
    // An area that is not positive is refused by preSave: nothing to ask about then.
    areaChangeWanted = decimalCompare(registered, QStringLiteral("="), QStringLiteral("0"))
        || decimalCompare(registered, QStringLiteral("="), area)
        || !decimalCompare(area, QStringLiteral(">"), QStringLiteral("0"))
        || QMessageBox::question(this, tr("Изменение площади помещения"),
                                 tr("Площадь помещения была равна %1. Изменить площадь на %2 ?")
                                     .arg(localeDecimal(registered), localeDecimal(area)),
                                 QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    // Meetings matter only when the area will really be written, so equal and non-positive areas
    // are left out here.
    if (areaChangeWanted && decimalCompare(area, QStringLiteral(">"), QStringLiteral("0"))
        && !decimalCompare(registered, QStringLiteral("="), area)) {
        QString refusal;
        // Two separate outcomes: false means the check could not be read, while a filled text
        // means it was read and the write is refused.
        if (!areaWriteRefusal(&refusal))
            return false;
        if (!refusal.isEmpty()) {
            QMessageBox::critical(this, tr("Ошибка сохранения"), refusal);
            edArea->setFocus();
            return false;
        }
    }
    // Asked last, once nothing else in this method can end the save.
    return owner || askOwnerMark(person);
}

// The person is no owner in the housing register: whether he becomes one, and whether the
// others lose the mark when he holds the whole share. False ends the save.
bool PanelTenants::askOwnerMark(const QString &personCode)
{
    if (QMessageBox::question(this, tr("Изменение типа собственика"),
                              tr("%1 не являлся собственником помещения. Изменить тип "
                                 "собственника?")
                                  .arg(cmbPersonCode->currentText()),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes) {
        QMessageBox::critical(this, tr("Ошибка сохранения"),
                              tr("Информация не сохранена. Выберите другого собственника"));
        cmbPersonCode->setFocus();
        return false;
    }
    ownerMarkWanted = true;
    // With any other share, such as 1/2, co-owners are expected and their marks are not
    // questioned.
    if (edShareNumerator->text() != QLatin1String("1")
        || edShareDenominator->text() != QLatin1String("1"))
        return true;
    QString others;
    if (!readText(QStringLiteral("SELECT count(person_code) ") + otherOwners(personCode), &others))
        return false;
    // Without other owners there is no question. A No keeps their marks and the save goes on.
    otherOwnersMarkDropped = decimalCompare(others, QStringLiteral(">"), QStringLiteral("0"))
        && QMessageBox::question(this, tr("Изменение типа собственика"),
                                 tr("Доля собствености у нового собственника равна 1, но имеются "
                                    "другие собственники. Удалить тип 'собственник' у других лиц "
                                    "по данному лицевому счёту?"),
                                 QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    return true;
}

bool PanelTenants::writeBackArea()
{
    // A read that failed has been said, and would pass for an area or premises of none.
    const SqlFailureWatch reads;
    const QString account = cmbAccountCode->currentCode();
    // Read again inside the save, since the register may have changed after validate compared the
    // areas.
    const std::optional<QString> registered = accountArea(account, QString());
    const QString area = edArea->numberText();
    if (!registered)
        return false;
    if (!areaChangeWanted || decimalCompare(*registered, QStringLiteral("="), area))
        return true;
    // Asked again inside the save: another copy of the program may have held a meeting since.
    QString refusal;
    if (!areaWriteRefusal(&refusal))
        return false;
    if (!refusal.isEmpty()) {
        // Goes through refuseSave and not through a message box as in validate: the transaction is
        // open here, and a box would hold the database while it waits.
        refuseSave(tr("Ошибка сохранения"), refusal, edArea);
        return false;
    }
    const QStringList codes
        = selectText(QStringLiteral("SELECT %3 FROM %2accounts A WHERE account_code = %1")
                         .arg(key(account), schemaPrefix, premisesText(QStringLiteral("A"))))
              .split(QLatin1Char(','));
    // Must come before the codes are used: a failed read leaves the flat and room empty, which
    // would select the branch that writes the area of the house.
    if (reads.failed())
        return false;
    // The premises' text is house, flat and room parted by commas, so "12,345," means house 12,
    // flat 345 and no room. value() gives an empty text for a part that is not there.
    const QString house = codes.value(0);
    const QString flat = codes.value(1);
    const QString room = codes.value(2);
    // The register's mark stays unless the user changed the box.
    const std::optional<int> nonResidential = uninhabitedChanged
        ? std::optional<int>(cbUninhabited->isChecked() ? 1 : 0)
        : std::nullopt;
    QSqlError error;
    // The area goes to the narrowest unit named: the room, else the flat, else the house. The
    // non-residential mark is passed for a room or a flat only.
    const bool written = !room.isEmpty() ? saveRoomArea(area, room, nonResidential, &error)
        : !flat.isEmpty()                ? saveRoomArea(area, flat, nonResidential, &error)
                                         : saveHouseArea(area, house, &error);
    if (written)
        return true;
    // Three failures are told apart: a unique key already taken by another copy's write, any other
    // database error, and no database error at all, when the register has no areas to write from.
    if (isUniqueViolation(error))
        refuseSave(tr("Ошибка сохранения"),
                   tr("Площадь этого помещения за текущий месяц в это же время записала другая "
                      "копия программы. Собственник не сохранён: сохраните его ещё раз."),
                   edArea);
    else if (error.isValid())
        ::errorMessage(this, tr("Запись площади помещения"), error);
    else
        refuseSave(tr("Ошибка сохранения"),
                   tr("Площадь помещения не записана: в реестре нет площадей этого помещения, "
                      "от которых её записать. Собственник не сохранён."),
                   edArea);
    // Makes postSave fail as well, so an ownership is not kept without the area change the user
    // agreed to.
    return false;
}
