/*
 * Reads a chosen .xlsx extract and lists its rows as text, with or without a log file around the
 * listing. Both buttons end in LoadFromFile, which gets the sheet from extract, hands it to
 * RegisterExtractReader and shows the listing or the reason for a refusal. The sheet is kept
 * between clicks together with the file's path, size and time of change, and is read again when
 * one of them differs. The progress callbacks let other events in during the work, so m_reading
 * bars a second run and makes a clearing cancel the work instead of dropping the sheet.
 * UpdateOwner turns a single row into a log line after looking up its account in the house.
 */
#include "panelloadreestr.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "globals.h"
#include "lookups.h"
#include "qcontextsearch.h"
#include "qpopcombobox.h"
#include "qprogresspanel.h"
#include "registerextractreader.h"
#include "xlsxdocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The time is written with points instead of colons because pbLoad_clicked also puts it into a
// file name, where Windows allows no colon. The milliseconds keep the logs of two quick loads
// apart.
QString logMoment()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh.mm.ss.zzz"));
}

// Writes the text at the end (or, without append, as the whole) of the log; nothing when the
// file cannot be opened, a missing folder included.
void writeLog(const QString &logName, const QString &text, bool append)
{
    QFile log(logName);
    // The conditional binds weaker than |, so Truncate belongs to the second choice alone and
    // appending keeps what the log holds. The file is closed at the end of each call, which leaves
    // the log complete up to the last line written.
    if (log.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
        log.write(text.toUtf8());
}

bool isDigit(QChar character)
{
    // QChar::isDigit would also accept the digits of other scripts; here a digit is one of 0 to 9,
    // as flat numbers are compared by these characters.
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

void refuse(const QString &text)
{
    QMessageBox::critical(nullptr, QObject::tr("Ошибка"), text, QMessageBox::Ok);
}

// Why the reader gave no sheet, as the user is told.
QString failureReason(XlsxReader::Failure failure)
{
    // Each text is a lower-case phrase, because LoadFromFile sets it after "не прочитан:".
    // NoFailure and Stopped would fall to the default and be called a damaged file, so the caller
    // sorts them out first.
    switch (failure) {
    case XlsxReader::Missing:
        return QObject::tr("файл не найден");
    case XlsxReader::Inaccessible:
        return QObject::tr("нет доступа к файлу");
    case XlsxReader::NotWorkbook:
        return QObject::tr("не является книгой Excel (.xlsx)");
    case XlsxReader::TooLarge:
        return QObject::tr("слишком большой");
    case XlsxReader::CellTooLong:
        return QObject::tr("в ячейке больше 32 767 знаков, больше, чем вмещает ячейка таблицы: "
                           "так выписку не пишут");
    case XlsxReader::TooMuchText:
        return QObject::tr("в ячейках больше 4 миллионов знаков текста: столько не пишет ни одна "
                           "выписка");
    default:
        return QObject::tr("файл повреждён");
    }
}

} // namespace

PanelLoadReestr::PanelLoadReestr(QWidget *parent)
    : QAbstractBasePanel(parent, DeferredInit)
    , headers(RegisterExtractReader::headers())
{
    setObjectName(QStringLiteral("PanelLoadReestr"));

    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    // Columns 1 and 3 share the spare width equally; the labels and buttons in the others keep
    // their own size.
    const int stretches[] = { 0, 1, 0, 1, 0 };
    for (int column = 0; column < 5; ++column)
        grid->setColumnStretch(column, stretches[column]);
    mainVLayout->insertLayout(0, grid);

    lblExplanation = new QLabel(this);
    lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
    lblExplanation->setWordWrap(true);
    lblExplanation->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    lblExplanation->setText(
        tr("В соответствии с подпунктом «а» пункта 20 Приложения N 1 к Приказу Минстроя России "
           "от 28.01.2019 N 44/пр «Об утверждении Требований к оформлению протоколов общих "
           "собраний собственников помещений в многоквартирных домах» при проведении общего "
           "собрания собственников в многоквартирном доме "
           "(МКД) к протоколу обязательно должен быть приложен реестр собственников — перечень "
           "помещений с указанием площадей, их собственников и долей, и реквизитов документов, "
           "подтверждающих права собственности.\n"
           "Без приложенного реестра протокол считается оформленным с нарушениями, что может "
           "повлечь отмену принятых решений.\n"
           "Выписку можно получить на сайте https://rosreestr.gov.ru"));
    grid->addWidget(lblExplanation, 0, 0, 1, 5);

    lblHouse = new QLabel(tr("Дом"), this);
    lblHouse->setObjectName(QStringLiteral("lblHouse"));
    lblHouse->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblHouse, 1, 0);
    cmbHouseCode = new QPopComboBox(this, true);
    cmbHouseCode->setObjectName(QStringLiteral("cmbHouseCode"));
    grid->addWidget(cmbHouseCode, 1, 1, 1, 3);
    // The combo box must exist by now, as the list is read straight into it. When this reading
    // fails the panel still opens, and the list is tried again once a house is needed.
    housesRead();
    pbContextSearchAddress = new QPushButton(tr("Поиск"), this);
    pbContextSearchAddress->setObjectName(QStringLiteral("pbContextSearchAddress"));
    setFontWeight(pbContextSearchAddress, QFont::Bold);
    pbContextSearchAddress->setAutoDefault(false);
    pbContextSearchAddress->setProperty("buttonNoClickByEnter", true);
    grid->addWidget(pbContextSearchAddress, 1, 4);
    // Focus given to the panel lands on the search button, the usual way to a house.
    setFocusProxy(pbContextSearchAddress);

    pbFromFile = new QPushButton(tr("Из файла"), this);
    pbFromFile->setObjectName(QStringLiteral("pbFromFile"));
    setFontWeight(pbFromFile, QFont::Bold);
    pbFromFile->setProperty("buttonNoClickByEnter", true);
    grid->addWidget(pbFromFile, 2, 0, Qt::AlignRight);
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    setFontWeight(lblFileName, QFont::Bold);
    grid->addWidget(lblFileName, 2, 1, 1, 4);

    edListing = new QPlainTextEdit(this);
    edListing->setObjectName(QStringLiteral("edListing"));
    grid->addWidget(edListing, 3, 0, 1, 5);
    progress = new QProgressPanel(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->hide();
    grid->addWidget(progress, 4, 0, 1, 5);
    // The listing keeps the window's height while the progress stands below it.
    grid->setRowStretch(3, 1);

    pbOk->setText(tr("Просмотр"));
    pbLoad = new QPushButton(tr("Загрузить в базу"), this);
    pbLoad->setObjectName(QStringLiteral("pbLoad"));
    setFontWeight(pbLoad, QFont::Bold);
    pbOkLayout->insertWidget(pbOkLayout->indexOf(pbOk) + 1, pbLoad);

    connect(pbContextSearchAddress, &QPushButton::clicked, this,
            &PanelLoadReestr::pbContextSearchAddress_clicked);
    connect(pbFromFile, &QPushButton::clicked, this, &PanelLoadReestr::pbFromFile_clicked);
    connect(pbLoad, &QPushButton::clicked, this, &PanelLoadReestr::pbLoad_clicked);
    // "Просмотр" only lists the file: there is no record to save.
    disconnect(pbOk, &QPushButton::clicked, this, &QAbstractBasePanel::operateSaving);
    connect(pbOk, &QPushButton::clicked, this, &PanelLoadReestr::pbOk_clicked);
}

// Defined here, where XlsxReader is a complete type: the header only declares it, and the
// unique_ptr could not delete it there.
PanelLoadReestr::~PanelLoadReestr() = default;

// The key operations get the event first. One they handle is swallowed by returning true, and the
// rest goes on to the base panel.
bool PanelLoadReestr::eventFilter(QObject *watched, QEvent *event)
{
    KeyOperations operations;
    operations.clear = [this] { operateClearing(true); };
    operations.remove = [this] { operateDeletion(); };
    if (runKeyOperation(watched, event, operations))
        return true;
    return QAbstractBasePanel::eventFilter(watched, event);
}

// The panel edits no record.
QString PanelLoadReestr::updateQuery()
{
    return QString();
}

QString PanelLoadReestr::insertQuery()
{
    return QString();
}

QString PanelLoadReestr::selectQuery()
{
    return QString();
}

QString PanelLoadReestr::deleteQuery()
{
    return QString();
}

QString PanelLoadReestr::listQuery()
{
    return QString();
}

// Empty like fillFields below and the queries above: with no record there is no key to give out
// and no field to fill.
void PanelLoadReestr::newKey() { }

void PanelLoadReestr::fillFields(const QSqlQuery &) { }

// LoadFromFile works on a reference into m_extract while the progress lets events in. Dropping the
// sheet during that time would leave the reference dangling, so a running job is only told to
// stop. The label emptied here tells LoadFromFile to drop the sheet when it ends.
void PanelLoadReestr::operateClearing(bool changeFocus)
{
    QAbstractBasePanel::operateClearing(changeFocus);
    lblFileName->clear();
    // The file being read is let go once its reading has stopped: a clearing then, the window's
    // first one among them, cancels the reading.
    if (m_reading)
        progress->setCancel();
    else
        m_extract.reset();
}

// The search window is shown without waiting for it; the house found comes back later through the
// signal to ContextAddress.
void PanelLoadReestr::pbContextSearchAddress_clicked()
{
    DlgContextSearch *search = newHouseSearch();
    connect(search->panel, &PanelContextSearch::ContextSearchClose, this,
            &PanelLoadReestr::ContextAddress);
    search->show();
}

void PanelLoadReestr::ContextAddress(const QString &AddressKey)
{
    // Selecting needs the list, so one that failed earlier is read again first. If it fails once
    // more, the found house is not selected.
    if (housesRead())
        cmbHouseCode->select(AddressKey);
}

bool PanelLoadReestr::housesRead()
{
    if (m_housesRead)
        return true;
    // The watch is made before the list is read, so that it covers that query. A list that came
    // without a failure counts as read even if it is empty, and is not read again by this panel.
    const SqlFailureWatch reads;
    cmbHouseCode->populate(houseListSql(QString()));
    m_housesRead = !reads.failed();
    return m_housesRead;
}

bool PanelLoadReestr::extractKept() const
{
    // A new QFileInfo on each call looks at the disk as it is now. A sheet whose reading failed is
    // kept as well: its failure is told again without another reading until the file changes or is
    // chosen anew.
    const QFileInfo stamp(lblFileName->text());
    return m_extract && m_extractPath == lblFileName->text() && m_extractSize == stamp.size()
        && m_extractModified == stamp.lastModified();
}

const XlsxReader &PanelLoadReestr::extract(int barShare)
{
    // A file corrected on disk since it was read is read again.
    if (extractKept())
        return *m_extract;
    // The path is copied because a clearing during the reading empties the label.
    const QString path = lblFileName->text();
    // Size and time are stored before the reading starts. If the file is changed while it is being
    // read, the stored values are the old ones, and the next call sees the difference and reads
    // again.
    const QFileInfo stamp(path);
    // The old sheet is freed before the new one is built, so that two large workbooks need not be
    // in memory together. Until the reader is complete m_extract stays null.
    m_extract.reset();
    m_extractSize = stamp.size();
    m_extractModified = stamp.lastModified();
    m_extract = std::make_unique<XlsxReader>(path, RegisterExtractReader::columnsRead,
                                             [this, barShare](int percent) {
                                                 // With a share of 50, a reading that is 40 percent
                                                 // done puts the bar at 40 * 50 / 100 = 20. The false
                                                 // returned after a cancel asks the reader to stop.
                                                 progress->setValue(percent * barShare / 100);
                                                 return !progress->cancelled;
                                             });
    // A cancelled reading is not kept: the next preview reads the file again.
    m_extractPath = progress->cancelled ? QString() : path;
    return *m_extract;
}

void PanelLoadReestr::LoadFromFile(bool NeedLoad, const QString &LogName)
{
    // The reading lets the event loop run for its progress: a second click waits for it.
    if (m_reading)
        return;
    // Set before the first step that can let events in, and taken back only after the sheet is no
    // longer used.
    m_reading = true;
    edListing->clear();
    progress->start(100);
    progress->show();
    // A file read anew fills the first half of the bar, its listing the rest.
    const int listedFrom = extractKept() ? 0 : 50;
    const XlsxReader &file = extract(listedFrom);
    const XlsxReader::Failure failure = file.failure();
    QString reason;
    if (failure == XlsxReader::NoFailure) {
        const RegisterExtractReader reader(file, [this, listedFrom](int percent) {
            // After a fresh reading, 40 percent of the listing gives 50 + 40 * 50 / 100 = 70; with
            // a kept sheet the listing has the whole bar and gives 40.
            progress->setValue(listedFrom + percent * (100 - listedFrom) / 100);
            return !progress->cancelled;
        });
        // A cancelled listing shows nothing, as a cancelled reading does.
        if (!progress->cancelled) {
            // A refusal does not hold back the listing: what the reader lists is shown, and the
            // reason is told at the end.
            reason = reader.refusal();
            edListing->setPlainText(reader.listing().join(QLatin1Char('\n')));
        }
    } else if (failure != XlsxReader::Stopped) {
        reason = failureReason(failure);
        if (!file.failedPart().isEmpty())
            reason = tr("%1: часть книги «%2» не прочитана").arg(reason, file.failedPart());
    }
    progress->hide();
    // The closing line is written after a failed or cancelled reading too; it marks the end of the
    // run, not its success.
    if (NeedLoad)
        writeLog(LogName, tr("\nЗакончена загрузка %1").arg(logMoment()), true);
    m_reading = false;
    // An empty label means the panel was cleared meanwhile. The sheet can go now, as the reason is
    // a text of its own and no longer depends on it.
    if (lblFileName->text().isEmpty())
        m_extract.reset();
    // The message comes last because it waits for the user: by then the progress is hidden, the
    // log has its last line and a new run is possible.
    if (!reason.isEmpty())
        refuse(tr("Файл «%1» не прочитан: %2")
                   .arg(QDir::toNativeSeparators(lblFileName->text()), reason));
}

void PanelLoadReestr::pbFromFile_clicked()
{
    // A file chosen again is read again: it may have changed.
    m_extract.reset();
    // A dialog that is cancelled returns an empty name, which empties the label; fileChosen then
    // refuses until a file is chosen again.
    lblFileName->setText(
        QFileDialog::getOpenFileName(this, tr("Открыть файл"), QDir::currentPath(),
                                     tr("Файл реестра (*.xls, *.xlsx);;All files (*.*)")));
}

bool PanelLoadReestr::fileChosen()
{
    if (!lblFileName->text().isEmpty())
        return true;
    refuse(tr("Не выбран файл"));
    pbFromFile->setFocus();
    return false;
}

void PanelLoadReestr::pbOk_clicked()
{
    if (fileChosen())
        LoadFromFile(false, QString());
}

void PanelLoadReestr::pbLoad_clicked()
{
    // A list that did not come has been said; the house is chosen from it once it comes.
    if (!housesRead())
        return;
    if (cmbHouseCode->currentCode().isEmpty()) {
        refuse(tr("Не выбран дом"));
        cmbHouseCode->setFocus();
        // lineEdit is null for a combo box that cannot be edited, hence the test.
        if (QLineEdit *field = cmbHouseCode->lineEdit())
            field->selectAll();
        return;
    }
    if (!fileChosen())
        return;
    // The name is fixed once and handed on, so that the opening and closing lines land in the same
    // file. The folder is relative to the working directory.
    const QString logName
        = QStringLiteral("%1/log_%2.txt").arg(QStringLiteral("Reesters"), logMoment());
    writeLog(logName, tr("Начата загрузка %1").arg(logMoment()), false);
    LoadFromFile(true, logName);
}

// Takes out the plain space character wherever it stands and splits nothing; tabs and no-break
// spaces stay. It works on a copy, as remove changes the text in place.
QString PanelLoadReestr::SplitWithoutSpace(const QString &textForTrim) const
{
    QString text = textForTrim;
    return text.remove(QLatin1Char(' '));
}

// Digits from separate places run together: "12А3" gives "123". UpdateOwner therefore takes the
// result as a number only when it equals the whole flat text.
QString PanelLoadReestr::GetValueOnlyChifre(const QString &ValueStr) const
{
    QString digits;
    for (const QChar character : SplitWithoutSpace(ValueStr)) {
        if (isDigit(character))
            digits += character;
    }
    return digits;
}

// Writes a single line to the log in each case: the row's data with its account, or why the row
// was left out because the database failed or the premises are not in the house.
void PanelLoadReestr::UpdateOwner(const QStringList &ListValues, const QString &LogFileName)
{
    using Extract = RegisterExtractReader;
    // QStringList::value gives an empty text for an index past the end, so a row with too few
    // cells is read as having empty ones.
    const auto value = [&ListValues](Extract::Header header) { return ListValues.value(header); };
    const QString right = SplitWithoutSpace(value(Extract::HeaderRight)).right(10);
    // Whatever lacks "физич", an empty cell included, counts as a legal entity.
    const bool legalEntity = !value(Extract::HeaderOwnerKind).toLower().contains(tr("физич"));
    // The first five letters decide: "Жилое помещение" passes, while "нежилое" gives "нежил" and
    // an empty cell gives nothing, and both count as non-residential.
    const bool nonResidential = value(Extract::HeaderKind).toLower().left(5) != tr("жилое");

    // The flat's number: the whole of a flat of digits, else its first run of digits; a flat
    // without digits has none and is all rest.
    const QString flat = SplitWithoutSpace(value(Extract::HeaderFlat));
    QString flatNumber = GetValueOnlyChifre(flat);
    QString flatRest;
    if (flatNumber != flat) {
        int start = 0;
        while (start < flat.size() && !isDigit(flat.at(start)))
            ++start;
        int end = start;
        while (end < flat.size() && isDigit(flat.at(end)))
            ++end;
        // For "кв.5/2" start is 3 and end is 4: the number is "5" and the rest "кв./2". With no
        // digit at all both stop at the length, which gives an empty number and the whole text as
        // the rest.
        flatNumber = flat.mid(start, end - start);
        flatRest = flat.left(start) + flat.mid(end);
    }
    // The rest follows in brackets: "12А" is written as "12 (А)", and a flat without digits, such
    // as "Н", as "(Н)".
    QString premises = flatNumber;
    if (!flatRest.isEmpty())
        premises += QStringLiteral("%1(%2)").arg(premises.isEmpty() ? QString() : " ", flatRest);

    // The whole number names the premises: "12А", "Н1" and "м/м 1" are none of flat 12 or 1.
    const QString number = Extract::withoutPremisesWord(flat);
    QSqlQuery account(liveDatabase());
    // Blanks are removed on both sides of the comparison, here by replace and above in the flat's
    // text. Several accounts may have the same flat; the order makes the lowest code the one taken
    // each time.
    account.prepare(QStringLiteral("SELECT account_code FROM %1accounts WHERE house_code = ? AND "
                                   "replace(flat, ' ', '') = ? ORDER BY account_code")
                        .arg(schemaPrefix));
    account.addBindValue(cmbHouseCode->currentCode());
    account.addBindValue(number);
    // The result of exec is kept because an empty account code alone would not tell a failed query
    // from premises that are not there.
    const bool read = account.exec();
    const QString accountCode = read && account.next() ? variantText(account.value(0)) : QString();
    ::errorMessage(this, account);

    // A read that failed has been said; the premises may well be in the house.
    if (!read) {
        writeLog(LogFileName,
                 QLatin1Char('\n')
                     + tr("%1; %2; помещение %3 не проверено: база данных не ответила, строка не "
                          "загружена")
                           .arg(value(Extract::HeaderCadastralNumber), value(Extract::HeaderOwner),
                                value(Extract::HeaderFlat)),
                 true);
        return;
    }
    if (accountCode.isEmpty()) {
        writeLog(LogFileName,
                 QLatin1Char('\n')
                     + tr("%1; %2; помещение %3 не найдено в доме, строка не загружена")
                           .arg(value(Extract::HeaderCadastralNumber), value(Extract::HeaderOwner),
                                value(Extract::HeaderFlat)),
                 true);
        return;
    }
    const QStringList line {
        value(Extract::HeaderCadastralNumber),
        value(Extract::HeaderOwner),
        tr("площадь %1").arg(value(Extract::HeaderArea)),
        tr("доля %1/%2").arg(value(Extract::HeaderShare), value(Extract::HeaderShareDenominator)),
        tr("право %1").arg(right),
        legalEntity ? tr("юридическое лицо") : tr("физическое лицо"),
        nonResidential ? tr("нежилое") : tr("жилое"),
        tr("помещение %1").arg(premises),
        tr("лицевой счет %1").arg(accountCode),
    };
    // The line break goes in front, so the log's opening text needs none at its end and each entry
    // starts on a new line.
    writeLog(LogFileName, QLatin1Char('\n') + line.join(QStringLiteral("; ")), true);
}
