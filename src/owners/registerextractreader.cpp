#include "registerextractreader.h"

#include "QGUIExtenderGui.h"
#include "decimaltext.h"
#include "paneltenants.h"
#include "rightendwords.h"
#include "sharetext.h"
#include "xlsxdocument.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Only the first columns of the header row are looked at.
const int headerColumnCount = 11;

// The headers whose values stand in the column right of another header's, with that header.
const QPair<int, int> standingRightOf[]
    = { { RegisterExtractReader::HeaderKind, RegisterExtractReader::HeaderKind },
        { RegisterExtractReader::HeaderOwnerKind, RegisterExtractReader::HeaderOwner },
        { RegisterExtractReader::HeaderShareDenominator, RegisterExtractReader::HeaderShare } };

constexpr auto wordOptions
    = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// The Cyrillic letter a Latin one is typed for ("p" for "р"); any other character as it is.
QChar cyrillicLookAlike(QChar character)
{
    static const QString latin = QStringLiteral("aeopcxbkmhtyAEOPCXBKMHTY");
    static const QString cyrillic = QStringLiteral("аеорсхвкмнтуАЕОРСХВКМНТУ");
    const int lookAlike = latin.indexOf(character);
    return lookAlike >= 0 ? cyrillic.at(lookAlike) : character;
}

// The length of the letter at the place: 2 for one beyond the first plane, 0 for no letter.
int letterAt(const QString &text, int at)
{
    const QChar character = text.at(at);
    if (character.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(character, text.at(at + 1))) ? 2 : 0;
    return character.isLetter() ? 1 : 0;
}

// The text with the letters of each of its words that folds picks read as the Cyrillic ones
// they look like. Walked letter by letter: a cell may hold thousands of words.
template<typename Picked> QString withWordsFolded(const QString &text, Picked folds)
{
    QString folded = text;
    for (int at = 0; at < text.size();) {
        int end = at;
        for (int length = 0; end < text.size() && (length = letterAt(text, end)) > 0;)
            end += length;
        if (end == at) {
            ++at;
            continue;
        }
        if (folds(text.midRef(at, end - at))) {
            for (int letter = at; letter < end; ++letter)
                folded[letter] = cyrillicLookAlike(folded.at(letter));
        }
        at = end;
    }
    return folded;
}

// The text with the Latin letters of its Cyrillic words read as the Cyrillic ones they look
// like ("пpекращено", "Ипoтека"); a word of Latin letters only stays Latin.
QString withCyrillicWords(const QString &text)
{
    return withWordsFolded(text, [](const QStringRef &word) {
        return std::any_of(word.cbegin(), word.cend(),
                           [](QChar letter) { return letter.script() == QChar::Script_Cyrillic; });
    });
}

// The text with the words of Latin letters that all look like Cyrillic ones read as Cyrillic too
// ("OOO", "CTATYC"): for a label or a name's form, where no Latin word is meant.
QString withLookAlikesFolded(const QString &text)
{
    static const QString lookAlikes = QStringLiteral("aeopcxbkmhtyAEOPCXBKMHTY");
    return withWordsFolded(withCyrillicWords(text), [](const QStringRef &word) {
        return std::all_of(word.cbegin(), word.cend(),
                           [](QChar letter) { return lookAlikes.contains(letter); });
    });
}

// What read gives for a label or a header, read once: a sheet repeats its few labels in every
// row, and each is asked of several times.
template<typename Read> auto remembered(const QString &label, Read read) -> decltype(read(label))
{
    thread_local QHash<QString, decltype(read(label))> known;
    const auto found = known.constFind(label);
    if (found != known.cend())
        return *found;
    const auto value = read(label);
    // Bounded, for a sheet of labels that do not repeat.
    if (known.size() > 10000)
        known.clear();
    known.insert(label, value);
    return value;
}

// A header or a label as its words read: invisible characters dropped, look-alike letters
// folded, what it says in brackets ("(ЕГРН)", "(при наличии)") and a question mark left out, a
// slash read as a blank ("Статус/актуальность"). Brackets that name an end are read as words
// ("Дата государственной регистрации перехода (прекращения) права").
QString labelWords(const QString &label)
{
    return remembered(label, [](const QString &label) {
        static const QRegularExpression aside(
            QStringLiteral("\\((?![^()]*(?:прекращ|погаш|аннулир|окончани|утрат))[^()]*\\)|\\?"),
            wordOptions);
        static const QRegularExpression slash(QStringLiteral("[/\\\\]"));
        return withLookAlikesFolded(withoutInvisible(label))
            .remove(aside)
            .replace(slash, QStringLiteral(" "))
            .simplified();
    });
}

// The headings an extract gives an encumbrance of a right, each as it begins.
const QString encumbranceHeading = QStringLiteral(
    "(?:ипотек|обременени|ограничени|арест|запре(?:т|щ)|доверительн\\w*\\s+управлени|"
    "аренд|субаренд|залог|сервитут|прочи\\w*\\s+ограничени|рент(?:а|ы|у|е|ой)\\b)");
// The rights other than ownership whose end ends nothing of the ownership beside them: an
// encumbrance, economic management, operational management, use, a tenancy, in full or in short
// ("хоз. ведения", "право пользования жилым помещением", "наниматель"); a use named with the
// possession and disposal is the ownership itself.
const QString otherRightHeading
    = QStringLiteral(
          "(?:%1|хоз(?:яйственн\\p{L}*|\\.)\\s*ведени|опер(?:ативн\\p{L}*|\\.)\\s*управлени"
          "|(?:безвозмездн|бессрочн|пожизненн)\\p{L}*\\s+пользовани"
          "|(?<=право |права |правом )пользовани"
          "(?!\\p{L}*(?:\\s*,\\s*|\\s+и\\s+)(?:владени|распоряжени))"
          "|пользовани\\p{L}*\\s+(?:жил|помещени|квартир)|на[йёе]м|наним)")
          .arg(encumbranceHeading);
// The words sole ownership is named with: whose it is, or that it is one owner's.
const QString soleOwnershipWord = QStringLiteral(
    "(?:единоличн|личн|частн|индивидуальн|муниципальн|государственн|федеральн)\\p{L}*");
// The kinds of ownership as a right's entry begins with them.
const QString ownershipHeading
    = QStringLiteral("(?:%1\\s+)?(?:(?:общая\\s+)?(?:долевая|совместная)\\s+)?собственность\\b")
          .arg(soleOwnershipWord);
// A label of the basis of a record ("Основание государственной регистрации:"): what follows it
// names a document, whose title ends or denies nothing of the right. The basis of the right's end
// ("Основание прекращения права:") is a label on its end.
const QString basisLabel
    = QStringLiteral("основани\\w*(?!\\s+(?:\\p{L}+\\s+)?(?:прекращ|погаш|аннулир|окончан|утрат"
                     "|отчужд))(?:\\s+\\p{L}+){0,3}\\s*:");
// The words a document's title begins with.
const QString documentTitle = QStringLiteral(
    "(?:соглашени|решени|договор|свидетельств|определени|постановлени|распоряжени|приказ|справк"
    "|заявлени|протокол|судебн|апелляционн|кассационн|мирово)\\p{L}*|акт(?!\\p{L})");
// A document's title with the words that may stand before its kind ("Брачный договор",
// "Нотариально удостоверенное соглашение", "Заочное решение").
const QString titled
    = QStringLiteral("(?:\\p{L}+(?:ый|ий|ой|ое|ее|ая|яя|ые|ие|льно)[ \\t]+){0,2}(?:%1)")
          .arg(documentTitle);
// Where the basis of a record begins: its label, or the title of a document at the start of a
// clause ("Соглашение о прекращении права общей совместной собственности и определении долей",
// "на основании решения суда"). It runs to the end of its line, but for the share that may
// follow it. The point of an end cut short ends no clause before a title in lower case ("прекр.
// договор с УК").
const QString basisBegins
    = QStringLiteral("(?<!\\p{L})%1|(?:^|(?<=[\\n,;(])|(?<=\\.\\s)(?!(?<=прекр\\.\\s|погаш\\.\\s)"
                     "(?-i:\\p{Ll})))[ \\t]*(?:документ\\p{L}*"
                     "(?:[ \\t-]+основани\\p{L}*)?|на\\s+основании|согласно|%2)")
          .arg(basisLabel, titled);

// The end a basis may be the preface of ("на основании решения суда право прекращено"): a
// title names an end as a noun ("о прекращении права"), never so.
const QString endedAfterBasis
    = QStringLiteral("(?<!\\p{L})(?:(?:прав\\p{L}*|запис\\p{L}*|собственност\\p{L}*)\\s+)?"
                     "(?:(?:прекращ|погаш|аннулир|утрач|отчужд)(?:ен|ён|ован)|расторгнут)[оаы]?"
                     "(?!\\p{L})");

// The text without the bases of its records, whose titles say nothing of the right itself: a
// document's title may stand inside a clause too, written with a capital or after "по" ("по
// договору дарения").
QString withoutBasis(const QString &text)
{
    static const QRegularExpression basis(
        QStringLiteral("(?:%1|(?<=\\s)(?-i:(?=\\p{Lu}))(?:%2)|(?<!\\p{L})по\\s+(?:%3))"
                       "(?:(?!,\\s*дол[яи]\\s+в\\s+праве|%4)[^\\n])*")
            .arg(basisBegins, titled, documentTitle, endedAfterBasis),
        wordOptions);
    return QString(text).remove(basis);
}

// One entry of a right's cell: the right itself or an encumbrance of it, with the lines and
// clauses that continue it.
struct RightEntry
{
    QString text;
    bool encumbrance;
    int line; // of rightLines() the entry begins on
    int from; // where on its line
};

// The number of an entry as an extract writes it, Arabic or Roman up to a hundred ("1.", "2.1",
// "IV)", "XXXVIII."), a Roman ten perhaps typed as the Cyrillic letter ("ХIV.").
const QString entryNumber = QStringLiteral("(?:\\d{1,3}(?:\\.\\d{1,3})*|(?=[IVXХLC])(?:C|(?:[XХ]C|["
                                           "XХ]L|L?[XХ]{0,3})(?:I[XХ]|IV|V?I{0,3})))");

// The text without the number or mark the extract gives its entry ("1. ", "2.1. ", "1.1 ",
// "1.1.", "2) ", "II. ", "п. 1 ", "№ 1 ", "а) ", "- ", "• ") and without the label of the right's
// kind ("Вид права:", "Вид права -", "Вид, номер и дата государственной регистрации права:"),
// which names no right of its own.
QString withoutEntryNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral(
            "^\\s*(?:(?:п\\.\\s*|№\\s*)?(?:\\d{1,3}(?:\\.\\d{1,3})*\\s+|%1[.)]\\s*)"
            "|\\p{Ll}\\)\\s*|[-\\x{2010}-\\x{2015}\\x{2022}\\x{00B7}\\x{25AA}*]\\s*)(?=\\p{L})")
            .arg(entryNumber),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression kindLabel(
        QStringLiteral("^\\s*(?:вид(?:\\s*,\\s*номер\\s+и\\s+дата)?(?:\\s+государственной\\s+"
                       "регистрации)?(?:\\s+зарегистрированного)?\\s+права|право)"
                       "(?:\\s*:|\\s+[-\\x{2010}-\\x{2015}\\x{2212}](?!\\S))\\s*"),
        wordOptions);
    return QString(text).remove(number).remove(kindLabel);
}

// The lines of a right's cell, each without its entry's number. A label that ends its line takes
// the next line as its value ("Дата прекращения права:" above the date), unless that line begins
// an entry of its own; a kind of ownership broken after its first words ("Общая долевая" above
// "собственность") is one line.
QStringList rightLines(const QString &cell)
{
    static const QRegularExpression lines(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    static const QRegularExpression heading(
        QStringLiteral("^(?:%1|%2)").arg(encumbranceHeading, ownershipHeading), wordOptions);
    static const QRegularExpression kindBegun(
        QStringLiteral("^(?:общая(?:\\s+(?:долевая|совместная))?|долевая|совместная)$"),
        wordOptions);
    // Entries numbered on one line ("1. Ипотека … 2. Собственность") are lines of their own; the
    // number of a record ("№ 1. ") is none.
    static const QRegularExpression numberedEntry(
        QStringLiteral("(?<=\\s)(?<![№N]\\s)(?=%1[.)]\\s*\\p{Lu})").arg(entryNumber),
        QRegularExpression::UseUnicodePropertiesOption);
    QStringList joined;
    for (const QString &line :
         withoutInvisible(cell).replace(numberedEntry, QStringLiteral("\n")).split(lines)) {
        const QString text = withoutEntryNumber(line).trimmed();
        if (text.isEmpty())
            continue;
        if (!joined.isEmpty()
            && (kindBegun.match(joined.last()).hasMatch()
                || (joined.last().endsWith(QLatin1Char(':')) && !heading.match(text).hasMatch())))
            joined.last() += QLatin1Char(' ') + text;
        else
            joined << text;
    }
    return joined;
}

// Whether a bracket opens right after an end: it says what ended, as in a remark ("прекращено
// 15.05.2021 (ипотека)"), and begins no clause, encumbrance or basis of its own.
bool opensAfterEnd(const QString &line, int bracket)
{
    static const QRegularExpression endBefore(
        QStringLiteral("(?:прекращ|погаш|аннулир)\\p{L}*\\.?(?:\\s+(?:с\\s+)?[\\d./-]+"
                       "(?:\\s*г(?:ода?)?\\.?)?)?\\s*$"),
        wordOptions);
    // The end and its day stand within a few words before the bracket: only those are looked
    // at, so that a line of many brackets is read in time linear in its length.
    constexpr int endsWithin = 64;
    return bracket >= 0 && bracket < line.size()
        && (line.at(bracket) == QLatin1Char('(') || line.at(bracket) == QLatin1Char('['))
        && endBefore.match(line.mid(qMax(0, bracket - endsWithin), qMin(bracket, endsWithin)))
               .hasMatch();
}

// The clauses of a line of a right's cell, split where clauses says, each with where it begins.
QList<QPair<int, QString>> clausesOf(const QString &line, const QRegularExpression &clauses)
{
    QList<QPair<int, QString>> found;
    int from = 0;
    QRegularExpressionMatchIterator splits = clauses.globalMatch(line);
    while (splits.hasNext()) {
        const QRegularExpressionMatch split = splits.next();
        if (opensAfterEnd(line, split.capturedStart()))
            continue;
        found << qMakePair(from, line.mid(from, split.capturedStart() - from));
        from = split.capturedEnd();
    }
    return found << qMakePair(from, line.mid(from));
}

// A point that ends a sentence, not a word cut short before the kind it names ("быв. гос.
// собственность", "муницип. собственность").
const QString notCutShort = QStringLiteral(
    "(?<!(?<!\\p{L})гос)(?<!(?<!\\p{L})быв)(?<!(?<!\\p{L})муниц)(?<!(?<!\\p{L})муницип)"
    "(?<!(?<!\\p{L})федер)(?<!(?<!\\p{L})общ)(?<!(?<!\\p{L})совм)(?<!(?<!\\p{L})долев)");

// The entries of a right's cell. An entry begins a line; an encumbrance, or a clause on the
// right's own end ("право прекращено"), may begin after a comma, a point or a bracket as well,
// and another right after a semicolon or a point, or after a comma with a capital. A line or
// clause that begins with neither continues the entry before it; a clause on the right belongs
// to the right before it. What follows an encumbrance on its line in lower case says what it
// encumbers ("Ипотека; собственность, № 1"): it continues the encumbrance; a right written with
// a capital there is an entry of its own ("Ипотека в силу закона; Собственность, № 1"). A basis
// runs to the end of its line and continues the entry before it, whatever it names.
QList<RightEntry> rightEntries(const QString &cell)
{
    static const QRegularExpression basis(basisBegins, wordOptions);
    static const QRegularExpression clauses(
        QStringLiteral("[,;.(\\[]\\s*(?=%1|право\\b)|(?:;|%3\\.)\\s+(?=%2)|,\\s*(?=\\p{Lu})(?=%2)")
            .arg(encumbranceHeading, ownershipHeading, notCutShort),
        wordOptions);
    static const QRegularExpression encumbrance(QStringLiteral("^%1").arg(encumbranceHeading),
                                                wordOptions);
    static const QRegularExpression ownership(QStringLiteral("^%1").arg(ownershipHeading),
                                              wordOptions);
    static const QRegularExpression ofTheRight(QStringLiteral("^право\\b"), wordOptions);
    // The kind named again only to say it ended or passed ("Собственность прекращена
    // 15.05.2021", "собственность перешла к дочери") is no right of its own.
    static const QRegularExpression kindEnded(
        QStringLiteral("^%1\\s+(?:(?:прекращ|погаш|аннулир)\\p{L}*\\.?(?:\\s+(?:с\\s+)?[\\d./-]+"
                       "(?:\\s*г(?:ода?)?\\.?)?)?$|(?:переш|передан|продан|подарен|отчужд)\\p{L}*"
                       "(?!\\p{L}))")
            .arg(ownershipHeading),
        wordOptions);
    QList<RightEntry> entries;
    int lastRight = -1;
    const QStringList lines = rightLines(cell);
    for (int at = 0; at < lines.size(); ++at) {
        const QString &line = lines.at(at);
        int basisStart = basis.match(line).capturedStart();
        // A title in brackets after an end names what ended, as in a remark.
        if (basisStart > 0 && opensAfterEnd(line, line.left(basisStart).trimmed().size() - 1))
            basisStart = -1;
        bool firstClause = true;
        bool encumbranceLine = false;
        for (const auto &clause : clausesOf(line.left(basisStart), clauses)) {
            const QString text = clause.second.trimmed();
            if (text.isEmpty())
                continue;
            const int begins = clause.first + int(clause.second.indexOf(text.at(0)));
            const bool encumbers = encumbrance.match(text).hasMatch();
            encumbranceLine = encumbranceLine || (encumbers && firstClause);
            firstClause = false;
            if (entries.isEmpty() || encumbers
                || (ownership.match(text).hasMatch()
                    && (lastRight < 0 || !kindEnded.match(text).hasMatch())
                    && (!encumbranceLine || text.at(0).isUpper()))) {
                entries << RightEntry { text, encumbers, at, begins };
                if (!encumbers)
                    lastRight = entries.size() - 1;
                continue;
            }
            const int owner
                = (ofTheRight.match(text).hasMatch() || kindEnded.match(text).hasMatch())
                    && lastRight >= 0
                ? lastRight
                : entries.size() - 1;
            entries[owner].text += QLatin1Char('\n') + text;
        }
        if (basisStart < 0)
            continue;
        if (entries.isEmpty())
            entries << RightEntry { QString(), false, at, basisStart };
        entries.last().text += QLatin1Char('\n') + line.mid(basisStart);
    }
    return entries;
}

// The owner marked as a former one ("бывший собственник", "прежний правообладатель"); one named
// after the mark, or the mark after "у" or "от" ("приобретено у прежнего собственника"), is whom
// the right came from.
const QString formerOwner
    = QStringLiteral("(?<!(?<!\\p{L})у )(?<!(?<!\\p{L})от )(?:быв|прежн|предыдущ)\\w*\\.?\\s+"
                     "(?:собственник\\w*|собств\\.|правообладател\\w*|владел\\w*)"
                     "(?=\\s*(?:$|[,;.()\\[\\]\\n])|\\s+(?:до|по|с)\\s+\\d)");
// The owner said to be no owner ("не собственник с 15.05.2021", "Не является собственником",
// "собственником не является").
const QString notAnOwner = QStringLiteral(
    "(?<!\\p{L})(?:не\\s+(?:является\\s+)?(?:собственник|правообладател|владел)\\p{L}*"
    "|(?:собственник|правообладател|владел)\\p{L}*\\s+не\\s+является)(?!\\p{L})");

// The words of an owner's cell beside the name: in brackets, or after a comma, a semicolon or a
// line's end. A name's own words are not read for an end ("Погашев", "Бывалова").
QString besideTheName(const QString &cell)
{
    static const QRegularExpression aside(QStringLiteral("[(\\[{][^)\\]}]*|[,;\\n].*"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString said;
    QRegularExpressionMatchIterator found = aside.globalMatch(cell);
    while (found.hasNext())
        said += found.next().captured() + QLatin1Char('\n');
    return said;
}

// Whether an owner's cell, or the cell of the owner's kind, marks the owner as a former one, or
// says the owner sold or gave away the premises ("продал 01.02.2020"); one who left them
// ("выбыл") may be a resident who still holds the right.
bool marksFormerOwner(const QString &cell)
{
    static const QRegularExpression former(
        QStringLiteral("(?<!\\p{L})(?<!не )(?:%1|(?:прода|подари)л[аи]?(?!\\p{L}))|%2")
            .arg(formerOwner, notAnOwner),
        wordOptions);
    return former.match(withCyrillicWords(withoutInvisible(cell))).hasMatch();
}

// The things other than the ownership whose end or state a label may name anywhere in it: another
// right, a meter, a debt, a power of attorney, a resident's registration ("Дата прекращения права
// аренды", "Дата снятия счётчика с учёта", "Дата прекращения регистрации по месту жительства").
const QString otherSubjectWords
    = QStringLiteral(
          "(?:%1|сч[её]тчик|прибор\\p{L}*\\s+уч[её]т|показани|задолженност"
          "|доверенност|мест\\p{L}*\\s+(?:жительств|пребывани)|(?:регистрационн\\p{L}*|рег\\.)"
          "\\s*уч[её]т|прописк|проживани|жил(?:ец|ьц))")
          .arg(otherRightHeading);
const QRegularExpression &otherSubject()
{
    static const QRegularExpression subject(QStringLiteral("(?<!\\p{L})%1").arg(otherSubjectWords),
                                            wordOptions);
    return subject;
}

// The words of a label on a right's end ("Дата прекращения права", "Дата утраты права", "Снято
// с учёта", "Дата выбытия", "Дата продажи", "Дата закрытия записи", "Дата перехода права к
// другому лицу") and of one on its record's status ("Статус записи", "Актуальность записи",
// "Актуален", "Действителен"). A closing names the right or the record closed, as "закрытые
// сведения" are only kept back; a passing of the right names another it passed to, as the right
// passed to its owner as well.
const QString endLabelWords = QStringLiteral(
    "прекр|окончан|погаш|аннулир|утрат|утрач|снят|исключ|отчужд|удал|архив|срок\\w*\\s+действ"
    "|выбы|дата\\s+продаж|продан|закрыт\\w*(?:\\s+\\p{L}+)?\\s+(?:прав|запис)"
    "|(?:прав|запис)\\w*\\s+закрыт"
    "|переход\\w*(?:\\s+прав\\w*)?(?:\\s+собственност\\w*)?\\s+к\\s+(?:друг|ин|нов|приобретател"
    "|покупател)");
const QString statusLabelWords
    = QStringLiteral("статус|актуал|состояни|действу|действител|недейств|текущ");

// A sale or an alienation of the premises or a share: its owner's leaving ("Дата продажи
// квартиры", "Дата отчуждения помещения").
const QRegularExpression &premisesDisposed()
{
    static const QRegularExpression disposed(
        QStringLiteral(
            "(?<!\\p{L})(?:продаж|продан|отчужд)\\p{L}*\\s+(?:квартир|кв\\.|помещени|комнат"
            "|объект|дол)"),
        wordOptions);
    return disposed;
}

// What a label is about, when not the right and its record alone.
enum class LabelAbout { TheRight, Document, SomethingElse };

// A label is about a thing other than the right and its record, though it holds a word of an end
// or a status, where it begins with the object, the premises or an encumbrance, or names their
// status or end ("Статус объекта", "Дата погашения ипотеки", "Статус записи об ипотеке", "Дата
// актуальности сведений"), or names the right's start or the day its data stand at ("Действует
// с", "Актуально на", "Дата актуальности", "Дата начала действия права"). It is about a document
// where it names one, but for one on the right's end ("Основание", "Документ, подтверждающий
// право", not "Основание прекращения права").
LabelAbout labelAbout(const QString &label)
{
    return remembered(label, [](const QString &label) {
        static const QString thing
            = QStringLiteral("(?:объект|помещени|квартир|здани|сооружени|земельн|участ|%1)")
                  .arg(encumbranceHeading);
        static const QString document = QStringLiteral(
            "(?:документ|основани|реквизит|правоустанавлива|правоудостоверя|правоподтвержда)");
        static const QRegularExpression other(
            QStringLiteral("^(?:(?:дата|номер|вид|тип)\\s+)?%1|(?:%2|%3)\\p{L}*\\s+"
                           "(?:(?:запис|сведени)\\p{L}*\\s+(?:о|об)\\s+)?(?:%1|сведени|данн)"
                           "|(?:действу|действител|актуал)\\p{L}*\\s+(?:с|со|на|от)(?!\\p{L})"
                           "|дата\\s+(?:актуальност|состояни)"
                           "|(?<!\\p{L})(?:начал|возникновени)")
                .arg(thing, statusLabelWords, endLabelWords),
            wordOptions);
        static const QRegularExpression ofADocument(document, wordOptions);
        static const QRegularExpression onTheEnd(endLabelWords, wordOptions);
        const QString words = labelWords(label);
        if (premisesDisposed().match(words).hasMatch())
            return LabelAbout::TheRight;
        if (other.match(words).hasMatch() || otherSubject().match(words).hasMatch())
            return LabelAbout::SomethingElse;
        return ofADocument.match(words).hasMatch() && !onTheEnd.match(words).hasMatch()
            ? LabelAbout::Document
            : LabelAbout::TheRight;
    });
}

bool aboutSomethingElse(const QString &label)
{
    return labelAbout(label) != LabelAbout::TheRight;
}

// Whether a header or a label speaks of the end of the right, its registration, record or
// document, or of the owner's leaving, whatever other words it holds ("Дата гос. рег. прекращения",
// "Дата прекращения права, номер записи", "Реквизиты документа о прекращении права", "Дата
// выбытия собственника", "Собственник до").
bool speaksOfTheRightsEnd(const QString &words)
{
    static const QRegularExpression end(
        QStringLiteral("(?<!\\p{L})(?:прекр|окончани|погаш|аннулир|утрат|утрач|отчужд|выбы)"),
        wordOptions);
    static const QRegularExpression ofTheRight(
        QStringLiteral("(?<!\\p{L})(?:прав(?:о|а|у|ом|е)?(?!\\p{L})|собственност|собственник"
                       "|правообладател|владел|владени|регистрац|рег\\.|запис)"),
        wordOptions);
    static const QRegularExpression ownerUntil(
        QStringLiteral("^(?:собственник|правообладател|владел)\\p{L}*\\s+(?:до|по)$"), wordOptions);
    return (end.match(words).hasMatch() && ofTheRight.match(words).hasMatch())
        || ownerUntil.match(words).hasMatch() || premisesDisposed().match(words).hasMatch();
}

// Whether a header or a label names the right's end or its record's status: it speaks of the
// right's end, or each of its words is one of an end or a status, of the right or its record, of
// a day or a term, or a little word between them. Another word names the end or the state of
// something else ("Дата снятия показаний", "Статус собственника", "Актуальная площадь", "Дата
// актуализации").
bool namesTheEnd(const QString &label)
{
    return remembered(label, [](const QString &label) {
        static const QRegularExpression onTheEnd(
            QStringLiteral("%1|%2").arg(endLabelWords, statusLabelWords), wordOptions);
        static const QRegularExpression word(QStringLiteral("\\p{L}+"), wordOptions);
        static const QRegularExpression ofTheEnd(
            QStringLiteral(
                "^(?:(?:прекр|окончан|погаш|аннулир|утрат|утрач|снят|исключ|отчужд|удал|архив|выбы"
                "|продаж|продан|закрыт|переход|статус|актуал(?!из)|состояни|действ|недейств|текущ"
                "|сведени|основани|регистрац|государствен|дат|срок"
                "|отметк|признак)\\p{L}*|прав(?:о|а|у|ом|е)?|запис(?:ь|и|ью|ей)|собственност(?:ь|и)"
                "|уч["
                "её]т(?:а|е)?"
                "|лицу|собственнику|правообладателю|приобретателю|покупателю|владельцу"
                "|друг(?:ому|ое)|ин(?:ому|ое)|нов(?:ому|ое)|ли|с|со|о|об|к|на|по|до|и|в|от|егрн)$"),
            wordOptions);
        const QString words = labelWords(label);
        if (aboutSomethingElse(label))
            return false;
        if (speaksOfTheRightsEnd(words))
            return true;
        if (!onTheEnd.match(words).hasMatch())
            return false;
        QRegularExpressionMatchIterator each = word.globalMatch(words);
        while (each.hasNext()) {
            if (!ofTheEnd.match(each.next().captured()).hasMatch())
                return false;
        }
        return true;
    });
}

// What a label on a right's end or its record's status says with its value.
enum class EndSaid { InForce, Ended, InDoubt };

// The day a text begins with: "15.05.2021", "15/05/21", "2021-05-15", "2021.05.15", "3 марта
// 2020 г.";
// invalid without one. A month without its day is read as its first day ("марта 2020"), a year
// alone as its last ("2019 г.", "2019"), so that a right held until then is not taken as ended
// early; a year that a word follows is of something else ("1917 г. постройки").
QDate dateWritten(const QString &text)
{
    static const QRegularExpression date(
        QStringLiteral("^\\s*(?:(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4}|\\d{2})"
                       "|(\\d{4})[-.](\\d{2})[-.](\\d{2}))(?!\\d)"));
    static const QStringList months { "январ", "феврал", "март",    "апрел",  "ма",    "июн",
                                      "июл",   "август", "сентябр", "октябр", "ноябр", "декабр" };
    static const QRegularExpression inWords(
        QStringLiteral("^\\s*(?:(\\d{1,2})\\s+)?(январ|феврал|март|апрел|ма|июн|июл|август|сентябр"
                       "|октябр|ноябр|декабр)(?:[яе]|а|ь)?\\s+(\\d{4})(?!\\d)"),
        wordOptions);
    static const QRegularExpression yearAlone(
        QStringLiteral(
            "^\\s*(\\d{4})(?:\\s*(?:г\\.?|года?))?(?![\\p{L}\\d])(?=\\s*(?:$|[,;)\\]\\n]))"),
        wordOptions);
    const QRegularExpressionMatch words = inWords.match(text);
    if (words.hasMatch())
        return QDate(words.captured(3).toInt(), months.indexOf(words.captured(2).toLower()) + 1,
                     words.captured(1).isEmpty() ? 1 : words.captured(1).toInt());
    const QRegularExpressionMatch alone = yearAlone.match(text);
    if (alone.hasMatch())
        return QDate(alone.captured(1).toInt(), 12, 31);
    const QRegularExpressionMatch found = date.match(text);
    if (!found.hasMatch())
        return QDate();
    if (!found.captured(4).isEmpty())
        return QDate(found.captured(4).toInt(), found.captured(5).toInt(),
                     found.captured(6).toInt());
    const int year = found.captured(3).toInt();
    return QDate(found.captured(3).size() == 2 ? 2000 + year : year, found.captured(2).toInt(),
                 found.captured(1).toInt());
}

// Whether a right held until a day has ended: it has when the day is past or today; a day to
// come leaves it in doubt, as ownership has no term.
EndSaid heldUntil(const QDate &day)
{
    return day <= QDate::currentDate() ? EndSaid::Ended : EndSaid::InDoubt;
}

// The first day written right after a match of the pattern in the text; invalid when none is.
QDate firstDayAfter(const QString &text, const QRegularExpression &pattern)
{
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        // A day is written in a few words: only those are read.
        const QDate day = dateWritten(text.mid(matches.next().capturedEnd(), 64));
        if (day.isValid())
            return day;
    }
    return QDate();
}

// Whether the text holds a digit of any script.
bool holdsDigit(const QString &text)
{
    for (int at = 0; at < text.size(); ++at) {
        uint code = text.at(at).unicode();
        if (QChar::isHighSurrogate(code) && at + 1 < text.size()
            && text.at(at + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
            ++at;
        }
        if (QChar::isDigit(code))
            return true;
    }
    return false;
}

// Whether the text may name a term: it holds a day's digits and a word or a bracket a term
// begins with (see termEnd() and namesATerm()). A look for them costs far less than reading
// the words apart from other matters.
bool mayNameATerm(const QString &text)
{
    static const QRegularExpression begun(QStringLiteral("до|по|окончани|прекращени|\\("),
                                          wordOptions);
    const QString visible = withoutInvisible(text);
    return holdsDigit(visible) && begun.match(visible).hasMatch();
}

// The day a right's entry says it is held until ("до 15.05.2021", "с 01.02.2010 по 15.05.2021",
// "до марта 2020 г.", "дата окончания 01.02.2020", "(2015-2021)"); invalid when it names none. A
// basis names none of the right.
QDate termEnd(const QString &entry)
{
    static const QRegularExpression until(
        QStringLiteral(
            "(?<!\\p{L})(?:до|по|(?:дата\\s+)?(?:окончани|прекращени)\\p{L}*"
            "(?:\\s+прав\\p{L}*)?)\\s+|\\(\\s*\\d{4}\\s*[-\\x{2010}-\\x{2015}]\\s*(?=\\d{4}\\b)"),
        wordOptions);
    return firstDayAfter(withoutBasis(entry), until);
}

// The first day a text names anywhere ("№ 35-1 от 15.05.2021"); invalid when it names none.
QDate dayNamed(const QString &text)
{
    static const QRegularExpression dayBegins(QStringLiteral("(?<![\\p{L}\\d./-])(?=\\d)"),
                                              wordOptions);
    return firstDayAfter(text, dayBegins);
}

// Whether a right's entry names a day it is held until, read or not: "до 31.02.2021" and "по
// 15.05" are terms whose end cannot be placed. A share ("по 1/2 доле") is none.
bool namesATerm(const QString &entry)
{
    static const QRegularExpression term(
        QStringLiteral(
            "(?<!\\p{L})(?:до|по)\\s+(?:\\d{1,2}\\.\\d{1,2}(?!\\d)|\\d{1,2}[/-]\\d{1,2}[/-]\\d"
            "|\\d{1,2}\\s+(?:январ|феврал|март|апрел|ма[йя]|июн|июл|август|сентябр|октябр"
            "|ноябр|декабр))"),
        wordOptions);
    return term.match(withoutBasis(entry)).hasMatch();
}

bool marksFormerOwnerUnder(const QString &label, const QString &value);

// Whether a value under a label of the owner or of a status ("Статус собственника", "Отметка о
// собственнике", "Статус") marks the owner as a former one: "бывший", "прежний", "не
// собственник", "продал 15.05.2021".
bool marksFormerOwnerUnder(const QString &label, const QString &value)
{
    static const QRegularExpression ofTheOwner(
        QStringLiteral("(?<!\\p{L})(?:собственник|правообладател|владел|статус|отметк|признак)"),
        wordOptions);
    static const QRegularExpression former(
        QStringLiteral("^(?:(?:быв|прежн|предыдущ)\\p{L}*\\.?"
                       "|не\\s+(?:является\\s+)?(?:собственник|правообладател|владел)\\p{L}*(?:\\s*"
                       "\\(.*\\))?)$"),
        wordOptions);
    return ofTheOwner.match(labelWords(label)).hasMatch()
        && (former.match(value.simplified()).hasMatch()
            || (marksFormerOwner(value)
                && RightEndWords::read(value, RightEndWords::Place::Remark)
                    == RightEndWords::Says::Ended));
}

// Whether a header names a status or a state without whose it is ("Статус", "Состояние").
bool isBareStatus(const QString &header)
{
    static const QRegularExpression bare(QStringLiteral("^(?:статус|состояние)$"), wordOptions);
    return bare.match(labelWords(header)).hasMatch();
}

// A value that only asks ("?", "уточнить"): under a status the status itself is asked.
bool onlyAsks(const QString &value)
{
    static const QRegularExpression asks(QStringLiteral("^[\\s?]*(?:уточн\\p{L}*[\\s?.!]*)?$"),
                                         wordOptions);
    const QString said = withoutInvisible(value);
    return (said.contains(QLatin1Char('?'))
            || said.contains(QStringLiteral("уточн"), Qt::CaseInsensitive))
        && asks.match(said).hasMatch();
}

// A label on the end says it with a date or a word of an end, a status with a word of an end
// or of a record in force; "да" and "нет" answer the label's question ("Действует", "Архив").
// Nothing, a dash or the words for no data say no end. A term says the day the right is held
// until ("Срок действия права: до 15.05.2021", "Действует до: 15.05.2021", "Собственник до:
// 15.05.2021"), and so does the day of the end: one to come leaves the end in doubt. A document
// of the end ("Документ о прекращении права: Договор купли-продажи от 15.05.2021") says it. Any
// other value, a day beside words of another matter among them ("льгота до 01.02.2020"), leaves
// the end in doubt, but under a status that names nothing else.
EndSaid endSaid(const QString &header, const QString &value)
{
    static const QRegularExpression term(
        QStringLiteral("срок\\w*\\s+действ|(?:действу|действител|актуал)\\w*\\s+(?:до|по)(?!\\p{L})"
                       "|^(?:собственник|правообладател|владел)\\p{L}*\\s+(?:до|по)$"),
        wordOptions);
    static const QRegularExpression document(QStringLiteral("^(?:документ|основани|реквизит)"),
                                             wordOptions);
    static const QRegularExpression documentNamed(
        QStringLiteral("(?<!\\p{L})(?:%1)|№").arg(documentTitle), wordOptions);
    static const QRegularExpression until(QStringLiteral("^(?:до|по)\\s+(?=\\d)"), wordOptions);
    static const QRegularExpression status(statusLabelWords, wordOptions);
    static const QRegularExpression inForceAsked(
        QStringLiteral("(?<!не)(?<!не )(?:актуал|действу|действител|текущ)"), wordOptions);
    // A status in force in words of a record in force, the record named before or after them
    // ("Актуальная запись", "Запись актуальна", "Актуальная (зарегистрирована)").
    static const QRegularExpression inForceWords(
        QStringLiteral("^(?:запис\\w*\\s+)?(?:(?:(?:актуал|действующ|действует|действител"
                       "|зарегистрирован|текущ)\\w*|(?:ранее\\s+)?учт[её]нн\\w*)(?:\\s+|$))+"
                       "(?:запис\\w*)?$"),
        wordOptions);
    static const QRegularExpression none(
        QStringLiteral("^(?:[-\\x{2010}-\\x{2015}\\x{2212}]*|нет\\s+(?:данных|сведений)"
                       "|(?:(?:данные|сведения)\\s+)?отсутству\\w*|не\\s+указан\\w*"
                       "|не\\s+(?:прекращ|погаш|аннулир|утрач|снят|окончен|исключ)\\w*)$"),
        wordOptions);
    static const QRegularExpression pointAfter(QStringLiteral("\\.$"));
    static const QRegularExpression aside(QStringLiteral("[(),]"));
    const QString said
        = value.toLower().replace(aside, QStringLiteral(" ")).simplified().remove(pointAfter);
    const QString label = labelWords(header);
    // A status or a state named without whose it is ("Статус", "Состояние") says nothing of the
    // right but in the words of its value that speak of the right or agree with it, as a remark
    // does: "удовлетворительное" is the premises' state, "исключён из членов ТСЖ" the owner's
    // state in another matter.
    if (isBareStatus(header)) {
        if (onlyAsks(value))
            return EndSaid::InDoubt;
        switch (RightEndWords::read(value, RightEndWords::Place::Remark)) {
        case RightEndWords::Says::Ended:
            return EndSaid::Ended;
        case RightEndWords::Says::Unsettled:
            return EndSaid::InDoubt;
        default:
            return EndSaid::InForce;
        }
    }
    // A value hedged, or with words beside an end that the reader does not know, leaves it unread
    // ("15.05.2021 (уточнить)"); words of an end end the right under any label on the end
    // ("Бывший собственник", "продал квартиру", "снято"), unless they call it in force as well.
    const RightEndWords::Says words = RightEndWords::read(value, RightEndWords::Place::EndColumn);
    // "20.05.2025?": a day asked is no day told.
    if (words == RightEndWords::Says::Unsettled || value.contains(QLatin1Char('?')))
        return EndSaid::InDoubt;
    // "нет / 12.03.2019", "12.03.2019 (не прекращено)": no end, and a day of one.
    static const QRegularExpression denial(QStringLiteral("^(?:нет|ложь)(?!\\p{L})"));
    if ((words == RightEndWords::Says::Denied || denial.match(said).hasMatch())
        && dayNamed(said).isValid())
        return EndSaid::InDoubt;
    // "нет данных о прекращении", "не прекращено": an end named only to deny it.
    if (words == RightEndWords::Says::Denied)
        return EndSaid::InForce;
    const bool asksInForce = inForceAsked.match(label).hasMatch();
    // Words of an end under a label asking whether the record holds, answered "да", or beside
    // words of a record in force, say both: "Актуален: да, прекращено 15.05.2021".
    static const QRegularExpression yes(QStringLiteral("^(?:да|истина)(?!\\p{L})"));
    if (words == RightEndWords::Says::Ended)
        return inForceAsked.match(said).hasMatch() || (asksInForce && yes.match(said).hasMatch())
            ? EndSaid::InDoubt
            : EndSaid::Ended;
    // How the right passed, named under a label on its end: "Прекращение права: дарение".
    if (RightEndWords::tellsHowItPassed(value))
        return EndSaid::Ended;
    // A status of a record asks nothing: "Статус записи: да" answers no question.
    static const QRegularExpression stateNamed(QStringLiteral("^(?:статус|состояни)"), wordOptions);
    const bool yesOrNo = said == QStringLiteral("да") || said == QStringLiteral("истина")
        || said == QStringLiteral("нет") || said == QStringLiteral("ложь");
    if (yesOrNo && !asksInForce && stateNamed.match(label).hasMatch())
        return EndSaid::InDoubt;
    if (said == QStringLiteral("да") || said == QStringLiteral("истина"))
        return asksInForce ? EndSaid::InForce : EndSaid::Ended;
    if (said == QStringLiteral("нет") || said == QStringLiteral("ложь"))
        return asksInForce ? EndSaid::Ended : EndSaid::InForce;
    if (none.match(said).hasMatch())
        return EndSaid::InForce;
    const QDate day = dateWritten(QString(said).remove(until));
    if (day.isValid() && (term.match(label).hasMatch() || until.match(said).hasMatch()))
        return heldUntil(day);
    // "актуально, ипотека погашена": another matter's words beside say nothing of the record.
    if (status.match(label).hasMatch())
        return inForceWords
                   .match(RightEndWords::withoutOtherMatters(value)
                              .toLower()
                              .replace(aside, QStringLiteral(" "))
                              .simplified()
                              .remove(pointAfter))
                   .hasMatch()
            ? EndSaid::InForce
            : EndSaid::InDoubt;
    // A day beside words of another matter is no day of the right's end.
    if (!document.match(label).hasMatch() && words == RightEndWords::Says::OtherMatter)
        return EndSaid::InDoubt;
    const QDate named = dateWritten(said).isValid() ? dateWritten(said) : dayNamed(said);
    if (named.isValid())
        return heldUntil(named);
    // The number of the end's record is written only once the end is registered.
    static const QRegularExpression numbered(QStringLiteral("№|(?<!\\p{L})номер"), wordOptions);
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (numbered.match(label).hasMatch() && digit.match(said).hasMatch())
        return EndSaid::Ended;
    return document.match(label).hasMatch() && documentNamed.match(said).hasMatch()
        ? EndSaid::Ended
        : EndSaid::InDoubt;
}

// Whether a label or a header names another matter, whose values are about it ("Льготы: до
// 01.02.2020", "Газ: прекращено"). A remark's label, or one of a day or a term, says nothing of
// what its value is about.
bool namesAnotherMatter(const QString &label)
{
    const RightEndWords::Place place = RightEndWords::placeOfColumn(labelWords(label));
    return place == RightEndWords::Place::OtherMatter || place == RightEndWords::Place::Encumbrance;
}

// What the labels on the right's end or its record's status in a right's entry say:
// "Дата прекращения права: 01.02.2020", "Актуальность записи: неактуальна", "Статус записи:
// на регистрации". doubt gets the first label whose value is not known, with the value; rest
// gets the entry without these labels and their values, whose words then say no more. A basis
// is no such label.
EndSaid labelledEnd(const QString &entry, QString *doubt, QString *rest)
{
    static const QRegularExpression labelled(
        QStringLiteral("(?:^|(?<=[\\n,;(]))[ \\t]*((?:[\\p{L}\\p{N}.\\-/?№]+,?[ "
                       "\\t]+){0,8}[\\p{L}\\p{N}.\\-/?№]+"
                       "(?:[ \\t]*\\([^()\\n:]*\\))?)[ \\t]*:[ \\t]*([^\\n,;)]*)"),
        wordOptions);
    static const QRegularExpression basis(
        QStringLiteral("^(?:основани|документ|реквизит|правоустанавлива|правоудостоверя"
                       "|правоподтвержда)"),
        wordOptions);
    EndSaid said = EndSaid::InForce;
    rest->clear();
    QRegularExpressionMatchIterator labels = labelled.globalMatch(entry);
    int kept = 0;
    while (labels.hasNext()) {
        const QRegularExpressionMatch found = labels.next();
        const QString label = found.captured(1);
        // A record's number with colons ("Собственность, № 35:24:0264518:235-35/053/2019-3") is
        // no label.
        static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
        if ((basis.match(label).hasMatch() && !namesTheEnd(label))
            || !word.match(label.section(QLatin1Char(','), -1)).hasMatch())
            continue;
        // A label of another matter is a clause of it ("Газ: прекращено"), read with the others;
        // the words after the label's last comma are what its value is about.
        const bool aside = aboutSomethingElse(label);
        const QString nearest = label.section(QLatin1Char(','), -1);
        if (!aside && !namesTheEnd(nearest) && namesAnotherMatter(nearest))
            continue;
        // A value in the words of an end says it under any label ("Вид записи: архивная"), but
        // one about something else says nothing of the right, nor does an end that names it
        // after its colon ("Погашено: долг").
        const QString value = found.captured(2);
        const RightEndWords::Says words
            = RightEndWords::read(value, RightEndWords::Place::EndColumn);
        const bool other = aside
            || (words == RightEndWords::Says::OtherMatter
                && RightEndWords::read(label, RightEndWords::Place::EndColumn)
                    == RightEndWords::Says::Ended);
        const bool former = marksFormerOwnerUnder(label, value);
        if (!other && !former && !namesTheEnd(label) && words != RightEndWords::Says::Ended)
            continue;
        *rest += entry.midRef(kept, found.capturedStart(1) - kept);
        kept = found.capturedEnd(2);
        if (other)
            continue;
        const EndSaid one = former ? EndSaid::Ended : endSaid(label, value);
        if (one == EndSaid::Ended)
            said = one;
        else if (one == EndSaid::InDoubt && said == EndSaid::InForce) {
            said = one;
            *doubt
                = QStringLiteral("%1: %2").arg(label.simplified(), found.captured(2).simplified());
        }
    }
    *rest += entry.midRef(kept);
    return said;
}

// What a cell of a column beside the right says of it (see
// RegisterExtractReader::otherColumns): a remark or an owner's status by its own words, a column
// on the end or on the record's status as its label reads the value; an owner marked former ends
// the right under either.
// Whether a name is the owner's, or may be one of his family's: the same surname, whatever its
// case and initials ("Иванов И.И." beside "Иванов Иван Иванович").
bool sameSurname(const QString &name, const QString &owner)
{
    const auto surname = [](const QString &text) {
        QString word = text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower();
        word.replace(QChar(0x0451), QChar(0x0435));
        return word.remove(QRegularExpression(QStringLiteral("[^\\p{L}-]")));
    };
    const QString one = surname(name);
    const QString other = surname(owner);
    if (one.size() < 2 || other.size() < 2)
        return false;
    const QString &longer = one.size() > other.size() ? one : other;
    const QString &shorter = one.size() > other.size() ? other : one;
    return longer.startsWith(shorter) && longer.size() - shorter.size() <= 2;
}

// What a column on a person who gave the premises away, held them before or died ("Продавец",
// "Даритель", "Прежний собственник", "Дата смерти", "Умер"), or on a claim on the right or an
// objection to it ("Правопритязания"), says by its value: a death or a claim told in any value
// but none, the owner named as the one who left, or a bare yes, leave the right open; one who
// left named apart is another person, and says nothing of the owner's right. No answer for a
// column of none of these, or a value it does not settle.
std::optional<RightEndWords::Says> leftOrDiedSays(const QString &labelSaid, const QString &value,
                                                  const QString &owner)
{
    static const QRegularExpression left(
        QStringLiteral("^(?:продав|дарител|наследодател|отчуждател|рентополучател"
                       "|получател\\p{L}*\\s+ренты|правопредшественник"
                       "|(?:быв|прежн|предыдущ)\\p{L}*\\.?\\s+(?:собственник|собств\\.?"
                       "|правообладател|владел))"),
        wordOptions);
    // A death, or an heir, who comes after one.
    static const QRegularExpression died(
        QStringLiteral("(?<!\\p{L})(?:смерт|умер|скончал|мертв|мёртв|наследник)"), wordOptions);
    static const QRegularExpression yes(QStringLiteral("^(?:да|\\+|1|есть|имеется)$"), wordOptions);
    static const QRegularExpression none(
        QStringLiteral(
            "^(?:[-\\x{2010}-\\x{2015}\\x{2212}.\\s]*|нет|н/д|0|не\\s+\\p{L}+"
            "|(?:(?:данные|сведения)\\s+)?отсутству\\p{L}*|не\\s+зарегистрирован\\p{L}*)$"),
        wordOptions);
    static const QRegularExpression name(
        QStringLiteral("^\\p{Lu}[\\p{L}-]+(?:\\s+\\p{Lu}[\\p{L}.-]*){0,3}$"));
    const QString said = value.simplified();
    if (none.match(said).hasMatch())
        return std::nullopt;
    if (died.match(labelSaid).hasMatch() || RightEndWords::namesAClaim(labelSaid))
        return RightEndWords::Says::Unsettled;
    if (!left.match(labelSaid).hasMatch())
        return std::nullopt;
    if (yes.match(said).hasMatch() || sameSurname(said, owner))
        return RightEndWords::Says::Unsettled;
    return name.match(said).hasMatch() ? std::optional(RightEndWords::Says::Nothing) : std::nullopt;
}

RightEndWords::Says besideSays(const QString &label, const QString &cell, bool remark,
                               const QString &owner = QString())
{
    const QString value = withCyrillicWords(withoutInvisible(cell));
    // A status or a passing only asked, or a passing's day asked ("12.03.2019?").
    static const QRegularExpression status(statusLabelWords, wordOptions);
    static const QRegularExpression passing(QStringLiteral("переход\\p{L}*\\s+прав"), wordOptions);
    const QString labelSaid = labelWords(label);
    const bool passingAsked = value.contains(QLatin1Char('?')) || onlyAsks(value);
    if ((onlyAsks(value) && status.match(labelSaid).hasMatch())
        || (passingAsked && passing.match(labelSaid).hasMatch()))
        return RightEndWords::Says::Unsettled;
    if (const auto left = leftOrDiedSays(labelSaid, value, owner))
        return *left;
    // A remark, an owner's status or a bare status ("Статус") says what its words settle, read
    // under its header.
    if (remark || isBareStatus(label))
        return RightEndWords::read(value, RightEndWords::placeOfColumn(labelWords(label)), owner);
    // A column on the end reads its value by its label, unless the value's words leave it open,
    // deny the end, say it was another matter's, or end the right where the label does not; or
    // the header names the end of something besides the right ("Дата прекращения регистрации",
    // "Дата отключения газа").
    const EndSaid said
        = marksFormerOwnerUnder(label, value) ? EndSaid::Ended : endSaid(label, value);
    const RightEndWords::Says words
        = RightEndWords::read(value, RightEndWords::Place::EndColumn, owner);
    const bool ofAnotherThing
        = RightEndWords::placeOfColumn(labelWords(label)) == RightEndWords::Place::UnknownHeader
        && !RightEndWords::namesWhoseEnd(labelWords(label));
    if (said == EndSaid::InDoubt || words == RightEndWords::Says::Unsettled
        || (said == EndSaid::Ended
            && (words == RightEndWords::Says::Denied || words == RightEndWords::Says::OtherMatter
                || ofAnotherThing))
        || (said == EndSaid::InForce && words == RightEndWords::Says::Ended))
        return RightEndWords::Says::Unsettled;
    return said == EndSaid::Ended ? RightEndWords::Says::Ended : RightEndWords::Says::Nothing;
}

// How a right's cell reads: the right that stands, the rights in force where more than one
// does, or that every right of the cell has ended; doubt names a label that leaves the end of a
// right not ended in doubt. An encumbrance ends no right, whatever it says of its own end.
struct RightRead
{
    QString right;
    QStringList standing;
    bool ended = false;
    QString doubt;
};

// Whether an encumbrance's entry tells of an end that is not the encumbrance's own: that end may
// be the right's ("ипотека погашена 01.02.2020, прекращено 15.05.2021 (дарение)", "Собственность,
// аренда, прекращено"); "ипотека снята, запись погашена" is the encumbrance's. It is read with
// the clauses before it on its line, but those it opens a bracket after.
bool endBesideEncumbrance(const QStringList &lines, const RightEntry &entry, const QString &owner)
{
    const QString before = lines.value(entry.line).left(entry.from);
    return RightEndWords::read(before.trimmed().endsWith(QLatin1Char(',')) ? before + entry.text
                                                                           : entry.text,
                               RightEndWords::Place::RightsCell, owner)
        >= RightEndWords::Says::Ended;
}

RightRead readRight(const QString &written, const QString &owner)
{
    RightRead read;
    const QString cell = withCyrillicWords(written);
    const QList<RightEntry> entries = rightEntries(cell);
    const auto firstRight
        = std::find_if(entries.cbegin(), entries.cend(),
                       [](const RightEntry &entry) { return !entry.encumbrance; });
    // A cell of encumbrances only is no ownership, whatever they say of it.
    if (firstRight == entries.cend()) {
        read.right = cell;
        return read;
    }
    int rights = 0;
    const QStringList lines = rightLines(cell);
    for (const RightEntry &entry : entries) {
        if (entry.encumbrance) {
            if (read.doubt.isEmpty() && endBesideEncumbrance(lines, entry, owner))
                read.doubt = entry.text.simplified();
            continue;
        }
        ++rights;
        QString doubt;
        QString unlabelled;
        const EndSaid labelled = labelledEnd(entry.text, &doubt, &unlabelled);
        // Words that cannot name a term are not read apart from other matters to find one.
        const QString ownWords
            = mayNameATerm(unlabelled) ? RightEndWords::withoutOtherMatters(unlabelled) : QString();
        const QDate until = termEnd(ownWords);
        // The entry's words say an end only where they settle it; a label's value or a term's day
        // read by its form says one the words do not contradict.
        const RightEndWords::Says words
            = RightEndWords::read(entry.text, RightEndWords::Place::RightsCell, owner);
        const bool byForm
            = labelled == EndSaid::Ended || (until.isValid() && heldUntil(until) == EndSaid::Ended);
        if (words == RightEndWords::Says::Ended
            || (byForm && words != RightEndWords::Says::Unsettled
                && words != RightEndWords::Says::Denied))
            continue;
        read.standing << entry.text;
        if (doubt.isEmpty()
            && (byForm || words == RightEndWords::Says::Unsettled || until.isValid()
                || namesATerm(ownWords)))
            doubt = entry.text.simplified();
        if (read.doubt.isEmpty())
            read.doubt = doubt;
    }
    read.ended = read.standing.isEmpty();
    // A single right keeps the whole cell, its encumbrances' remarks included, but for the
    // encumbrances written before it.
    if (rights > 1)
        read.right = read.standing.value(0);
    else if (firstRight == entries.cbegin())
        read.right = cell;
    else
        read.right
            = lines.mid(firstRight->line).join(QLatin1Char('\n')).mid(qMax(0, firstRight->from));
    return read;
}

// The owner's name as said, to tell words for no name: without invisible characters, quotes
// around it and punctuation after it, its blanks tidied and none around a slash, in lower case.
QString saidName(const QString &name)
{
    static const QRegularExpression quotes(
        QStringLiteral("^[\"'«»„“”‘’\\s]+|[\"'«»„“”‘’.,;:!\\s]+$"));
    static const QRegularExpression slash(QStringLiteral("\\s*[/\\x{2044}\\x{2215}]\\s*"));
    return withCyrillicWords(withoutInvisible(name))
        .simplified()
        .remove(quotes)
        .replace(slash, QStringLiteral("/"))
        .toLower();
}

// A name of somebody holds a letter: a dash, a point, a zero or a question mark stands for a
// name the extract does not give, and so do the words that say the owner is not known, and a
// kind of owner given alone where the name should stand ("Физическое лицо").
bool namesSomebody(const QString &name)
{
    static const QRegularExpression unknown(
        QStringLiteral(
            "^(?:н/д|n/a|нет\\s+(?:данных|сведений)|не\\s*извест\\w*"
            "|(?:физическое|юридическое)\\s+лицо|фл|юл"
            "|гражданин(?:\\s+(?:рф|российской\\s+федерации))?"
            "|не\\s+указан\\w*(?:\\s*\\(.*\\))?|нет"
            "|(?:правообладател|собственник)\\w*(?:\\s+(?:не\\s+(?:установлен|определ[её]н|выявлен)"
            "\\w*|отсутству\\w*))?|неизвестн\\w*\\s+(?:правообладател|собственник)\\w*"
            "|(?:бесхозя[йи]н|вымороч)\\w*(?:\\s+(?:имуществ|недвижимо|помещени|объект)\\w*)?"
            "|\\[?(?:сведения|данные|фио|имя)\\s+(?:скрыт|закрыт)\\w*\\]?|[хx]{3,}|фио|\\p{L}"
            "|(?:правообладател\\w*\\s*:\\s*)?(?:сведения|данные)\\b.*"
            "\\b(?:отсутству\\w*|не\\s+предоставлен\\w*))$"),
        wordOptions);
    if (unknown.match(saidName(name)).hasMatch())
        return false;
    const QVector<uint> codes = name.toUcs4();
    return std::any_of(codes.cbegin(), codes.cend(), [](uint code) {
        return QChar::isLetter(code) && !isBlankText(QString::fromUcs4(&code, 1));
    });
}

// The blanks a sheet puts between words, of every width.
const QString blank
    = QStringLiteral("[ \\t\\x{00A0}\\x{2000}-\\x{200A}\\x{202F}\\x{205F}\\x{3000}]");

// An owner's cell as it is read: its letters composed ("й" typed as "и" and its mark) and without
// stress marks, without invisible characters, each line break a line feed, the quotes a CSV
// export doubles single, look-alike letters folded.
QString ownerCellText(const QString &cell)
{
    static const QRegularExpression lineBreaks(
        QStringLiteral("\\r\\n|[\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    static const QRegularExpression marks(QStringLiteral("\\p{Mn}"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return withLookAlikesFolded(
               withoutInvisible(cell.normalized(QString::NormalizationForm_C).remove(marks)))
        .replace(QStringLiteral("\"\""), QStringLiteral("\""))
        .replace(lineBreaks, QStringLiteral("\n"));
}

// How closely a text must read as a person's name.
enum class NameForm {
    // With a patronymic or with initials: no organisation's name reads so.
    Full,
    // Any two or three words of a name ("Смит Джон").
    Words,
    // Or a surname alone, where it is the whole cell.
    SurnameAlone
};

// A citizenship after a person's name names a state, not another person: "гражданин
// Азербайджанской Республики", "гражданка РФ".
const QString citizenship = QStringLiteral(
    "(?:гражданин|гражданка|гражданство|подданн\\p{L}*)\\s+(?:[\\p{L}-]+\\s+)*?(?:республик"
    "|федераци|королевств|государств|штат|эмират|рф(?!\\p{L})|росси)[\\p{L}-]*(?:\\s+[\\p{L}-]+)*");

// One person's name: a surname, a given name and perhaps a patronymic ("Алиев Рашид Гасан
// оглы"), or a surname with initials, with or without points ("Иванов И.И.", "И. И. Иванов",
// "Иванов И И"); perhaps "гр." before it, a former surname in brackets after the surname, and a
// birth date, a share or a remark in brackets after it, and a point or a comma that ends it. A
// surname may be of one letter ("О Сон Ми") and begin with a particle ("ван дер Берг Ханс",
// "аль-Фаси Ахмед").
bool isPersonName(const QString &text, NameForm form)
{
    static const QRegularExpression title(
        QStringLiteral("^(?:гр(?:-н|-ка)?\\.|гражданин|гражданка)\\s*"), wordOptions);
    static const QRegularExpression formerSurname(
        QStringLiteral("^(\\p{L}+(?:-\\p{L}+)*)\\s*\\([^()]*\\)(?=\\s)"), wordOptions);
    static const QRegularExpression after(
        QStringLiteral("[\\s,;\\-\\x{2010}-\\x{2015}]*(?:\\([^()]*\\)"
                       "|(?:(?:дата\\s+рождения|д\\.\\s*р\\.)\\s*:?\\s*)?\\d{1,2}\\.\\d{1,2}\\."
                       "\\d{4}(?:\\s*г\\.?)?(?:\\s*(?:г\\.\\s*р\\.?|года\\s+рождения))?"
                       "|\\d{4}\\s*(?:г\\.?\\s*р\\.?|года\\s+рождения)"
                       "|(?:дол\\p{L}*\\s*(?:в\\s+праве\\s*)?:?\\s*)?\\d+\\s*[/\\x{2044}\\x{2215}]"
                       "\\s*\\d+(?:\\s+дол\\p{L}*)?|%1)$")
            .arg(citizenship),
        wordOptions);
    // The particles a surname may begin with, written in lower case.
    static const QRegularExpression particles(
        QStringLiteral("(?<!\\S)(?:ван|фон|дер|ден|де|дель|делла|ди|да|дю|дос|ла|ле|тер|тен|аль|эль"
                       "|ибн|бен|бин|van|von|der|den|de|di|da|du|la|le)\\s+(?=\\p{L})"));
    // Or with a capital as the name's first word or after the initials ("Де Лука М.", "Ибн Сина
    // Абу Али", "М.Де Лука").
    static const QRegularExpression firstParticle(
        QStringLiteral("(?:^|(?<=\\p{Lu}\\.))\\s*(?:Ван|Фон|Де|Дель|Делла|Ди|Да|Дю|Ла|Ле|Аль|Эль|"
                       "Ибн|Бен)\\s+(?=\\p{Lu}\\p{Ll})"),
        QRegularExpression::UseUnicodePropertiesOption);
    // A particle written close after the initials ("П.Г.ван дер Линден").
    static const QRegularExpression particleAfterInitials(
        QStringLiteral("(?<=\\p{Lu}\\.)(?=\\p{Ll})"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression endingPoint(QStringLiteral("(?<=\\p{L}{2})[.,;:]+$"));
    static const QString word
        = QStringLiteral("(?:\\p{Ll}{1,3}['’-])?\\p{Lu}['’]?\\p{L}+(?:[-'’]\\p{L}+)*");
    static const QString initial = QStringLiteral("\\p{Lu}(?:\\.|(?=\\s|$))");
    static const QString patronymic
        = QStringLiteral(
              "\\p{Lu}\\p{L}+(?:вич|вна|чна|ична|ич)(?:\\s+(?:оглы|кызы|гызы|кизи|угли|улы|уулу))?"
              "|%1\\s+(?:оглы|кызы|гызы|кизи|угли|улы|уулу)")
              .arg(word);
    static const QRegularExpression full(
        QStringLiteral(
            "^(?:(?:%1|\\p{Lu})\\s+%1(?:\\s+%1)?\\s+(?:%3)|%1\\s+%2\\s*(?:%2)?%4|\\p{Lu}\\s+\\p{Lu}"
            "\\.\\s*\\p{Lu}\\."
            "|%2\\s*(?:%2\\s*)?%1|\\p{Lu}\\.\\s*\\p{Lu}\\.\\s+\\p{Lu})$")
            .arg(word, initial, patronymic,
                 QStringLiteral("(?:\\s+(?:оглы|кызы|гызы|кизи|угли|улы|уулу))?")),
        QRegularExpression::UseUnicodePropertiesOption);
    // Two, three or four words ("Гарсия Лопес Хуан Карлос"), a one-letter surname or given name
    // among them ("О Сон Ми", "Ан Е Ли").
    static const QRegularExpression words(
        QStringLiteral("^(?:%1(?:\\s+%1){1,3}(?:\\s+(?:оглы|кызы|гызы|кизи|угли|улы|уулу))?"
                       "|\\p{Lu}\\s+%1\\s+%1|%1\\s+\\p{Lu}\\s+%1)$")
            .arg(word),
        QRegularExpression::UseUnicodePropertiesOption);
    // Four words are two persons when the third is a surname: the first again, or one in the
    // form of a Russian surname ("Смит Джон Смит Мэри", "Иванов Иван Петрова Анна").
    static const QRegularExpression surnameForm(
        QStringLiteral("(?:ов|ев|ёв|ин|ын|ова|ева|ёва|ина|ына|ский|ская|цкий|цкая)$"), wordOptions);
    static const QRegularExpression patronymicSuffix(
        QStringLiteral("\\s(?:оглы|кызы|гызы|кизи|угли|улы|уулу)$"), wordOptions);
    static const QRegularExpression alone(QStringLiteral("^%1$").arg(word),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QString said = text.simplified()
                       .remove(title)
                       .replace(particleAfterInitials, QStringLiteral(" "))
                       .remove(firstParticle)
                       .remove(particles);
    said.replace(formerSurname, QStringLiteral("\\1"));
    for (QRegularExpressionMatch found; (found = after.match(said)).hasMatch();)
        said.truncate(found.capturedStart());
    said.remove(endingPoint);
    // The ending of a patronymic is written in either case.
    const QRegularExpressionMatch suffix = patronymicSuffix.match(said);
    if (suffix.hasMatch())
        said.replace(suffix.capturedStart(), suffix.capturedLength(), suffix.captured().toLower());
    if (full.match(said).hasMatch())
        return true;
    if (form == NameForm::Full)
        return false;
    const QStringList parts = said.split(QLatin1Char(' '));
    if (parts.size() == 4 && words.match(said).hasMatch()
        && (parts.at(2).startsWith(parts.at(0).left(qMax(2, parts.at(0).size() - 1)),
                                   Qt::CaseInsensitive)
            || surnameForm.match(parts.at(2)).hasMatch()))
        return false;
    return words.match(said).hasMatch()
        || (form == NameForm::SurnameAlone && alone.match(said).hasMatch());
}

// The legal forms of organisations, and the words that name a body or a public owner.
const QString legalForm
    = QStringLiteral("(?:ООО|ОАО|ЗАО|ПАО|АО|НАО|ИП|ТСЖ|ТСН|ЖСК|ГУП|МУП|ФГУП|ГБУ|"
                     "МБУ|МКУ|ГКУ|ФГБУ|АНО|НКО|СНТ|НП)");
// The words of a form that its name follows.
const QString formWord = QStringLiteral(
    "(?:общество|товарищество|кооператив|учреждение|предприятие|компания|фонд|банк|бюро"
    "|корпорация|партн[её]рство|объединение|организация|образование|коллегия|союз|ассоциация)");
const QString bodyWord = QStringLiteral(
    "(?:общество|товарищество|кооператив|учреждение|предприятие|компания|фонд|банк|администрация"
    "|бюро|министерство|департамент|комитет|управление|агентство|корпорация|партн[её]рство"
    "|объединение|организация|служба|федерация|образование|субъект|округ|поселение"
    "|предприниматель|коллегия|союз|ассоциация|город|область|край|республика|район|поселок"
    "|посёлок|село|сельсовет)");
// The cities that are regions of their own, owners by their bare names.
const QString federalCity = QStringLiteral("(?:москва|санкт-петербург|севастополь)");

// Whether a part of an owner's cell begins with the name of an organisation: its legal form,
// or a word that names a body or a public owner ("Муниципальное образование", "Российская
// Федерация", "Адвокатское бюро", "Московская область", "Город Москва", "г. Москва"), or ends
// with its legal form in brackets ("Банк ВТБ (ПАО)").
bool beginsAsOrganisation(const QString &part)
{
    static const QRegularExpression organisation(
        QStringLiteral("^%1(?!\\p{L})|\\(%1\\)$|^(?:[\\p{L}-]+\\s+){0,2}%2(?!\\p{L})"
                       "|^г\\.\\s*(?=\\p{L})|^%3(?!\\p{L})")
            .arg(legalForm, bodyWord, federalCity),
        wordOptions);
    return organisation.match(part.simplified()).hasMatch();
}

// Whether a part is an organisation's form without its name, which follows it
// ("Общество с ограниченной ответственностью" above "«Ромашка»", "Муниципальное образование,").
bool isFormAlone(const QString &part)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:%1|(?:[\\p{L}-]+\\s+){0,2}%2(?:\\s+с\\s+ограниченной\\s+"
                       "ответственностью)?)$")
            .arg(legalForm, formWord),
        wordOptions);
    return form.match(part.simplified()).hasMatch();
}

// Whether a part names an organisation by its legal form and a word of its kind ("ПАО Банк",
// "АО Страховая компания"): the organisation is named, and a person after it is another owner.
bool namedByKindWord(const QString &part)
{
    static const QRegularExpression named(
        QStringLiteral("^%1\\s+(?:[\\p{L}-]+\\s+){0,1}%2$").arg(legalForm, formWord), wordOptions);
    return named.match(part.simplified()).hasMatch();
}

// Whether a part names a public owner: the state, a region, a city or a municipality.
bool isPublicOwner(const QString &part)
{
    static const QRegularExpression owner(
        QStringLiteral(
            "^(?:российская\\s+федерация|субъект|муниципальн\\w*\\s+образовани|город|г\\."
            "|(?:[\\p{L}-]+\\s+){0,2}(?:область|край|республика|округ|район|поселение)|%1)"
            "(?!\\p{L})")
            .arg(federalCity),
        wordOptions);
    return owner.match(part.simplified()).hasMatch();
}

// Whether a part names a body that acts for a public owner ("Министерство обороны", "ГБУ
// «Жилищник»"), which a slash joins to the owner it acts for.
bool isPublicBody(const QString &part)
{
    static const QRegularExpression body(
        QStringLiteral("^(?:(?:ГУП|МУП|ФГУП|ГБУ|МБУ|МКУ|ГКУ|ФГБУ)(?!\\p{L})|(?:[\\p{L}-]+\\s+){0,2}"
                       "(?:министерство|департамент|комитет|администрация|управление|агентство"
                       "|служба|учреждение|префектура|инспекция)(?!\\p{L}))"),
        wordOptions);
    return body.match(part.simplified()).hasMatch();
}

// Whether a cell names several persons as one: a family ("Супруги Ивановы", "Семья Петровых",
// "Наследники Иванова И.И."), or a surname in the plural ("Ивановы").
bool namesAFamily(const QString &cell)
{
    static const QRegularExpression family(
        QStringLiteral("^(?:(?:супруги|семья|наследники|сонаследники|совладельцы|сособственники"
                       "|муж\\s+и\\s+жена"
                       "|братья|сёстры|сестры)|\\p{L}+(?:ов|ев|ёв|ин|ын)ы)"
                       "(?!\\p{L})"),
        wordOptions);
    return family.match(cell.simplified()).hasMatch();
}

// Others named without their names: "Иванов И.И. и др.".
bool namesOthers(const QString &part)
{
    static const QRegularExpression others(QStringLiteral("^(?:др\\.?|други\\p{L}*)$"),
                                           wordOptions);
    return others.match(part).hasMatch();
}

// A remark after a name, no owner of its own: a birth year, a passport, a tax number, a word in
// lower case. A part that begins with the word of a remark is one, whatever follows.
bool isRemark(const QString &part, bool *remarkWord)
{
    static const QRegularExpression word(
        QStringLiteral("^(?:ИНН|СНИЛС|ОГРН|ОГРНИП|КПП|паспорт|дата|д\\.|г\\.)(?!\\p{L})|^%1$")
            .arg(citizenship),
        wordOptions);
    static const QRegularExpression remark(QStringLiteral("^(?:[\\d(\\[]|\\p{Ll})"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    *remarkWord = word.match(part).hasMatch();
    return *remarkWord || remark.match(part).hasMatch();
}

// A part of an owner's cell with what joins it to the part before.
struct CellPart
{
    QString text;
    QString joiner;
};

// The parts of an owner's cell (read by ownerCellText): apart by line breaks, commas,
// semicolons, slashes, "&", "+", tabs, runs of blanks, " и " ("И" in a cell of capitals), the
// numbers of a list ("1) ", "2. ") and a blank between a closing quote and a capital ('ООО
// "Ромашка" Иванов И.И.'), but not inside quotes, where an organisation's name stands ('ООО "Рога
// и копыта"'), nor inside brackets, nor a slash of a share ("1/3").
QList<CellPart> ownerCellParts(const QString &text)
{
    static const QRegularExpression apart(
        QStringLiteral(
            "%1*\\t%1*|%1{2,}|%1*(?:\\n|[,;&+]|(?<![\\d\\s])%1*+[/\\\\\\x{2044}\\x{2215}]"
            "%1*+(?![\\d\\s])|(?<=\\s)[иИ](?=%1)"
            "|(?<=\\s)(?:\\d{1,3}[.)]|(?:[IVXLC]{2,8}|[VX])\\.|\\p{Ll}\\))(?=%1)"
            "|(?<=[»”\"])(?=%1+\\p{Lu})"
            "|(?:(?<=\\p{L}{2}%1\\p{Lu}\\.\\p{Lu}\\.)|(?<=\\p{L}{2}%1\\p{Lu}\\.%1\\p{Lu}\\.))"
            "(?=%1+\\p{Lu}\\p{Ll}))%1*")
            .arg(blank),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression listNumber(
        QStringLiteral("^(?:\\d{1,3}[.)]|[IVXLC]{1,8}\\.|\\p{Ll}\\))\\s*"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression lower(QStringLiteral("\\p{Ll}"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const bool capitals = !lower.match(text).hasMatch();
    QVector<bool> quoted(text.size(), false);
    bool straight = false;
    int depth = 0;
    int brackets = 0;
    for (int at = 0; at < text.size(); ++at) {
        const QChar character = text.at(at);
        if (character == QLatin1Char('"'))
            straight = !straight;
        else if (character == QChar(0x00AB) || character == QChar(0x201E)
                 || (character == QChar(0x201C) && depth == 0))
            ++depth;
        else if ((character == QChar(0x00BB) || character == QChar(0x201C)
                  || character == QChar(0x201D))
                 && depth > 0)
            --depth;
        else if (character == QLatin1Char('('))
            ++brackets;
        else if (character == QLatin1Char(')') && brackets > 0)
            --brackets;
        quoted[at] = straight || depth > 0 || brackets > 0;
    }
    QList<CellPart> parts;
    QString joiner;
    int from = 0;
    const auto take = [&](int end) {
        const QString part = text.mid(from, end - from).simplified().remove(listNumber);
        if (part.isEmpty())
            return;
        parts << CellPart { part, joiner };
        joiner.clear();
    };
    QRegularExpressionMatchIterator separators = apart.globalMatch(text);
    while (separators.hasNext()) {
        const QRegularExpressionMatch separator = separators.next();
        const QString said = separator.captured().simplified();
        if (quoted.at(separator.capturedStart()) || (said == QStringLiteral("И") && !capitals))
            continue;
        take(separator.capturedStart());
        joiner += said;
        // A line break parts more than the comma before it.
        if (separator.captured().contains(QLatin1Char('\n')))
            joiner += QLatin1Char('\n');
        from = separator.capturedEnd();
    }
    take(text.size());
    return parts;
}

// Why an owner's cell is not read as one owner, empty when it is. A cell that begins with an
// organisation's or a public owner's name (or, where the owner's kind says a legal entity, with no
// person's name) is one owner, its name holding commas, quotes and "и" of its own ("ЗАО Иванов и
// Сыновья", "ООО «Рога, копыта и К»"), unless another owner follows it: an organisation, others
// not named, a person's full name, or a person's name on a line of its own, after a semicolon or
// a slash, after the organisation's quoted name or after a public owner. What follows in lower
// case goes on with the name or remarks on it, and a slash or a line break joins a public owner
// and the body acting for it ("Российская Федерация / Министерство обороны"). Any other cell must
// hold one person's name, perhaps with remarks after it. A cell that reads as several, or names a
// family, is refused with its parts; one that reads as no one person's name, in words.
QString ownerCellRefusal(const QString &cell, bool legalEntity)
{
    const QString text = ownerCellText(cell);
    // A cell written without capitals is read as if in capitals, as a register may write names.
    static const QRegularExpression capital(QStringLiteral("\\p{Lu}"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const bool noCapitals = !capital.match(text).hasMatch();
    const auto isPerson = [noCapitals](const QString &part, NameForm form) {
        return isPersonName(noCapitals ? part.toUpper() : part, form);
    };
    const bool family = namesAFamily(text);
    // A public owner and a person's name after it may read as one name's words ("Москва\nде ла
    // Крус Мария").
    if (!family && !beginsAsOrganisation(text) && isPerson(text, NameForm::SurnameAlone))
        return QString();
    const QList<CellPart> parts = ownerCellParts(text);
    if (parts.isEmpty())
        return QString();
    QStringList named;
    for (const CellPart &part : parts)
        named << part.text;
    const QString several = QObject::tr("в ячейке собственника несколько "
                                        "собственников: «%1»")
                                .arg(named.join(QStringLiteral("», «")));
    if (family)
        return several;
    static const QRegularExpression closed(QStringLiteral("[»\"”)]$"));
    static const QStringList weakJoiners { QStringLiteral(","), QStringLiteral("и"),
                                           QStringLiteral("И"), QStringLiteral("&"),
                                           QStringLiteral("+") };
    const QString &first = parts.first().text;
    if (beginsAsOrganisation(first) || (legalEntity && !isPerson(first, NameForm::Words))) {
        for (int at = 1; at < parts.size(); ++at) {
            const CellPart &part = parts.at(at);
            const QString &before = parts.at(at - 1).text;
            // A person's surname may begin in lower case with its particle ("ван Дейк Питер").
            const bool nameFollows = isFormAlone(before)
                && !(namedByKindWord(before) && isPerson(part.text, NameForm::Words));
            if (nameFollows
                || (!noCapitals && part.text.at(0).isLower()
                    && !isPerson(part.text, NameForm::Words)))
                continue;
            if ((part.joiner == QStringLiteral("/") || part.joiner == QStringLiteral("\n"))
                && isPublicOwner(first) && isPublicBody(part.text))
                continue;
            if (beginsAsOrganisation(part.text) || namesOthers(part.text)
                || isPerson(part.text, NameForm::Full))
                return several;
            if (isPerson(part.text, NameForm::Words)
                && (!weakJoiners.contains(part.joiner) || closed.match(before).hasMatch()
                    || isPublicOwner(first)))
                return several;
        }
        return QString();
    }
    int owners = 0;
    bool unknown = false;
    // Two owners settle it, however long the list.
    for (const CellPart &part : parts) {
        if (owners >= 2)
            break;
        bool remarkWord = false;
        const bool remark = isRemark(part.text, &remarkWord);
        // A legal form alone after a person's name says what the person is ("ИП").
        if ((beginsAsOrganisation(part.text) && !isFormAlone(part.text))
            || (!remarkWord && (isPerson(part.text, NameForm::Words) || namesOthers(part.text))))
            ++owners;
        else if (!remark && !isFormAlone(part.text))
            unknown = true;
    }
    if (owners >= 2)
        return several;
    if (owners == 1 && !unknown)
        return QString();
    // Words for no name are said otherwise.
    if (!namesSomebody(cell))
        return QString();
    return QObject::tr("собственник «%1» не прочитан: это не имя одного лица и не "
                       "название одной организации")
        .arg(withoutInvisible(cell).simplified());
}

// One premises by its number however the sheet spaces it: blanks of every width and invisible
// characters are dropped, look-alike colons and wide digits read as the plain ones. Leading
// zeros of a block are kept: the blocks are codes of fixed width, not numbers.
QString premisesKey(const QString &number)
{
    QString key;
    for (const uint code : number.normalized(QString::NormalizationForm_KC).toUcs4()) {
        if (code == 0x2236 || code == 0xA789)
            key += QLatin1Char(':');
        else if (!isBlankText(QString::fromUcs4(&code, 1)))
            key += QString::fromUcs4(&code, 1);
    }
    return key;
}

// One flat however the sheet writes it, as a key to compare by: "Квартира № 14", "кв.№14",
// "14 кв." and "14" are one flat, and so are "18А", "18-а", "18 а" and "18A" with a Latin letter.
// The words for a flat or premises, the number sign, blanks and punctuation other than the slash
// and the hyphen that part numbers are dropped, in lower case.
QString flatKey(const QString &flat)
{
    static const QRegularExpression words(
        QStringLiteral("(?<!\\p{L})(?:квартира|помещение|кв|пом)(?!\\p{L})|№"), wordOptions);
    const QString written = premisesKey(flat.toLower().remove(words));
    QString key;
    for (const QChar character : written) {
        if (character.isLetterOrNumber() || character == QLatin1Char('/')
            || character == QLatin1Char('-'))
            key += cyrillicLookAlike(character);
    }
    // "16-а" is "16а"; a hyphen between digits parts numbers ("14-1" is not "141").
    static const QRegularExpression letterAfterHyphen(QStringLiteral("(?<=\\d)-(?=\\p{L}$)"),
                                                      wordOptions);
    return key.remove(letterAfterHyphen);
}

// The record of a joint right: its registration number after "№" or "N", however its hyphens
// and the point after it are written; without a number, the right's text without blanks in lower
// case ("№35-1" is "№ 35-1").
QString jointRecord(const QString &right)
{
    static const QRegularExpression number(QStringLiteral("(?:№|(?<!\\p{L})N)\\s*(\\d[^\\s,;()]*)"),
                                           wordOptions);
    static const QRegularExpression hyphens(QStringLiteral("[\\x{2010}-\\x{2015}\\x{2212}]"));
    static const QRegularExpression trailing(QStringLiteral("[.,;:]+$"));
    const QString text = withoutInvisible(right);
    const QRegularExpressionMatch found = number.match(text);
    if (!found.hasMatch())
        return premisesKey(text).toLower();
    return QStringLiteral("№")
        + found.captured(1).replace(hyphens, QStringLiteral("-")).remove(trailing);
}

// A share listed for an owner: the premises' number and flat as the row writes them, the share
// as a fraction and, for a joint owner, the joint right's record: its text without blanks in
// lower case, however the sheet spaces it ("№35-1" is "№ 35-1").
struct HeldShare
{
    QString number;
    QString flat;
    QString fraction;
    QString jointRecord;
    int row;
};

// The premises whose listed shares sum to more than the whole, each said with its rows. A premises
// is known by its cadastral number; a row without one, by the number that the rows of its flat
// give, or else by its flat. The joint owners of one record hold the premises once together.
QStringList premisesGivenAwayTwice(const QList<HeldShare> &held)
{
    const auto flatOf
        = [](const HeldShare &share) { return QObject::tr("кв. %1").arg(flatKey(share.flat)); };
    QHash<QString, QSet<QString>> numbersOfFlats;
    QHash<QString, QString> names;
    for (const HeldShare &share : held) {
        const QString key = premisesKey(share.number);
        if (!key.isEmpty() && !isBlankText(share.flat))
            numbersOfFlats[flatOf(share)].insert(key);
        if (!key.isEmpty() && !names.contains(key))
            names.insert(key, share.number);
    }
    QStringList premises;
    QHash<QString, ShareText> sums;
    QHash<QString, QStringList> rows;
    QSet<QString> jointlyHeld;
    for (const HeldShare &share : held) {
        QString key = premisesKey(share.number);
        if (key.isEmpty() && !isBlankText(share.flat)) {
            const QSet<QString> numbers = numbersOfFlats.value(flatOf(share));
            key = numbers.size() == 1 ? *numbers.cbegin() : flatOf(share);
            if (!names.contains(key))
                names.insert(key, QObject::tr("кв. %1").arg(share.flat));
        }
        if (key.isEmpty())
            continue;
        if (!rows.contains(key))
            premises << key;
        rows[key] << QString::number(share.row);
        const QString record = key + QLatin1Char('\n') + share.jointRecord;
        if (share.jointRecord.isEmpty() || !jointlyHeld.contains(record))
            sums[key] = addShares(sums.value(key), share.fraction);
        if (!share.jointRecord.isEmpty())
            jointlyHeld.insert(record);
    }
    QStringList lines;
    for (const QString &key : qAsConst(premises)) {
        if (compareShares(sums.value(key), QStringLiteral(">"), QStringLiteral("1")))
            lines << QObject::tr("Помещение %1: сумма долей %2 больше единицы (строки %3)")
                         .arg(names.value(key), sums.value(key),
                              rows.value(key).join(QStringLiteral(", ")));
    }
    return lines;
}

// The kind of right its text begins with, before the number, date, share or remark of its
// record, in lower case with its blanks tidied. A kind is words on one line: a sign of any sort
// ends it ("Собственность: № 1", "Общая долевая собственность - 1/2"), and so do the line's end
// and a word of a share, as a record's number or the share may follow the kind without a sign
// before it. A kind named after "право" or "доля в праве", or without "общая", is the kind itself;
// the title of a document after it is none of its words.
QString kindRead(const QString &right)
{
    // A share may stand before the words: "1/2 доля в праве общей долевой собственности".
    static const QRegularExpression named(
        QStringLiteral("^\\s*(?:(?:\\d+\\s*[/\\x{2044}\\x{2215}]\\s*\\d+|[½⅓¼⅔¾])\\s*(?=дол))?"
                       "(?:дол(?:я|и)\\s+в\\s+праве|право)\\s+"),
        wordOptions);
    static const QRegularExpression details(
        QStringLiteral("[^\\p{L}\\p{Zs}\\t]|(?<!\\p{L})(?:дол(?:я|и|ю|е|ей)|в\\s+размере|"
                       "размер\\w*)(?!\\p{L})"),
        wordOptions);
    // Ownership may say that it is one owner's ("Единоличная", "Личная", "Муниципальная"), or
    // that it is common and how ("Общая долевая", "совместной"), and whose it is after the word
    // ("супругов", "Российской Федерации", "муниципального образования").
    // A common kind may be written as one word ("Общедолевая") or without the word
    // "собственность" ("Общая совместная"), sole ownership in short ("Собств.") or by whose it
    // is alone ("Индивидуальная"). Its start, its basis or its registration may follow it ("с
    // 12.03.2018", "по наследству", "на основании договора", "зарегистрировано").
    static const QRegularExpression owned(
        QStringLiteral(
            "^(?:(?:%1\\s+)?собств(?:енност\\w*)?%2|%1|(?:общ\\p{L}*?\\s*)?(долев|совместн)"
            "\\w*(?:\\s+собственност\\w*%2)?)(?:\\s+(?:с|со|от|по|на|согласно"
            "|зарегистрирован\\p{L}*)(?!\\p{L}).*)?$")
            .arg(soleOwnershipWord,
                 QStringLiteral("(?:\\s+(?:супруг|граждан|(?:субъекта\\s+)?российской\\s+"
                                "федерации|(?:субъекта\\s+)?рф(?!\\p{L})|муниципальн\\w*\\s+"
                                "образовани|город|област|кра[яй]|республик|физическ\\w*\\s+лиц"
                                "|юридическ\\w*\\s+лиц|%1)\\w*.*)?")
                     .arg(soleOwnershipWord)),
        wordOptions);
    // A share in the right with nothing else of its kind is a share of common ownership ("Доля в
    // праве 1/4", "1/4 доли").
    static const QRegularExpression shareAlone(
        QStringLiteral(
            "^\\s*(?:(?:\\d+\\s*[/\\x{2044}\\x{2215}]\\s*\\d+|[½⅓¼⅔¾])\\s*)?дол(?:я|и)"
            "(?:\\s+в\\s+праве)?\\s*:?\\s*(?:\\d+\\s*[/\\x{2044}\\x{2215}]\\s*\\d+|[½⅓¼⅔¾])?"
            "\\s*$"),
        wordOptions);
    // A clerk's short forms and a letter missed of the kind: "общ. долевая", "дол.", "совм.",
    // "собст.", "соб-ть", "собственость".
    static const QRegularExpression shortKind(
        QStringLiteral("(?<!\\p{L})(?:(общ)\\.|(дол)\\.|(совм)\\.|собст\\.|соб-ть(?!\\p{L})"
                       "|собственост\\p{L}*)"),
        wordOptions);
    const QString firstLine = rightLines(withoutBasis(right)).value(0);
    QString first = QString(firstLine).remove(named);
    QRegularExpressionMatch found = shortKind.match(first);
    for (int from = 0; found.hasMatch(); found = shortKind.match(first, from)) {
        const QString written = !found.captured(1).isEmpty() ? QStringLiteral("общая")
            : !found.captured(2).isEmpty()                   ? QStringLiteral("долевая")
            : !found.captured(3).isEmpty() ? QStringLiteral("совместная")
                                           : QStringLiteral("собственность");
        first.replace(found.capturedStart(), found.capturedLength(), written);
        from = found.capturedStart() + written.size();
    }
    // The words before the first detail, found once: a long line is read through only once.
    const int detail = details.match(first).capturedStart();
    const QString kind = (detail < 0 ? first : first.left(detail)).simplified().toLower();
    found = owned.match(kind);
    if (!found.hasMatch()) {
        return shareAlone.match(firstLine).hasMatch()
            ? QStringLiteral("общая долевая собственность")
            : kind;
    }
    if (found.captured(1).isEmpty())
        return QStringLiteral("собственность");
    return found.captured(1) == QStringLiteral("долев")
        ? QStringLiteral("общая долевая собственность")
        : QStringLiteral("общая совместная собственность");
}

// The kind of right as kindRead() reads it. The share and the listing ask it of one right
// several times: a long right is read through once.
QString rightKind(const QString &right)
{
    thread_local QString lastRight;
    thread_local QString lastKind;
    thread_local bool read = false;
    if (!read || right != lastRight) {
        lastKind = kindRead(right);
        lastRight = right;
        read = true;
    }
    return lastKind;
}

// Joint owners hold the premises together, without shares.
bool jointRight(const QString &right)
{
    return rightKind(right) == QObject::tr("общая совместная собственность");
}

// Common shared ownership: each owner holds a share, which the extract may write into the
// right's text ("доля в праве 1/2").
bool sharedRight(const QString &right)
{
    return rightKind(right) == QObject::tr("общая долевая собственность");
}

// Sole, common shared or joint ownership. A lease, a mortgage or a trust makes nobody an owner,
// whatever its text says of ownership after its kind.
bool ownershipRight(const QString &right)
{
    return rightKind(right) == QObject::tr("собственность") || sharedRight(right)
        || jointRight(right);
}

// Whether two shares of whole numbers are one: 2/4 is 1/2.
bool sameShare(const QString &numerator, const QString &denominator, const QStringList &other)
{
    return decimalCompare(decimalMul(numerator, other.at(1), 0), QStringLiteral("="),
                          decimalMul(other.at(0), denominator, 0));
}

// The share the right's text names as numerator and denominator ("доля в праве: 1/2", "доля в
// праве общей долевой собственности: 1/2", "доли в праве ½", "доля 1/2", "1/2 доли", "на 1/2
// долю", "в размере 1/2", or a fraction that stands as a clause of its own: "Общая долевая
// собственность, 1/2, № 6"); empty when it names
// none. False with the reason when the text speaks of a share in words or digits that cannot be
// read ("доля в праве одна вторая", "１/２"), or names shares that differ.
// The fractions written as one character.
const QString vulgarFractions = QStringLiteral("½⅓¼⅔¾");

// The fraction as numerator, slash and denominator: "½" is "1/2".
QString fractionWritten(const QString &text)
{
    static const QStringList shares { QStringLiteral("1/2"), QStringLiteral("1/3"),
                                      QStringLiteral("1/4"), QStringLiteral("2/3"),
                                      QStringLiteral("3/4") };
    const int at = text.size() == 1 ? vulgarFractions.indexOf(text) : -1;
    return at >= 0 ? shares.at(at) : text;
}

// Every case of the word "доля", not "долевая".
const QString shareWord = QStringLiteral("дол(?:я|и|ю|е|ей|ям|ями|ях)\\b");

// The fraction a share's cell holds with the words of a share ("1/2 доли", "1/2 доля в праве")
// or as one character ("½"); empty for any other cell.
QString fractionInCell(const QString &cell)
{
    static const QRegularExpression share(
        QStringLiteral("^\\s*(\\d+\\s*/\\s*\\d+|[%1])\\s*(?:%2(?:\\s+в\\s+праве(?:\\s+общей\\s+"
                       "долевой\\s+собственности)?)?)?\\s*$")
            .arg(vulgarFractions, shareWord),
        wordOptions);
    const QRegularExpressionMatch found = share.match(cell);
    return found.hasMatch() ? fractionWritten(found.captured(1)) : QString();
}

bool shareInRight(const QString &right, QStringList *share, QString *reason)
{
    // A fraction standing alone: the end of a record's number ("…/2015-1234/2 доля в праве
    // 1/2") is none.
    static const QString fraction
        = QStringLiteral("(?<![\\p{L}\\p{N}\\-/.])([0-9]+\\s*[/\\x{2044}\\x{2215}]\\s*[0-9]+|[%1])"
                         "(?![/0-9])(?!-\\d)")
              .arg(vulgarFractions);
    // A fraction right after the kind, perhaps after a dash or in brackets: "Общая долевая
    // собственность (1/2)", "Общая долевая собственность - 1/2".
    static const QRegularExpression named(
        QStringLiteral(
            "(?:\\b%1(?:\\s+в\\s+праве(?:\\s+общей\\s+долевой\\s+собственности)?)?|"
            "\\bв\\s+размере)\\s*:?\\s*%2|%2\\s*%1"
            "|(?:^|[,;\\n])[ \\t]*%2[ \\t]*(?=[,;\\n]|$)"
            "|собственност\\p{L}*[ \\t]*(?:[-\\x{2010}-\\x{2015}:][ \\t]*|\\([ \\t]*)?%2")
            .arg(shareWord, fraction),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression spoken(QStringLiteral("\\b%1").arg(shareWord),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::UseUnicodePropertiesOption);
    share->clear();
    QRegularExpressionMatchIterator matches = named.globalMatch(right);
    if (!matches.hasNext()) {
        if (spoken.match(right).hasMatch())
            *reason = QObject::tr("доля в тексте права не прочитана");
        return reason->isEmpty();
    }
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        static const QRegularExpression slash(QStringLiteral("[\\x{2044}\\x{2215}]"));
        const QString whole = fractionWritten(match.captured(1) + match.captured(2)
                                              + match.captured(3) + match.captured(4))
                                  .replace(slash, QStringLiteral("/"));
        const QStringList found { whole.section(QLatin1Char('/'), 0, 0).trimmed(),
                                  whole.section(QLatin1Char('/'), 1, 1).trimmed() };
        if (share->isEmpty()) {
            *share = found;
        } else if (!sameShare(share->at(0), share->at(1), found)) {
            *reason = QObject::tr("в тексте права названы разные доли «%1» и «%2»")
                          .arg(share->join(QLatin1Char('/')), found.join(QLatin1Char('/')));
            return false;
        }
    }
    return true;
}

// A column's name as a spreadsheet program shows it: "A", "Z", "AA".
QString columnName(int column)
{
    QString name;
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar('A' + (column - 1) % 26));
    return name;
}

// A cell's value as the spreadsheet shows it; a date as fields show dates, a truth value as a
// Russian spreadsheet program shows it.
// Why a row whose cell holds a value that cannot be read is not read; cell names the cell.
QString unreadableCell(const QString &cell)
{
    return QObject::tr("%1 не прочитана: ошибка в ячейке, формула без сохранённого значения или "
                       "повреждённая ссылка на текст; исправьте или сохраните выписку в программе "
                       "электронных таблиц заново")
        .arg(cell);
}

// Whether a cell holds the text of a spreadsheet error ("#ССЫЛКА!"), as a sheet saved as text
// keeps it: the value it stands for is lost.
bool isErrorText(const QString &text)
{
    static const QRegularExpression error(
        QStringLiteral("^#(?:ССЫЛКА!|ИМЯ\\?|REF!|NAME\\?|ЗНАЧ!|VALUE!|ДЕЛ/0!|DIV/0!|Н/Д|N/A|ЧИСЛО!"
                       "|NUM!|ПУСТО!|NULL!)$"),
        wordOptions);
    return error.match(text.trimmed()).hasMatch();
}

QString cellText(const QVariant &value)
{
    switch (value.type()) {
    case QVariant::Double:
        return XlsxReader::generalText(value.toDouble());
    case QVariant::Bool:
        return value.toBool() ? QObject::tr("ИСТИНА") : QObject::tr("ЛОЖЬ");
    case QVariant::Date:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QVariant::DateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    default:
        return value.toString();
    }
}

bool isDate(const QVariant &value)
{
    return value.type() == QVariant::Date || value.type() == QVariant::DateTime;
}

// The text as it continues a sentence.
QString lowerFirst(const QString &text)
{
    return text.left(1).toLower() + text.mid(1);
}

// A part of a share as an extract writes it: digits, with a fraction after a point or a comma.
bool isShareNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\d+([.,]\\d+)?$"));
    return number.match(text).hasMatch();
}

bool isWholeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    return number.match(text).hasMatch();
}

} // namespace

QStringList RegisterExtractReader::headers()
{
    return { tr("Кадастровый номер"), tr("Квартира"), tr("Площадь"), tr("Тип"),  tr("Собственник"),
             tr("Тип собственника"),  tr("Доля"),     tr("Доля2"),   tr("Право") };
}

RegisterExtractReader::RegisterExtractReader(const XlsxReader &file,
                                             const std::function<bool(int)> &progress)
    : m_file(file)
    , m_progress(progress)
    , m_headers(headers())
{
    const QList<int> columns = headerColumns();
    if (columns.isEmpty())
        m_refusal = tr("строка заголовков не найдена (в столбцах A–%1 первой строки нет ни "
                       "одного из заголовков «%2»)")
                        .arg(columnName(headerColumnCount),
                             headersLookedFor().join(QStringLiteral("», «")));
    else
        m_refusal = columnsRefusal(columns);
    // The extract may stand on a sheet the workbook does not open on.
    if (!m_refusal.isEmpty() && !m_file.otherSheets().isEmpty())
        m_refusal
            += tr("; прочитан только лист «%1», открытый в книге; не прочитаны листы «%2»")
                   .arg(m_file.sheetName(), m_file.otherSheets().join(QStringLiteral("», «")));
    if (m_refusal.isEmpty())
        m_listing = listingLines(columns);
}

bool RegisterExtractReader::stepsTaken(qint64 steps)
{
    m_stepsTaken += steps;
    const int percent = m_steps > 0 ? int(qMin<qint64>(100, m_stepsTaken * 100 / m_steps)) : 100;
    if (m_progress && !m_stopped && percent != m_percent) {
        m_percent = percent;
        m_stopped = !m_progress(percent);
    }
    return !m_stopped;
}

QString RegisterExtractReader::columnsRefusal(const QList<int> &columns) const
{
    // A column not found would be read as empty in every row, or, for the columns that
    // stand right of one, the first column read as the next.
    QStringList missing;
    for (int index = 0; index < m_headers.size(); ++index) {
        if (columns.at(index) == 0 && headersLookedFor().contains(m_headers.at(index)))
            missing << m_headers.at(index);
    }
    // Only the first columns of the header row are looked at: the message says which.
    const QString looked = columnName(headerColumnCount);
    if (missing.size() == 1)
        return tr("в столбцах A–%1 строки заголовков нет заголовка «%2»")
            .arg(looked, missing.first());
    if (!missing.isEmpty())
        return tr("в столбцах A–%1 строки заголовков нет заголовков «%2»")
            .arg(looked, missing.join(QStringLiteral("», «")));
    return misplacedColumn(columns);
}

QList<int> RegisterExtractReader::headerColumns() const
{
    QList<int> columns;
    for (int index = 0; index < m_headers.size(); ++index)
        columns << 0;
    const QStringList looked = headersLookedFor();
    bool found = false;
    for (int column = 1; column <= headerColumnCount; ++column) {
        // A blank around a header is not seen in the sheet, nor a Latin letter typed for the
        // Cyrillic one it looks like.
        const QString text = withCyrillicWords(m_file.read(1, column).toString()).trimmed();
        const int index = m_headers.indexOf(text);
        if (index >= 0)
            columns[index] = column;
        found = found || looked.contains(text);
    }
    if (!found)
        return QList<int>();
    // These three stand right of the header before them, whatever row 1 says; a header that
    // is missing stays so.
    for (const auto &column : standingRightOf) {
        if (columns.at(column.second) > 0)
            columns[column.first] = columns.at(column.second) + 1;
    }
    return columns;
}

bool RegisterExtractReader::rowShare(const QStringList &values, const QString &shareShown,
                                     bool shareUnreadable, QString *share, QString *fraction,
                                     QString *reason) const
{
    const QString right = values.at(HeaderRight).trimmed();
    if (!right.isEmpty() && !ownershipRight(right)) {
        *reason = tr("не является правом собственности");
        return false;
    }
    // A dash in a share's cell stands for no share.
    static const QRegularExpression dash(QStringLiteral("^[-\\x{2010}-\\x{2015}\\x{2212}]+$"));
    // A fraction slash is a slash.
    static const QRegularExpression fractionSlash(QStringLiteral("[\\x{2044}\\x{2215}]"));
    QString numerator
        = values.at(HeaderShare).trimmed().replace(fractionSlash, QStringLiteral("/"));
    QString denominator
        = values.at(HeaderShareDenominator).trimmed().replace(fractionSlash, QStringLiteral("/"));
    if (dash.match(numerator).hasMatch())
        numerator.clear();
    if (dash.match(denominator).hasMatch())
        denominator.clear();
    // A document's title names no share of the right ("определение долей"), nor does a label on
    // its end ("Дата прекращения права на долю: -").
    QStringList named;
    QString doubt;
    QString unlabelled;
    labelledEnd(right, &doubt, &unlabelled);
    if (!shareInRight(withoutBasis(unlabelled), &named, reason))
        return false;
    // Each joint owner holds the whole premises together with the others: a share of it says
    // the right is another.
    if (jointRight(right)) {
        const QString inCells = denominator.isEmpty()
            ? numerator
            : QStringLiteral("%1/%2").arg(numerator, denominator);
        if (shareUnreadable)
            *reason = unreadableCell(tr("ячейка доли"));
        else if (!inCells.isEmpty() || !named.isEmpty())
            *reason = tr("у права общей совместной собственности указана доля «%1»")
                          .arg(inCells.isEmpty() ? named.join(QLatin1Char('/')) : inCells);
        if (!reason->isEmpty())
            return false;
        *share = tr("Доля : совместная собственность ");
        *fraction = QStringLiteral("1");
        return true;
    }
    if (!shareShown.isEmpty()) {
        *reason = shareShown;
        return false;
    }
    const QString written = fractionInCell(numerator);
    if (denominator.isEmpty() && !written.isEmpty())
        numerator = written;
    const int slash = numerator.indexOf(QLatin1Char('/'));
    if (slash >= 0 && !denominator.isEmpty() && !shareUnreadable) {
        *reason = tr("доля «%1» со знаменателем «%2» в соседней ячейке не является числом")
                      .arg(numerator, denominator);
        return false;
    }
    if (denominator.isEmpty() && slash >= 0) {
        denominator = numerator.mid(slash + 1).trimmed();
        numerator = numerator.left(slash).trimmed();
    }
    // A share in the cells stands first; without one, a share the right's text names.
    const bool inCells = !numerator.isEmpty() || !denominator.isEmpty();
    if (!inCells && named.size() == 2) {
        numerator = named.at(0);
        denominator = named.at(1);
    } else if (shareUnreadable) {
        *reason = unreadableCell(tr("ячейка доли"));
        return false;
    }
    if (numerator.isEmpty() && denominator.isEmpty()) {
        // A sole right is written without a share: the whole premises.
        if (right.isEmpty()) {
            *reason = tr("не указаны ни право, ни доля");
            return false;
        }
        // A shared right without its share would give one owner the whole premises.
        if (sharedRight(right)) {
            *reason = tr("у права общей долевой собственности не указана доля");
            return false;
        }
        numerator = denominator = QStringLiteral("1");
    }
    static const QRegularExpression percent(QStringLiteral("^\\d+(?:[.,]\\d+)?\\s*%$"));
    if (denominator.isEmpty() && percent.match(numerator).hasMatch())
        *reason = tr("доля «%1» записана в процентах, а не простой дробью").arg(numerator);
    else if (denominator.isEmpty() && isShareNumber(numerator) && !isWholeNumber(numerator))
        *reason = tr("доля «%1» записана десятичной дробью, а не простой").arg(numerator);
    else if (denominator.isEmpty())
        *reason = tr("у доли «%1» нет знаменателя").arg(numerator);
    else if (!isShareNumber(numerator) || !isShareNumber(denominator))
        *reason = tr("доля «%1/%2» не является числом").arg(numerator, denominator);
    else if (!decimalIsNonZero(denominator))
        *reason = tr("знаменатель доли «%1/%2» равен нулю").arg(numerator, denominator);
    else if (!PanelTenants::shareKept(numerator, denominator))
        *reason = tr("доля «%1/%2» не принята: %3")
                      .arg(numerator, denominator, lowerFirst(PanelTenants::shareRule()));
    else if (inCells && named.size() == 2 && !sameShare(numerator, denominator, named))
        *reason = tr("доля «%1/%2» в ячейках не совпадает с долей «%3/%4» в тексте права")
                      .arg(numerator, denominator, named.at(0), named.at(1));
    // "Собственность" alone is the right of one owner to the whole premises.
    else if (!right.isEmpty() && !sharedRight(right)
             && !compareShares(numerator + QLatin1Char('/') + denominator, QStringLiteral("="),
                               QStringLiteral("1")))
        *reason = tr("у права единоличной собственности указана доля «%1/%2», а не всё помещение")
                      .arg(numerator, denominator);
    else
        *share = tr("Доля : %1/%2 (%3) ")
                     .arg(numerator, denominator, decimalDiv(numerator, denominator));
    *fraction = numerator + QLatin1Char('/') + denominator;
    return reason->isEmpty();
}

QList<RegisterExtractReader::SheetRow>
RegisterExtractReader::sheetRecords(const QList<int> &columns, const QList<int> &rightColumns,
                                    const QList<int> &remarkColumns) const
{
    QList<SheetRow> records;
    // Every row that holds a cell: an empty row between them ends nothing, and costs nothing.
    for (int sheetRow = m_file.nextRow(1); sheetRow > 0; sheetRow = m_file.nextRow(sheetRow)) {
        const int row = sheetRow - 1;
        SheetRow read { row, row, {}, {}, false, {}, {}, {} };
        for (int index = 0; index < m_headers.size(); ++index) {
            const QVariant cell = m_file.read(row + 1, columns.at(index));
            const QString stored = m_file.storedOtherwise(row + 1, columns.at(index));
            read.values << cellText(cell);
            const bool unreadable
                = m_file.unreadable(row + 1, columns.at(index)) || isErrorText(read.values.last());
            if (!m_headers.at(index).contains(tr("Доля"))) {
                if (unreadable && read.unreadableHeader.isEmpty())
                    read.unreadableHeader = m_headers.at(index);
                continue;
            }
            read.shareUnreadable = read.shareUnreadable || unreadable;
            // A spreadsheet program takes "1/3" typed into a cell of the general format for a
            // date.
            if (read.shareShown.isEmpty() && isDate(cell))
                read.shareShown = tr("ячейка доли отформатирована как дата и показывает «%1»: "
                                     "задайте ей текстовый формат и введите долю заново")
                                      .arg(read.values.last());
            else if (read.shareShown.isEmpty() && !stored.isEmpty())
                read.shareShown = tr("ячейка доли показывает «%1», а хранит число %2: задайте ей "
                                     "текстовый формат и введите долю заново")
                                      .arg(read.values.last(), stored);
        }
        // The columns on the right's end or its record's status and of remarks on it are shown
        // with the right's text, after it in the sheet's order, but read apart, each whole.
        QStringList shown;
        QStringList right;
        for (const int column : qAsConst(rightColumns)) {
            const QString header = m_file.read(1, column).toString().simplified();
            const QString value = cellText(m_file.read(row + 1, column));
            if (column == columns.at(HeaderRight)) {
                shown << read.values.at(HeaderRight);
                right << read.values.at(HeaderRight);
            } else if (m_file.unreadable(row + 1, column) || isErrorText(value)) {
                if (read.unreadableHeader.isEmpty())
                    read.unreadableHeader = header;
            } else if (!value.trimmed().isEmpty()) {
                const QString label = header.isEmpty() ? columnName(column) : header;
                shown << (headedAsRight(column) ? value
                                                : QStringLiteral("%1: %2").arg(label, value));
                if (headedAsRight(column))
                    right << value;
                else
                    read.beside << BesideCell { label, value, remarkColumns.contains(column) };
            }
        }
        shown.removeAll(QString());
        right.removeAll(QString());
        read.values[HeaderRight] = shown.join(QLatin1Char('\n'));
        read.right = right.join(QLatin1Char('\n'));
        if (!read.shareUnreadable && read.unreadableHeader.isEmpty()
            && std::all_of(read.values.cbegin(), read.values.cend(),
                           [](const QString &value) { return value.isEmpty(); }))
            continue;
        // A sheet made from an extract wraps a long right onto the next rows, which hold
        // nothing else.
        bool continues = !records.isEmpty() && records.last().lastRow == row - 1
            && !read.shareUnreadable && !read.values.at(HeaderRight).isEmpty();
        for (int index = 0; index < m_headers.size() && continues; ++index)
            continues = index == HeaderRight || read.values.at(index).isEmpty();
        if (!continues) {
            records << read;
            continue;
        }
        SheetRow &wrapped = records.last();
        wrapped.lastRow = row;
        wrapped.values[HeaderRight] += QLatin1Char('\n') + read.values.at(HeaderRight);
        wrapped.right += QLatin1Char('\n') + read.right;
        wrapped.beside += read.beside;
        if (wrapped.unreadableHeader.isEmpty())
            wrapped.unreadableHeader = read.unreadableHeader;
    }
    return records;
}

QStringList RegisterExtractReader::listingLines(const QList<int> &columns)
{
    for (int row = m_file.nextRow(1); row > 0; row = m_file.nextRow(row))
        ++m_rows;
    QList<int> rightColumns;
    QList<int> remarkColumns;
    QStringList unread;
    otherColumns(columns, &rightColumns, &remarkColumns, &unread);
    if (m_stopped)
        return QStringList();
    // What the columns on the end say is said of the right: they follow its text.
    rightColumns << columns.at(HeaderRight);
    std::sort(rightColumns.begin(), rightColumns.end());
    std::stable_partition(rightColumns.begin(), rightColumns.end(),
                          [this](int column) { return headedAsRight(column); });
    QStringList lines;
    int shown = 0;
    QList<HeldShare> held;
    for (SheetRow &record : sheetRecords(columns, rightColumns, remarkColumns)) {
        if (!stepsTaken(record.lastRow - record.row + 1))
            return QStringList();
        const int row = record.row;
        QStringList &values = record.values;
        const QString &shareShown = record.shareShown;
        const bool shareUnreadable = record.shareUnreadable;
        const QString &unreadableHeader = record.unreadableHeader;
        QString text;
        for (int index = 0; index < m_headers.size(); ++index) {
            if (!m_headers.at(index).contains(tr("Доля")))
                text += QStringLiteral("%1 : %2; ").arg(m_headers.at(index), values.at(index));
        }
        text.prepend(tr("Строка %1. ").arg(row));
        const QString &owner = values.at(HeaderOwner);
        const RightRead right = readRight(record.right, owner);
        QString doubt = right.doubt;
        bool endedBeside = false;
        for (const BesideCell &cell : qAsConst(record.beside)) {
            const RightEndWords::Says one = besideSays(cell.label, cell.value, cell.remark, owner);
            if (one == RightEndWords::Says::Unsettled && doubt.isEmpty())
                doubt = QStringLiteral("%1: %2").arg(cell.label, cell.value.simplified());
            endedBeside = endedBeside || one == RightEndWords::Says::Ended;
        }
        // Words beside the owner's name, and the owner's kind, speak of the right as a remark
        // does ("Иванов И.И. (умер)", "Физическое лицо, архив"); a mark of a former owner there
        // ends it unless they leave it open ("Иванов (Сидорова А.А. подарила долю)").
        bool formerMarked = false;
        for (const int index : { int(HeaderOwner), int(HeaderOwnerKind) }) {
            const QString said
                = index == HeaderOwner ? besideTheName(values.at(index)) : values.at(index);
            const RightEndWords::Says words = RightEndWords::read(
                withCyrillicWords(said), RightEndWords::Place::OwnersCell, owner);
            formerMarked = formerMarked
                || (marksFormerOwner(values.at(index)) && words == RightEndWords::Says::Ended);
            if (doubt.isEmpty() && words >= RightEndWords::Says::Ended)
                doubt = values.at(index).simplified();
        }
        // A former owner holds nothing now, yet the row is said to be left out.
        if (unreadableHeader.isEmpty() && (right.ended || endedBeside || formerMarked)) {
            lines << text + tr("Не учтена: право прекращено");
            continue;
        }
        QString share;
        QString fraction;
        QString reason;
        // A right that may have ended is not counted.
        if (!doubt.isEmpty())
            reason = tr("не известно, действует ли право: «%1»").arg(doubt);
        // Which of several rights in force the row's owner and share are of is not guessed.
        if (reason.isEmpty() && right.standing.size() > 1) {
            QStringList named;
            for (const QString &standing : right.standing)
                named << standing.simplified();
            reason
                = tr("в ячейке права несколько прав: «%1»").arg(named.join(QStringLiteral("», «")));
        }
        // Whose share each of several owners in one cell holds is not guessed.
        static const QRegularExpression legalEntity(QStringLiteral("юридическ"), wordOptions);
        if (reason.isEmpty())
            reason = ownerCellRefusal(values.at(HeaderOwner),
                                      legalEntity.match(values.at(HeaderOwnerKind)).hasMatch());
        values[HeaderRight] = right.right;
        // A share of nobody would be counted for nobody, a share of no premises for none.
        const bool read = unreadableHeader.isEmpty() && reason.isEmpty()
            && rowShare(values, shareShown, shareUnreadable, &share, &fraction, &reason);
        if (!unreadableHeader.isEmpty())
            reason = unreadableCell(tr("ячейка «%1»").arg(unreadableHeader));
        else if (read && !namesSomebody(values.at(HeaderOwner)))
            reason = tr("не указан собственник");
        else if (read && isBlankText(values.at(HeaderCadastralNumber))
                 && isBlankText(values.at(HeaderFlat)) && isBlankText(values.at(HeaderArea)))
            reason
                = tr("не указано помещение: нет ни кадастрового номера, ни квартиры, ни площади");
        if (reason.isEmpty()) {
            ++shown;
            lines << QStringLiteral("%1. ").arg(shown) + text + share;
            const bool joint = jointRight(values.at(HeaderRight));
            held << HeldShare { values.at(HeaderCadastralNumber).trimmed(),
                                values.at(HeaderFlat).trimmed(), fraction,
                                joint ? jointRecord(values.at(HeaderRight)) : QString(), row };
        } else {
            lines << text + tr("Не прочитана: %1").arg(reason);
        }
    }
    // Rows that hold nothing to list were steps as well.
    if (!stepsTaken(m_steps - m_stepsTaken))
        return QStringList();
    lines << premisesGivenAwayTwice(held);
    if (unread.size() == 1)
        lines << tr("Не прочитан столбец: %1").arg(unread.first());
    else if (!unread.isEmpty())
        lines << tr("Не прочитаны столбцы: %1").arg(unread.join(QStringLiteral(", ")));
    if (!m_file.otherSheets().isEmpty())
        lines << tr("Прочитан только лист, открытый в книге; не прочитаны листы «%1»")
                     .arg(m_file.otherSheets().join(QStringLiteral("», «")));
    return lines;
}

void RegisterExtractReader::otherColumns(const QList<int> &columns, QList<int> *rightColumns,
                                         QList<int> *remarkColumns, QStringList *unread)
{
    const QList<int> data = m_file.columnsFrom(2);
    QList<QPair<int, OtherColumn>> read;
    for (const int column : m_file.columnsFrom(1))
        read << qMakePair(column, otherColumn(column, columns));
    // Each column read by its values is walked row by row before the rows are listed.
    const qint64 byValues = std::count_if(read.cbegin(), read.cend(), [](const auto &one) {
        return one.second == OtherColumn::ByItsValues;
    });
    m_steps = m_rows * (byValues + 1);
    for (const auto &one : qAsConst(read)) {
        if (m_stopped)
            return;
        const int column = one.first;
        switch (one.second) {
        case OtherColumn::OnTheEnd:
        case OtherColumn::AsRight:
            *rightColumns << column;
            break;
        case OtherColumn::ByItsValues:
            if (valuesSayEnded(column, columns.at(HeaderOwner))) {
                *rightColumns << column;
                *remarkColumns << column;
                break;
            }
            Q_FALLTHROUGH();
        case OtherColumn::Unread:
            if (data.contains(column)) {
                const QString header = m_file.read(1, column).toString().simplified();
                *unread << (header.isEmpty()
                                ? columnName(column)
                                : QStringLiteral("%1 «%2»").arg(columnName(column), header));
            }
            break;
        case OtherColumn::Kind:
        case OtherColumn::Taken:
            break;
        }
    }
}

RegisterExtractReader::OtherColumn
RegisterExtractReader::otherColumn(int column, const QList<int> &columns) const
{
    // The kind's header stands left of its values, over a dash.
    if (column == columns.at(HeaderKind) - 1)
        return OtherColumn::Kind;
    const QString header = m_file.read(1, column).toString().simplified();
    // A column read right of another header's may be one on the end under its own header:
    // it is read as both. One about the object, the premises or an encumbrance says nothing of
    // the right, whatever its values say.
    if (namesTheEnd(header) && column != columns.at(HeaderRight))
        return OtherColumn::OnTheEnd;
    if (columns.contains(column))
        return OtherColumn::Taken;
    if (!aboutSomethingElse(header) && headedAsRight(column))
        return OtherColumn::AsRight;
    // A document's column is read for what its values say of the document itself: one set
    // aside, contested or made by the owner giving the premises away leaves the right open.
    if (labelAbout(header) != LabelAbout::SomethingElse || namesAnotherMatter(header))
        return OtherColumn::ByItsValues;
    return OtherColumn::Unread;
}

bool RegisterExtractReader::headedAsRight(int column) const
{
    return withCyrillicWords(m_file.read(1, column).toString().simplified())
               .compare(m_headers.at(HeaderRight), Qt::CaseInsensitive)
        == 0;
}

bool RegisterExtractReader::valuesSayEnded(int column, int ownerColumn)
{
    const QString header = m_file.read(1, column).toString();
    int walked = 0;
    for (int row = m_file.nextRow(1); row > 0; row = m_file.nextRow(row)) {
        if (!stepsTaken(1))
            return false;
        ++walked;
        const QVariant cell = m_file.read(row, column);
        if (!cell.isValid())
            continue;
        const QString value = cellText(cell);
        const QString owner = cellText(m_file.read(row, ownerColumn));
        if (besideSays(header, value, true, owner) >= RightEndWords::Says::Ended) {
            stepsTaken(m_rows - walked);
            return true;
        }
    }
    return false;
}

QString RegisterExtractReader::misplacedColumn(const QList<int> &columns) const
{
    // A column read right of its header that is another header's own would be read twice.
    const QStringList looked = headersLookedFor();
    for (const auto &column : standingRightOf) {
        for (int taken = 0; taken < m_headers.size(); ++taken) {
            if (taken != column.first && columns.at(taken) == columns.at(column.first)
                && looked.contains(m_headers.at(taken)))
                return tr("в строке заголовков нет столбца «%1»: справа от «%2», где он "
                          "читается, стоит заголовок «%3»")
                    .arg(m_headers.at(column.first), m_headers.at(column.second),
                         m_headers.at(taken));
        }
    }
    return QString();
}

QStringList RegisterExtractReader::headersLookedFor() const
{
    QStringList looked;
    for (int index = 0; index < m_headers.size(); ++index) {
        if (index != HeaderOwnerKind && index != HeaderShareDenominator)
            looked << m_headers.at(index);
    }
    return looked;
}

QString RegisterExtractReader::withoutPremisesWord(const QString &flat)
{
    static const QRegularExpression word(QStringLiteral("^(?:квартира|помещение|кв\\.|пом\\.)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return QString(flat).remove(word);
}
