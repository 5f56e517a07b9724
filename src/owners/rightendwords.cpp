#include "rightendwords.h"

#include "QGUIExtenderGui.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <numeric>

namespace {

constexpr auto wordOptions
    = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// The kinds a word of an extract is read as. A word of no kind is one the reader does not know.
enum class Kind {
    Unknown,
    Little, // a preposition, a day, a number, a label's filler word
    EndOfRight, // an end that agrees with a right or a record: "прекращено", "архивная"
    EndOfAnother, // an end of a person or a thing: "снят", "закрыт", "исключён"
    EndNoun, // an end named as a noun: "прекращения", "погашение"
    FormerOwner, // the owner's holding ended: "бывший", "продал"
    MayHaveEnded, // a sale, a death, a passing: "продана", "умер", "перешло", "выморочное"
    Right, // the right, its record or share: "право", "собственность", "запись"
    OwnerWord, // the owner, a person: "собственник", "гражданин"
    Premises, // what the right is to: "квартира", "комната"
    Transfer, // how the right passed and to whom: "дарение", "ДКП", "сын"
    Basis, // who or what registered it: "суд", "решение", "Росреестр"
    OtherMatter, // a benefit, a debt, membership, an account, a service, an encumbrance
    Hedge, // hedged, asked, contested, to come, in part, undone
    Status, // a state asked of a record: "актуальность", "действует"
    Denial, // "нет", "отсутствуют", "без"
    Not // "не"
};

struct KindWords
{
    Kind kind;
    QRegularExpression words;
};

const QVector<KindWords> &kindWords()
{
    const auto kind = [](Kind kind, const char *pattern) {
        return KindWords { kind, QRegularExpression(QString::fromUtf8(pattern), wordOptions) };
    };
    // Looked at in this order: the first that matches the word gives its kind.
    static const QVector<KindWords> kinds {
        kind(Kind::Not, "^не$"),
        kind(Kind::Denial, "^(?:нет|ни|пусто|отсутству\\p{L}*|без|ложь)$"),
        kind(Kind::Hedge,
             "^(?:возможно|вероятно|предположительно|якобы|видимо|по-видимому|наверное|кажется"
             "|уточн|провер|оспар|оспор|спорн|ошибк|ошибочн|будет|буд[уе]т|планир"
             "|предстоит|намечен|приостановл|отказан|частичн|восстанов|отмен|выяснен|процесс"
             "|обжал|претенд|сомнит|неизвест|непонятн|ориентировочн|подан|подлеж|спор$|спор[аеуы]$|"
             "спором$"
             "|иск$|иск[аеу]$|иском$|говор|вроде$|слух|сообщ|может$|ожида|готов|стади[ия]$|заявк)"),
        kind(Kind::EndNoun,
             "^(?:прекращени|погашени|окончани|аннулировани|отчуждени|утрат[аыеу]$|утратой$"
             "|выбыти|исключени|сняти|закрыти|расторжени|отключени)"),
        kind(Kind::EndOfRight,
             "^(?:прекращ|прекрат|прекр$|погаш|аннулир|аннул$|утрач|утратил|отчужд|окончен|архив"
             "|неакт|недейств|истек|ист[её]к|утратившее|истори[яию]$|историческ|устарел"
             "|устаревш|histor|закончил)"),
        kind(Kind::EndOfAnother,
             "^(?:снят|сня$|закрыт|исключ|расторг|выбы|убыл|отключ|отозва|списан|удал[её]"
             "н|переста)"),
        kind(Kind::FormerOwner,
             "^(?:быв|экс-|прежн|предыдущ|пред$|(?:прода|подари)л[аи]?$|выбыл[аи]?$)"),
        kind(Kind::MayHaveEnded,
             "^(?:продан|реализован|деприватиз|продаж[аиуе]?$|продажей$|продав(?:ец|ца|цом)$"
             "|подарен|передан|обменян"
             "|(?:обменя|переда)л[аи]?$|дарител|прошл(?:ый|ая|ого|ой)$|стар(?:ый|ая|ого|ой)$"
             "|утративш"
             "|сделк|наследодател|прод$|ум$|отобран|выморочн"
             "|переписа|отдал|умер|умерш"
             "|скончал|мертв"
             "|смерт|ликвидир|ликвидац|наследник|наследство$|выкуплен|изменил|прода[её]т$|продаю$|"
             "прода[её]тся$|"
             "переш[её]?л|"
             "переход|смен[аыуеи]|сменой$"
             "|сменил|поменял"
             "|новы[йм]$|нового$|новому$|новая$|новой$|нов$"
             // Taken away, resold, pulled down, its owners moved or new: "банк забрал",
             // "перепродана", "снесена", "истребовано", "отошла жене", "новые хозяева".
             "|забрал|перепрод|расприватиз|снес[её]н|истребова|расселен|виндикац|отош(?:ла|ло|[её]"
             "л|ли)$"
             "|правопреемник|правопредшественник|хозяева$|хозяев$|ничтожн|задат"
             "|пркр|прекр-|прдал|умир|уммер|помер$|помер[лш]|покойн)"),
        kind(Kind::Status,
             "^(?:статус|состояни|актуал|действу|действ$|действи[ея]$|действител|текущ|отметк"
             "|признак)"),
        kind(Kind::Right,
             "^(?:прав[оауе]?$|правом$|правах$|собственност|запис|дол[яиюе]$|долей$|владени)"),
        kind(Kind::OwnerWord,
             "^(?:собственник|собственниц|правообладател|владел|владе[юе]|собств$|собств-к|"
             "гражданин|"
             "гражданк|гр$"
             "|лиц[оауе]?$"
             "|лицом$|физ|юр)"),
        kind(Kind::OtherMatter,
             "^(?:льгот|субсиди|компенсац|пособи|выплат|пенси|долг|задолж|должн|пен[ия]$|штраф"
             "|едк$|едв$|квитанц|тел$|рсо$|выписан|прописан|прожива|чел$|человек|врем$|временн"
             "|взнос|оплат|плат[её]ж|начислени|расч[её]т|член|тсж|тсн|жск|снт|гск|жку$"
             "|жкх$|кооператив|товариществ|совет|председател|лицев|л$|сч[её]т|абонент"
             "|подач|газ|вод|электр|тепл|энерг|снабжени|отоплени|канализац|обслуживани"
             "|услуг|вывоз|мусор|тко$|домофон|интернет|телефон|антенн|лифт|охран|уборк|поставк"
             "|ремонт|капремонт|ук$|ук[иу]$|управляющ|найм|наним|аренд|субаренд|ипотек|залог"
             "|обременени|ограничени|сервитут|запрет|запрещ|доверительн|жил(?:ец|ьц)"
             "|проживани|пребывани|прописк|рассылк|доверенност|показани|парковк|пропуск"
             "|прибор|месту$|жительств|хозяйственн|оперативн|хоз$|опер$|пользовани|арест"
             "|контакт|жалоб|претензи|паркинг|провайдер|квартирант|брак$|брака$|почт|e-mail|email|"
             "mail"
             "|сч[её]тчик|поверк|хвс$|гвс$|опек|попечител|паспорт|кредит|займ|заем|за[её]м$|ссуд"
             "|исполнительн|исполнени|исп$|обязательств|пристав|фссп$|перерасч|рассрочк|закладн|"
             "ипот$"
             "|обрем$|моб$|мобильн|пломб|соцнайм|страхов|адрес|голосовани)"),
        kind(Kind::Premises,
             "^(?:квартир|кв$|комнат|помещени|пом$|дом$|дома$|объект|жил|нежил|недвижим|имуществ|"
             "здани"
             "|сооружени|участ|земел|гараж|машино|кладов|общ|долев|совместн|единоличн"
             "|индивидуальн|частн|муниципальн|государственн|федеральн)"),
        kind(Kind::Transfer,
             "^(?:дар$|дарени|дарств|мен[аеуы]$|меной$|обмен|купл|купил|приобр[её]л|приобретен"
             "|дкп|дкпк|дду|наслед|завещ"
             "|приватиз|выкуп|изъят|конфиск|реквиз|уступк|цесси|рент|отказ|покупател"
             "|одаряем|приобретател|друг(?:ому|ое|ого|ой)$|ин(?:ому|ое|ого|ой)$|сын|доч"
             "|супруг|мат[еи]р|мать$|отц|отец|брат|сестр|внук|бабушк|дедушк|племянн|зят[ья]?$|"
             "невестк"
             "|пай|пая$|паев|участи|долевого$"
             "|торг|реализац|взыскани|банкротств)"),
        kind(Kind::Basis,
             "^(?:суд|решени|определени|постановлени|заявлени|росреестр|регистратор|нотариус|св-в"
             "|мфц|егрн|гос|договор|соглашени|акт$|свидетельств|приказ|распоряжени|документ"
             "|основани|согласно|соответстви|результат|обращени"
             "|реорганиз|раздел|выдел|реестр|объединени|преобразовани|оформлен|переоформ"
             "|зарегистр|регистрац|учт[её]н|управлени|признан|миграционн|подтвержд|кадастр|орган|"
             "федеральн|служб|картограф"
             "|заочн|апелляц|кассац|мирово|районн|городск|областн|уч[её]т)"),
        kind(Kind::Little,
             "^(?:\\p{L}*\\d[\\p{L}\\d-]*|с|со|по|до|от|на|в|во|из|о|об|к|ко|и|а|за|у|при|г|гг|год|"
             "года|году|дата"
             "|даты|дате|датой|связи|связ|причине|из-за|ввиду|вследствие|после|ранее|уже|был"
             "|была|было|были|является|являлся|являлась|досрочно|полностью|окончательно|также"
             "|n|номер|номера|м|рег|срок|момент|см|примечани\\p{L}*|прим|комментари\\p{L}*"
             "|замечани\\p{L}*|пометк\\p{L}*|информаци\\p{L}*|числ\\p{L}*|да|истина|вид|тип|сил[уа]"
             "|затем|сведени\\p{L}*|данн\\p{L}*|прям(?:ые|ых|ым|ой)"
             "|январ\\p{L}*|феврал\\p{L}*|март\\p{L}*|апрел\\p{L}*|ма[йяе]|июн\\p{L}*"
             "|июл\\p{L}*|август\\p{L}*|сентябр\\p{L}*|октябр\\p{L}*|ноябр\\p{L}*|декабр\\p{L}*)$"),
    };
    return kinds;
}

// Whether two words differ by at most the edits allowed: a letter missed, added, changed, or
// two beside each other swapped.
bool withinEdits(const QString &one, const QString &other, int allowed)
{
    if (qAbs(one.size() - other.size()) > allowed)
        return false;
    QVector<QVector<int>> cost(one.size() + 1, QVector<int>(other.size() + 1));
    for (int i = 0; i <= one.size(); ++i)
        cost[i][0] = i;
    for (int j = 0; j <= other.size(); ++j)
        cost[0][j] = j;
    for (int i = 1; i <= one.size(); ++i) {
        for (int j = 1; j <= other.size(); ++j) {
            const int changed = one.at(i - 1) == other.at(j - 1) ? 0 : 1;
            cost[i][j]
                = qMin(qMin(cost[i - 1][j] + 1, cost[i][j - 1] + 1), cost[i - 1][j - 1] + changed);
            if (i > 1 && j > 1 && one.at(i - 1) == other.at(j - 2)
                && one.at(i - 2) == other.at(j - 1))
                cost[i][j] = qMin(cost[i][j], cost[i - 2][j - 2] + 1);
        }
    }
    return cost[one.size()][other.size()] <= allowed;
}

// Whether a word the reader does not know is an end's word mistyped ("прекрашено",
// "пагашено", "пордана"): it may speak of an end, and never settles one.
bool mistypedEnd(const QString &word)
{
    static const QStringList ends { "прекращено",  "прекращена",   "прекращен",    "прекращение",
                                    "прекращения", "погашено",     "погашена",     "погашен",
                                    "погашение",   "аннулировано", "аннулирована", "продана",
                                    "продано",     "продан" };
    if (word.size() < 6)
        return false;
    const int allowed = word.size() < 8 ? 1 : 2;
    return std::any_of(ends.cbegin(), ends.cend(),
                       [&](const QString &end) { return withinEdits(word, end, allowed); });
}

Kind kindOf(const QString &word)
{
    // An extract repeats a few hundred words: each is looked up once.
    thread_local QHash<QString, Kind> known;
    const auto found = known.constFind(word);
    if (found != known.cend())
        return *found;
    Kind kind = Kind::Unknown;
    for (const KindWords &one : kindWords()) {
        if (one.words.match(word).hasMatch()) {
            kind = one.kind;
            break;
        }
    }
    if (kind == Kind::Unknown && mistypedEnd(word))
        kind = Kind::MayHaveEnded;
    // Bounded, for a sheet of many words that do not repeat.
    if (known.size() > 100000)
        known.clear();
    known.insert(word, kind);
    return kind;
}

struct Word
{
    QString said;
    Kind kind;
    bool bracketed;
    bool capital;
    // In brackets that open right after an end or its day: they tell of the end ("прекращено
    // 15.05.2021 (ипотека)"); other brackets are an aside ("бывший собственник (член ТСЖ)").
    bool afterEnd;
    int start;
    int end;
    // A name of a person: a word with a capital before an initial, an initial, or a word with a
    // capital after "к" ("к Петрову П.П.").
    bool name;
    // Cut short with a point ("прекр.", "погаш.").
    bool cutShort;
    // A name known only by a surname's ending ("Петров"): a person where other words speak of
    // him, not alone beside the right.
    bool surnameAlone;
    // A first name or a patronymic after a surname: the person is the surname's.
    bool givenName = false;
};

// Today, asked of the clock and the time zone at most once a second: they cost more than a
// word's reading.
QDate currentDay()
{
    thread_local qint64 askedAt = 0;
    thread_local QDate today;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!today.isValid() || now - askedAt > 1000) {
        today = QDate::currentDate();
        askedAt = now;
    }
    return today;
}

// A month named in words, and its number: "марта" is 3.
const QString monthWords = QStringLiteral(
    "(январ|феврал|март|апрел|ма[йяе]|июн|июл|август|сентябр|октябр|ноябр|декабр)\\p{L}*");

int monthNumber(const QString &word)
{
    static const QStringList stems {
        QStringLiteral("янв"), QStringLiteral("фев"), QStringLiteral("мар"), QStringLiteral("апр"),
        QStringLiteral("ма"),  QStringLiteral("июн"), QStringLiteral("июл"), QStringLiteral("авг"),
        QStringLiteral("сен"), QStringLiteral("окт"), QStringLiteral("ноя"), QStringLiteral("дек")
    };
    for (int month = 0; month < stems.size(); ++month) {
        if (word.startsWith(stems.at(month), Qt::CaseInsensitive))
            return month + 1;
    }
    return 0;
}

// A day the text names that has not come yet: an end to come. A month or a year alone comes
// with its last day ("01.2030", "2030").
bool namesADayToCome(const QString &text)
{
    static const QRegularExpression day(
        QStringLiteral(
            "(?<![\\d.,/-])(?:(?:(\\d{1,2})\\s*[.,/]\\s*)?(\\d{1,2})\\s*[.,/]\\s*(\\d{4})"
            "|(\\d{4})-(\\d{2})-(\\d{2})|(?:(\\d{1,2})\\s+)?%1\\s+(\\d{4})|(\\d{4}))"
            "(?![\\d/-]|[.,]\\d)")
            .arg(monthWords),
        wordOptions);
    QDate today;
    QRegularExpressionMatchIterator days = day.globalMatch(text);
    while (days.hasNext()) {
        const QRegularExpressionMatch found = days.next();
        if (!today.isValid())
            today = currentDay();
        QDate last;
        if (!found.captured(10).isEmpty())
            last = QDate(found.captured(10).toInt(), 12, 31);
        else if (!found.captured(9).isEmpty()) {
            const QDate first(found.captured(9).toInt(), monthNumber(found.captured(8)), 1);
            last = found.captured(7).isEmpty()
                ? first.addMonths(1).addDays(-1)
                : QDate(first.year(), first.month(), found.captured(7).toInt());
        } else if (!found.captured(4).isEmpty())
            last = QDate(found.captured(4).toInt(), found.captured(5).toInt(),
                         found.captured(6).toInt());
        else if (!found.captured(1).isEmpty())
            last = QDate(found.captured(3).toInt(), found.captured(2).toInt(),
                         found.captured(1).toInt());
        else {
            const QDate first(found.captured(3).toInt(), found.captured(2).toInt(), 1);
            last = first.isValid() ? first.addMonths(1).addDays(-1) : first;
        }
        if (last.isValid() && last > today && last.year() < 2200)
            return true;
    }
    return false;
}

// A part ("1/2 доли", "(1/2)"): an end in part.
bool namesAPart(const QString &text)
{
    static const QRegularExpression part(
        QStringLiteral(
            "(?<![\\d/.-])\\d{1,3}\\s*/\\s*\\d{1,4}(?![\\d/.-])(?=\\s*(?:дол|[)\\]]|$))"),
        wordOptions);
    return part.match(text).hasMatch();
}

// A day a term runs to: "до 15.05.2021", "по 15.05.2021"; placed tells whether it is a day of
// the calendar ("до 31.02.2021" is none).
bool namesATerm(const QString &text, bool *placed = nullptr)
{
    static const QRegularExpression term(
        QStringLiteral("(?<!\\p{L})(?:до|по)\\s*:?\\s*(?:(\\d{1,2})[./](\\d{1,2})[./](\\d{2,4})"
                       "|(?:\\d{1,2}[./])?\\d{4}(?!\\d)|\\d{4}-\\d{2}-\\d{2}"
                       "|(?:«?\\d{1,2}»?\\s+)?%1\\s+\\d{4})")
            .arg(monthWords),
        wordOptions);
    // A year a word follows is of something else ("до 1917 г. постройки").
    static const QRegularExpression wordAfter(
        QStringLiteral("^\\s*+(?:(?:г|года|году)(?!\\p{L})\\.?\\s*)?+\\p{L}"), wordOptions);
    QRegularExpressionMatchIterator terms = term.globalMatch(text);
    while (terms.hasNext()) {
        const QRegularExpressionMatch found = terms.next();
        if (found.captured(1).isEmpty()
            && wordAfter.match(text.midRef(found.capturedEnd(), 16)).hasMatch())
            continue;
        // A month or a year alone is placed at its end, which a day to come is read for.
        if (placed && !found.captured(1).isEmpty()) {
            // A year in two digits past this one's may be of this century or the last.
            const int year = found.captured(3).toInt();
            const bool twoDigits = found.captured(3).size() == 2;
            *placed = QDate(twoDigits ? 2000 + year : year, found.captured(2).toInt(),
                            found.captured(1).toInt())
                          .isValid()
                && !(twoDigits && year > currentDay().year() % 100);
        }
        return true;
    }
    return false;
}

// What one clause says, its words read by kind.
struct Clause
{
    QString text;
    QVector<Word> words;
    int offset; // where the text begins in the words' text
    int from = 0; // where it begins in the whole text read
    // Brackets after its end were read apart for telling of another matter's own end or term:
    // they may say what ended ("прекращено 15.05.2021 (исключен из ТСЖ)").
    bool endToldApart = false;
    bool bracketed = false; // read apart from the brackets it stands in
    bool afterSlash = false; // the first after a slash between words: "долг 23 000 / 2019: погашен"
};

const QRegularExpression &relative()
{
    static const QRegularExpression kin(
        QStringLiteral("^(?:сын|доч|супруг|мат[еи]р|мать$|отц|отец|брат|сестр|внук|бабушк|дедушк"
                       "|племянн|зят[ья]?$|невестк)"));
    return kin;
}

// The word a document a right was registered by is named with: "договор", "свидетельство".
const QRegularExpression &documentWord()
{
    static const QRegularExpression document(
        QStringLiteral("^(?:свидетельств|договор|решени|соглашени|документ|дкп$)"));
    return document;
}

// An encumbrance's name: "ипотека", "арест", "обрем.".
const QRegularExpression &encumbranceWord()
{
    static const QRegularExpression encumbrance(
        QStringLiteral("^(?:ипотек|ипот$|залог|закладн|арест|аренд|субаренд|обременени|обрем$"
                       "|ограничени|запрет|запрещ|сервитут|рент)"));
    return encumbrance;
}

const QRegularExpression &digit()
{
    static const QRegularExpression any(QStringLiteral("\\d"));
    return any;
}

bool isEnd(Kind kind)
{
    return kind == Kind::EndOfRight || kind == Kind::EndOfAnother || kind == Kind::EndNoun;
}

QVector<Word> wordsOf(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+(?:-[\\p{L}\\p{N}]+)*"),
                                         wordOptions);
    QVector<Word> words;
    int depth = 0;
    int counted = 0;
    bool afterEnd = false;
    bool endSeen = false;
    QRegularExpressionMatchIterator found = word.globalMatch(text);
    while (found.hasNext()) {
        const QRegularExpressionMatch one = found.next();
        for (; counted < one.capturedStart(); ++counted) {
            const QChar at = text.at(counted);
            if (at == QLatin1Char('(') || at == QLatin1Char('[') || at == QLatin1Char('{')) {
                if (depth == 0) {
                    const Kind before = words.isEmpty() ? Kind::Unknown : words.last().kind;
                    afterEnd = isEnd(before)
                        || (endSeen && before == Kind::Little && words.last().said.at(0).isDigit());
                }
                ++depth;
            } else if ((at == QLatin1Char(')') || at == QLatin1Char(']') || at == QLatin1Char('}'))
                       && depth > 0)
                --depth;
        }
        counted = one.capturedEnd();
        const QString written = one.captured();
        QString said = written.toLower();
        said.replace(QChar(0x0451), QChar(0x0435));
        const bool initial = written.size() == 1 && written.at(0).isUpper();
        const bool capital
            = written.size() > 1 && written.at(0).isUpper() && written.at(1).isLower();
        // A name after "к", "от" or "у" ("к Петрову", "от Орлова"), after the owner ("Собственник
        // (Иванов)") or after the one who took it ("покупатель - Сидоров"): a word of no other
        // kind.
        const bool cutShort = text.midRef(one.capturedEnd(), 1) == QLatin1String(".");
        // "не акт.": the record's currency cut short, not a document; "Л.", "К.": initials, not
        // an account or a preposition.
        const Kind kind = said == QStringLiteral("акт") && cutShort ? Kind::Status
            : initial && cutShort                                   ? Kind::Little
                                                                    : kindOf(said);
        // "собственник с 2021 года Сидоров", "купил Сидоров", "теперь Петрова": a name after
        // the owner, the taker or the heir, a few words of days between.
        static const QRegularExpression taker(
            QStringLiteral("^(?:покупател|приобретател|одаряем|наследни|продав|купил|куплен"
                           "|приобр[её]л|приобретен|теперь$|ныне$|сейчас$)"));
        static const QRegularExpression days(QStringLiteral("^(?:\\d.*|с|года?|г)$"));
        int before = words.size() - 1;
        while (before > 0 && before > words.size() - 4
               && days.match(words.at(before).said).hasMatch())
            --before;
        const bool afterTo = kind == Kind::Unknown && !words.isEmpty()
            && (words.last().said == QStringLiteral("к")
                || words.last().said == QStringLiteral("от")
                || words.last().said == QStringLiteral("у")
                || (before >= 0
                    && (words.at(before).kind == Kind::OwnerWord
                        || (words.at(before).said.startsWith(QStringLiteral("собственност"))
                            && before > 0 && words.at(before - 1).said == QStringLiteral("в"))
                        || taker.match(words.at(before).said).hasMatch())));
        // "Петров", "Сидорова": a word of no other kind with a surname's ending is a person.
        static const QRegularExpression surname(
            QStringLiteral("(?:ов|ев|ин|ын|ова|ева|ина|ына|ский|ская|цкий|цкая)$"));
        const bool bareSurname
            = capital && kind == Kind::Unknown && said.size() > 4 && surname.match(said).hasMatch();
        words << Word { said,
                        kind,
                        depth > 0,
                        capital,
                        depth > 0 && afterEnd,
                        int(one.capturedStart()),
                        int(one.capturedEnd()),
                        initial || (capital && afterTo) || bareSurname,
                        cutShort,
                        bareSurname && !afterTo };
        endSeen = endSeen || isEnd(words.last().kind);
        if (initial && words.size() > 1 && words.at(words.size() - 2).capital
            && words.at(words.size() - 2).kind == Kind::Unknown) {
            words[words.size() - 2].name = true;
            words[words.size() - 2].surnameAlone = false;
        }
        // "Петров Пётр Петрович": a name in full, a patronymic after two words with capitals.
        static const QRegularExpression patronymic(QStringLiteral("(?:вич|вна|ична)$"));
        const int count = words.size();
        if (capital && kind == Kind::Unknown && count >= 3 && patronymic.match(said).hasMatch()
            && std::all_of(words.cend() - 3, words.cend() - 1, [&words](const Word &word) {
                   return word.capital && word.kind == Kind::Unknown
                       && word.bracketed == words.last().bracketed;
               })) {
            for (int at = count - 3; at < count; ++at) {
                words[at].name = true;
                words[at].surnameAlone = false;
                words[at].givenName = at > count - 3;
            }
        }
    }
    return words;
}

// Whether the words name a term: "до", "по" or "с" before a number ("льгота до 01.02.2020").
bool namesATermIn(const QVector<Word> &words, int from, int to)
{
    static const QRegularExpression term(QStringLiteral("^(?:до|по|с)$"));
    for (int at = from; at + 1 < to; ++at) {
        if (term.match(words.at(at).said).hasMatch() && words.at(at + 1).said.at(0).isDigit())
            return true;
    }
    return false;
}

bool isEndOrMatter(const Word &word)
{
    return word.kind == Kind::OtherMatter || word.kind == Kind::EndOfRight
        || word.kind == Kind::EndOfAnother || word.kind == Kind::EndNoun
        || word.kind == Kind::MayHaveEnded || word.kind == Kind::FormerOwner;
}

// The text of a clause: from its first word to its last, or to the text's ends for the first and
// the last, with the words of other clauses inside it blanked out, so that only its own days,
// terms and question marks are read.
QString clauseText(const QString &text, const QVector<Word> &words, const QVector<bool> &own,
                   int from, int to)
{
    const int begin = from == 0 ? 0 : words.at(from).start;
    const int end = to == words.size() ? text.size() : words.at(to - 1).end;
    QString kept = text.mid(begin, end - begin);
    for (int at = from; at < to; ++at) {
        if (!own.at(at))
            kept.replace(words.at(at).start - begin, words.at(at).end - words.at(at).start,
                         QString(words.at(at).end - words.at(at).start, QLatin1Char(' ')));
    }
    return kept;
}

// The clauses of one part of a text split at its punctuation. Words in brackets that do not tell
// of an end before them and name a matter or an end are a clause of their own ("Собственник
// (льгота прекращена 01.02.2020)", "бывший собственник (член ТСЖ по 2019)"), and so are those
// after an end that name another matter's term ("Право прекращено (льгота до 01.02.2020)"); an
// encumbrance named after an end's day heads an entry of its own ("прекращено 14.03.2017
// Аренда").
QVector<Clause> clausesOf(const QString &text, bool nested = false);

// nested: the text stands in brackets read apart, whose own brackets are read whole.
void addClauses(const QString &text, QVector<Clause> *clauses, bool nested)
{
    static const QRegularExpression closing(QStringLiteral("[)\\]}]"));
    static const QRegularExpression heading(QStringLiteral(
        "^(?:ипотек|аренд|арест|залог|обременени|запрещ|запрет|сервитут|ограничени)"));
    const QVector<Word> words = wordsOf(text);
    QVector<bool> main(words.size(), true);
    bool endToldApart = false;
    for (int at = 0; at < words.size();) {
        if (!words.at(at).bracketed) {
            ++at;
            continue;
        }
        int to = at + 1;
        while (to < words.size() && words.at(to).bracketed
               && !text.mid(words.at(to - 1).end, words.at(to).start - words.at(to - 1).end)
                       .contains(closing))
            ++to;
        // Brackets right after another matter's name tell of it ("льгота (прекращена)"); after an
        // end, those that tell of another matter's own term or end are not what ended
        // ("прекращено 15.05.2021 (долг погашен)").
        const bool ofMatter = at > 0 && !words.at(at - 1).bracketed
            && words.at(at - 1).kind == Kind::OtherMatter
            && text.mid(words.at(at - 1).end, words.at(at).start - words.at(at - 1).end)
                    .trimmed()
                    .size()
                == 1;
        // Brackets after a document's title and its day tell of the document ("Договор
        // купли-продажи от 12.03.2019 (недействителен)").
        bool ofDocument = false;
        for (int titled = at - 1; titled >= qMax(0, at - 6) && !ofDocument; --titled) {
            if (words.at(titled).bracketed || isEnd(words.at(titled).kind))
                break;
            ofDocument = documentWord().match(words.at(titled).said).hasMatch();
        }
        const auto isEndWord = [](const Word &word) { return isEnd(word.kind); };
        // A person named and then called the former owner in brackets ("Орлов О.О. (бывший
        // собственник) выписан"): the brackets tell whom, and are read with the name.
        const bool ofPerson = at > 0 && words.at(at - 1).name && !words.at(at - 1).bracketed
            && words.at(at).kind == Kind::FormerOwner;
        // A death in brackets after a relative or a person named is his ("выписана бабушка
        // (умерла)", "наследник Орловой М.И. (умерла 15.01.2020)").
        static const QRegularExpression died(QStringLiteral("^(?:умер|скончал)"));
        int kin = at - 1;
        while (kin > 0 && kin > at - 5 && words.at(kin).kind == Kind::Little && !words.at(kin).name)
            --kin;
        const bool ofKin = kin >= 0 && !words.at(kin).bracketed
            && (words.at(kin).name || relative().match(words.at(kin).said).hasMatch())
            && died.match(words.at(at).said).hasMatch()
            && std::all_of(words.cbegin() + at + 1, words.cbegin() + to,
                           [](const Word &word) { return word.kind == Kind::Little; });
        const bool ownClause = !ofMatter && !ofDocument && !ofPerson && !ofKin
            && (words.at(at).afterEnd
                    ? std::any_of(words.cbegin() + at, words.cbegin() + to,
                                  [](const Word &word) { return word.kind == Kind::OtherMatter; })
                        && (namesATermIn(words, at, to)
                            || std::any_of(words.cbegin() + at, words.cbegin() + to, isEndWord))
                    : std::any_of(words.cbegin() + at, words.cbegin() + to,
                                  [](const Word &word) {
                                      // "(уточнить)": a question of what they
                                      // stand beside; "(принадлежит Петрову П.П.)":
                                      // who holds it.
                                      return isEndOrMatter(word)
                                          || word.said.startsWith(QStringLiteral("уточн"))
                                          || word.said.startsWith(QStringLiteral("принадлеж"));
                                  })
                        // "(с 12.03.2020 - Петров П.П.)": who holds it since a day.
                        || (words.at(at).said == QStringLiteral("с") && at + 1 < to
                            && words.at(at + 1).said.at(0).isDigit()));
        if (ownClause) {
            std::fill(main.begin() + at, main.begin() + to, false);
            endToldApart = endToldApart || words.at(at).afterEnd;
            // Its text runs to the next word, a question mark in the brackets with it.
            const int begin = words.at(at).start;
            const int end = to < words.size() ? words.at(to).start : text.size();
            if (nested) {
                QVector<Word> aside = words.mid(at, to - at);
                // Read apart, its words are no longer an aside.
                for (Word &word : aside) {
                    word.bracketed = false;
                    word.afterEnd = false;
                }
                *clauses << Clause { text.mid(begin, end - begin), aside, begin };
                clauses->last().bracketed = true;
            } else {
                // Its clauses and brackets are read as any others, once: an end and a note beside
                // it are two ("(прекращено 05.06.2021, тел. 89115551234)").
                for (Clause clause : clausesOf(text.mid(begin, end - begin), true)) {
                    clause.offset = begin + clause.from;
                    clause.bracketed = true;
                    *clauses << clause;
                }
            }
        }
        at = to;
    }
    int from = 0;
    bool ended = false;
    const auto addMain = [&](int to) {
        QVector<Word> own;
        for (int at = from; at < to; ++at) {
            if (main.at(at))
                own << words.at(at);
        }
        if (!own.isEmpty()) {
            *clauses << Clause { clauseText(text, words, main, from, to), own,
                                 from == 0 ? 0 : words.at(from).start };
            clauses->last().endToldApart = endToldApart;
        }
        from = to;
        ended = false;
    };
    for (int at = 0; at < words.size(); ++at) {
        if (!main.at(at))
            continue;
        const Word &word = words.at(at);
        if (ended && at > from && !word.bracketed && heading.match(word.said).hasMatch()
            && words.at(at - 1).said.at(0).isDigit())
            addMain(at);
        ended = ended || word.kind == Kind::EndOfRight || word.kind == Kind::EndOfAnother;
    }
    addMain(words.size());
}

// Whether the point at a place ends a word of one or two letters, or one a clerk cuts short:
// one cut short ("гр. Петрова", "г. Москва", "прежн. собств. Орлов"), which ends no sentence.
bool afterShortWord(const QString &text, int point)
{
    static const QRegularExpression cutShort(
        QStringLiteral("(?<!\\p{L})(?:собств|прежн|предыд|пред|бывш?|зарег|врем|рег|тел|дом|соц"
                       "|прож|прим|инф|ипот|обрем)$"),
        wordOptions);
    int letters = 0;
    while (letters <= 8 && point - letters > 0 && text.at(point - letters - 1).isLetter())
        ++letters;
    return (letters > 0 && letters <= 2)
        || cutShort.match(text.mid(point - letters, letters)).hasMatch();
}

// The clauses of a text: split at a semicolon, a comma, a line's end and a sentence's point,
// but not inside brackets, where words tell of the clause they stand in.
QVector<Clause> clausesOf(const QString &text, bool nested)
{
    QVector<Clause> clauses;
    int depth = 0;
    int from = 0;
    int line = 0;
    bool slashBefore = false;
    // Letters in a row, and whether a word of two has stood since the clause began: counted as
    // the text is walked, so that a run of slashes costs no more than its length.
    int letters = 0;
    bool wordSince = false;
    const auto close = [&](int at) {
        const QString one = text.mid(from, at - from);
        const int added = clauses.size();
        if (!one.trimmed().isEmpty())
            addClauses(one, &clauses, nested);
        for (int clause = added; clause < clauses.size(); ++clause)
            clauses[clause].from = from + clauses.at(clause).offset;
        if (added < clauses.size())
            clauses[added].afterSlash = slashBefore;
        slashBefore = false;
        wordSince = false;
        from = at + 1;
    };
    // A slash with spaces about it joins two notes ("долг погашен / запись погашена 12.03.2019"),
    // where the second has words or a day of its own; "действует / нет" is one state and its
    // denial.
    static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
    const auto wordsIn = [](const QStringRef &part) {
        int count = 0;
        QRegularExpressionMatchIterator each = word.globalMatch(part);
        while (each.hasNext() && count < 2) {
            each.next();
            ++count;
        }
        return count;
    };
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        letters = c.isLetter() ? letters + 1 : 0;
        wordSince = wordSince || letters >= 2;
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
                 && depth > 0)
            --depth;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // A label's value may stand on the line after it ("Льгота:\nпрекращена"), and so may
            // what an end cut short is said of ("прекращ.\nдоговор аренды").
            static const QRegularExpression cutShort(
                QStringLiteral("(?:прекр|погаш|аннулир)\\p{L}*\\.$"), wordOptions);
            // A line that begins with a term or a bracket tells of the line before it ("Член
            // ТСЖ\nс 2010 по 2019", "прекращено 15.05.2021\n(дарение)").
            static const QRegularExpression told(
                QStringLiteral("^[ \\t]*(?:(?:с|со|по|до)\\s+\\d|[(\\[])"), wordOptions);
            const QString lineSaid = text.mid(line, at - line).trimmed();
            line = at + 1;
            if (lineSaid.endsWith(QLatin1Char(':')) || cutShort.match(lineSaid).hasMatch()
                || told.match(text.midRef(at + 1, 16)).hasMatch())
                continue;
            depth = 0;
            close(at);
        } else if (depth == 0
                   && (c == QLatin1Char(';')
                       || (c == QLatin1Char(',')
                           && !(at > 0 && at + 1 < text.size() && text.at(at - 1).isDigit()
                                && text.at(at + 1).isDigit()))
                       || (c == QLatin1Char('.') && at + 2 < text.size()
                           && text.at(at + 1).isSpace() && text.at(at + 2).isUpper()
                           && at + 3 < text.size() && text.at(at + 3).isLower()
                           && !afterShortWord(text, at))))
            close(at);
        else if (depth == 0 && c == QLatin1Char('/') && at > 0 && at + 1 < text.size()
                 && text.at(at - 1).isSpace() && text.at(at + 1).isSpace()) {
            // Walked, not searched: a search would look at the whole text each time.
            int next = at + 1;
            while (next < text.size() && !QStringLiteral(";,\n/").contains(text.at(next)))
                ++next;
            const QStringRef second = text.midRef(at + 1, next - at - 1);
            if (wordSince && (wordsIn(second) >= 2 || digit().match(second).hasMatch())) {
                close(at);
                slashBefore = true;
            }
        }
    }
    close(text.size());
    return clauses;
}

// Whether the use named at a word is one with the possession or disposal: the ownership.
bool ofOwnership(const QVector<Word> &words, int at)
{
    static const QRegularExpression ownership(QStringLiteral("^(?:распоряжени|владени)"));
    for (int after = at + 1; after < qMin(words.size(), at + 3); ++after) {
        if (ownership.match(words.at(after).said).hasMatch())
            return true;
    }
    return false;
}

// Whether a right or a record named at a word is that of another matter: "право на льготу",
// "право аренды", "запись об ипотеке".
bool ofAnotherMatter(const QVector<Word> &words, int at)
{
    int next = at + 1;
    if (next < words.size()
        && (words.at(next).said == QStringLiteral("на")
            || words.at(next).said == QStringLiteral("о")
            || words.at(next).said == QStringLiteral("об")))
        ++next;
    static const QRegularExpression adjective(QStringLiteral("(?:ого|его|ой|ей|ых|их)$"));
    for (int skipped = 0; skipped < 2 && next + 1 < words.size()
         && words.at(next).kind == Kind::Unknown && adjective.match(words.at(next).said).hasMatch();
         ++skipped)
        ++next;
    // "право пользования и распоряжения" is ownership itself.
    if (next < words.size() && ofOwnership(words, next))
        return false;
    return next < words.size()
        && (words.at(next).kind == Kind::OtherMatter
            || (words.at(next - 1).said == QStringLiteral("на")
                && words.at(next).kind != Kind::Premises && words.at(next).kind != Kind::Right
                && words.at(next).kind != Kind::Little));
}

// A contract is the right's own ("договор купли-продажи", "ДКП") unless it names another
// matter ("договор с УК", "договор управления", "договор найма").
bool contractOfAnotherMatter(const QVector<Word> &words, int at)
{
    for (int next = at + 1; next < words.size() && next <= at + 2; ++next) {
        if (words.at(next).kind == Kind::OtherMatter
            || words.at(next).said.startsWith(QStringLiteral("управлени"))
            || words.at(next).said.startsWith(QStringLiteral("обслуживани")))
            return true;
        if (words.at(next).kind != Kind::Little)
            return false;
    }
    return false;
}

// Whether "не был" follows an end: "прекращено не было".
bool deniedAfter(const QVector<Word> &words, int at)
{
    static const QRegularExpression was(QStringLiteral("^был[аои]?$"));
    return at + 2 < words.size() && words.at(at + 1).kind == Kind::Not
        && was.match(words.at(at + 2).said).hasMatch();
}

// Whether "не" stands before the word, but for words that only say when or how it was ("не
// было прекращено", "не признана недействительной").
bool deniedAt(const QVector<Word> &words, int at)
{
    static const QRegularExpression between(
        QStringLiteral("^(?:был[аои]?|ещ[её]|признан\\p{L}*|является)$"), wordOptions);
    for (int before = at - 1; before >= qMax(0, at - 3); --before) {
        if (words.at(before).kind == Kind::Not)
            return true;
        if (!between.match(words.at(before).said).hasMatch())
            return false;
    }
    return false;
}

// Whether a passing at a word is the one the owner came by the right with: to him ("право
// перешло к нему", "право к ней перешло", "перешло к собственнику") or its registration.
bool cameToTheOwner(const QVector<Word> &words, int at)
{
    static const QRegularExpression passing(QStringLiteral("^(?:переш|переход)"));
    static const QRegularExpression owner(
        QStringLiteral("^(?:нему|ней|ним|него|не[её]|собственник\\p{L}*|правообладател\\p{L}*"
                       "|нынешн\\p{L}*|настоящ\\p{L}*|текущ\\p{L}*)$"));
    if (!passing.match(words.at(at).said).hasMatch())
        return false;
    if (at > 0 && words.at(at - 1).kind == Kind::Basis)
        return true;
    for (int near = qMax(0, at - 3); near < qMin(words.size() - 1, at + 3); ++near) {
        if (words.at(near).said == QStringLiteral("к")
            && owner.match(words.at(near + 1).said).hasMatch())
            return true;
    }
    return false;
}

struct ClauseRead
{
    bool end = false; // an end, a former owner or a sale is spoken of
    bool hedged = false;
    bool other = false; // another matter is named
    bool right = false; // the right, its record or its owner's holding is named
    bool former = false;
    bool mayHaveEnded = false;
    bool transfer = false; // how it passed or to whom
    bool unknown = false;
    bool endOfRight = false; // an end that agrees with the right
    bool endOfAnother = false;
    bool changedOwner = false;
    bool deniedEnd = false; // an end named and denied
    bool unknownReason = false; // a reason given in words the reader does not know
    bool started = false; // the right's start is told: "собственник с 15.05.2021"
    bool regained = false; // the owner came by it again: "купил обратно", "вновь зарегистрировано"
    // Begins with "а" or "но" and speaks of no end of its own: what it names may be what the
    // end before it was said of ("не льгота прекращена, а право").
    bool takesEndBefore = false;
    // A person other than the row's owner is named as holding a right or being an owner
    // ("право Петрова П.П.", "собственник - Петров П.П.").
    bool someoneElse = false;
    bool recordAlone = false; // the right named only as a record: "запись погашена"
    bool encumbrance = false; // an encumbrance is named: "ипотека", "арест"
    bool endWord = false; // an end is said in a word, not only by a term
    bool newOwner = false; // a new owner is named: "новый собственник"
    // A previous owner named apart from the row's: "прежний собственник Орлов О.О.".
    bool previousApart = false;
    // A state of the record is asked and answered that it holds: "Актуален: да".
    bool affirmed = false;
    bool asked = false; // a question mark, or a word that asks: "уточнить", "не ясно"
    bool court = false; // a court, a claim or a rent named: "суд 2020", "рента"
    // Its registration denied, no end named: "переход права не зарегистрирован".
    bool registrationDenied = false;
    bool rightWord = false; // the right or its record named in a word
    bool acquired = false; // how the owner came by the right: "купил у Орлова", "наследник"
    bool dealAlone = false; // a deal named, nothing else of an end: "сделка 12.03.2019"
    bool inheritanceAlone = false; // "наследство", nothing else of an end
    bool undone = false; // something undone, what not said: "отменена"
    bool personNamed = false; // another person named: "Сидоров - сожитель"
    bool residentNamed = false; // another person named with a matter: "Петров П.П. — жилец"
    bool notOwner = false; // one said not to be the owner: "не собственник"
    bool document = false; // a document named, no right nor end: "акт о непроживании"
    bool term = false; // a term is what ran out: "срок истек"
    // An earlier record named by its number: "ранее - 35-35-01/012/2008-345".
    bool earlierRecord = false;
    bool rent = false; // a rent named
    // Who takes a rent told apart from it: the owner as the receiver or another as the payer
    // ("договор ренты, получатель Иванов И.И.", "рента, плательщик Петров П.П.").
    bool rentTaken = false;
    // The gender of what the clause names first as another matter, and of its last end: an end
    // told apart agrees with what it is said of ("Доверительное управление, прекращено").
    QChar matterGender;
    QChar endGender;
    QString day; // the first day named
};

// Reads one clause word by word, each word by its kind and the few around it, then settles what
// the clause says of an end.
class ClauseReader
{
public:
    // holderApart: a person or a body named alone may be another holder than the owner; not in
    // the owner's own cell, where more owners may stand, nor under a label on the end.
    ClauseReader(const Clause &clause, bool rightsOwn, const QString &owner, bool holderApart);
    const ClauseRead &read() const { return m_read; }

private:
    bool saidAt(int at, const QString &said) const
    {
        return at >= 0 && at < m_words.size() && m_words.at(at).said == said;
    }
    bool kindAt(int at, Kind kind) const
    {
        return at >= 0 && at < m_words.size() && m_words.at(at).kind == kind;
    }
    bool matchAt(int at, const QRegularExpression &words) const
    {
        return at >= 0 && at < m_words.size() && words.match(m_words.at(at).said).hasMatch();
    }
    // Whether the word is a person's name other than the owner's: a surname in any case
    // ("Петрова" is Петров's) is his.
    bool namesSomeoneElse(int at) const
    {
        if (at < 0 || at >= m_words.size() || !m_words.at(at).name || m_words.at(at).givenName)
            return false;
        const QString &said = m_words.at(at).said;
        if (m_ownerSurname.isEmpty() || said.size() < 2)
            return true;
        const QString &longer = said.size() > m_ownerSurname.size() ? said : m_ownerSurname;
        const QString &shorter = said.size() > m_ownerSurname.size() ? m_ownerSurname : said;
        return !(longer.startsWith(shorter) && longer.size() - shorter.size() <= 2);
    }

    // "переход права к Петрову П.П.": a passing to a person other than the owner.
    bool passedToSomeoneElse(int at) const
    {
        for (int to = at + 1; to < qMin(m_words.size() - 1, at + 3); ++to) {
            if (m_words.at(to).said == QStringLiteral("к") && namesSomeoneElse(to + 1))
                return true;
        }
        return false;
    }

    void readWord(int at);
    void readEnd(int at, bool denied);
    void readEndNoun(int at);
    bool formerMatter(int at);
    void readFormerOwner(int at, bool denied);
    void readPassing(int at, bool denied);
    void readStatus(int at, bool denied);
    void readRight(int at);
    void readOwner(int at, bool denied);
    void readMatter(int at);
    void readBasis(int at, bool denied);
    void readTransfer(int at);
    void readUnknown(int at);
    bool diedAnother(int at) const;
    bool actsAsTheOwner() const;
    bool heldByABody(int at) const;
    bool openedWithoutAnEnd();
    bool takenOrShared() const;
    void settle();

    const Clause &m_clause;
    const QVector<Word> &m_words;
    const bool m_rightsOwn;
    const QString m_ownerSurname; // the row's owner's, said
    const bool m_holderApart;
    ClauseRead m_read;
    // Whether a person is named at or after each word.
    QVector<bool> m_namedFrom;
    bool m_denied = false;
    bool m_statusAsked = false;
    bool m_statusDenied = false;
    bool m_nounEnd = false;
    int m_nounEndsAt = 0;
    bool m_labelled = false; // an end noun after a label's word: "Дата прекращения"
    bool m_owner = false;
    bool m_byWhat = false;
    bool m_changed = false;
    bool m_passing = false;
    bool m_passedTo = false;
    bool m_endDenied = false;
    bool m_notSaid = false;
    bool m_titled = false; // a document's title is being read
    bool m_documentNamed = false;
    bool m_titledEnd = false;
    bool m_reasonGiven = false; // the words say why from here on
    bool m_reasonMatter = false;
    bool m_registration = false;
    bool m_undone = false;
    bool m_documentFirst = false; // a document is the clause's subject
    bool m_endSeen = false;
    bool m_absent = false; // something is said not to be: "нет", "отсутствует"
    bool m_rightNamed = false; // the right named in a word other than its record
    bool m_yes = false;
    bool m_statusAnswered = false; // a state named as an answer: "актуально", "действует"
    // A previous owner named as a person apart: "прежний собственник умер", "прежн. собств. Орлов".
    bool m_previousApart = false;
    bool m_residents = false; // residents' registration: "выписан", "зарег. 2 чел."
    bool m_way = false; // how the right passed: "дарение", "ДКП"
    bool m_relative = false; // a relative who may have taken it: "сыну"
    bool m_acquired = false; // how the owner came by it: "приватизация", "вступил в наследство"
    int m_offSale = -1; // the sale a withdrawal names: "снята с продажи"
    // The word after "о" where data are said to be none: "нет данных о переходе права",
    // "сведений о смене собственника нет".
    int m_noneKnownOf = -1;
    bool m_takerApart = false; // another person named as the taker: "покупатель Петров П.П."
    bool m_personsMatter = false; // a matter of persons: residents, an attorney, a contact
    bool m_contested = false; // "оспорено", "иск"
    bool m_tenancy = false; // a social tenancy named: "соц. найм"
    bool m_deal = false;
    bool m_inheritance = false;
    // A person other than the owner, or a body, named where the holder stands, without a word
    // of another kind that says who he is ("Сидоров С.С.", "теперь Петрова", "квартира банка").
    bool m_personApart = false;
    bool m_introduced = false; // a word that says who a named person is or what the clause is of
    bool m_wordsOfKind = false; // a word other than a little one or a name
    bool m_othersName = false; // a person other than the owner named in the clause
    bool m_anotherNamed = false; // such a person read so far
    bool m_cameFromAnother = false; // one named after "от" or "у": "по мене от Петровых"
};

const QRegularExpression &instrumental()
{
    static const QRegularExpression form(QStringLiteral("(?:ом|ем|ой|ей|ами|ями)$"));
    return form;
}

const QRegularExpression &takenAway()
{
    static const QRegularExpression taken(
        QStringLiteral("^(?:изъят|конфискован|реквизирован|отобран)[аоы]?$"));
    return taken;
}

const QRegularExpression &has()
{
    static const QRegularExpression holds(QStringLiteral("^(?:имеет|имеют|имею|имел[аи]?)$"));
    return holds;
}

const QRegularExpression &notWhole()
{
    static const QRegularExpression whole(
        QStringLiteral("^(?:полностью|окончательно|совсем|целиком|вполне)$"));
    return whole;
}

// A public body or a bank, which may hold premises: "банку", "администрация города".
const QRegularExpression &body()
{
    static const QRegularExpression bodies(
        QStringLiteral("^(?:банк|сбербанк|втб$|муниципалитет|администрац|город(?:а|у|ом|е)?$"
                       "|мэри|казн[аыеу]$|государств[оау]$)"));
    return bodies;
}

// The form of an organisation before its name: "ООО", "ПАО".
const QRegularExpression &companyForm()
{
    static const QRegularExpression form(QStringLiteral("^(?:пао|оао|зао|ао|ооо|мо|гу)$"));
    return form;
}

// Whether two words are one in different cases: "администрации" and "администрация".
bool sameStem(const QString &one, const QString &other)
{
    int common = 0;
    while (common < qMin(one.size(), other.size()) && one.at(common) == other.at(common))
        ++common;
    return common >= 3 && common >= qMin(one.size(), other.size()) - 2;
}

// The gender a word's ending gives: 'n', 'f' or 'm', or none for a word too short or cut short
// to tell ("ЕДК", "прекр.", "доверенность" and "запись" alike).
QChar genderOf(const Word &word)
{
    static const QRegularExpression neuter(QStringLiteral("(?:о|ое|ее|ие|ье)$"));
    static const QRegularExpression feminine(QStringLiteral("(?:а|я|ая|яя)$"));
    static const QRegularExpression masculine(
        QStringLiteral("(?:[бвгджзклмнпрстфхцчшщ]|ый|ий|ой)$"));
    if (word.cutShort || word.said.size() < 4)
        return QChar();
    if (neuter.match(word.said).hasMatch())
        return QLatin1Char('n');
    if (feminine.match(word.said).hasMatch())
        return QLatin1Char('f');
    return masculine.match(word.said).hasMatch() ? QLatin1Char('m') : QChar();
}

const QRegularExpression death(QStringLiteral("^(?:смерт|умер|скончал|мертв)"));
const QRegularExpression basisPreposition(
    QStringLiteral("^(?:на|по|согласно|соответстви\\p{L}*|основани\\p{L}*|в|из|от)$"));

ClauseReader::ClauseReader(const Clause &clause, bool rightsOwn, const QString &owner,
                           bool holderApart)
    : m_clause(clause)
    , m_words(clause.words)
    , m_rightsOwn(rightsOwn)
    , m_ownerSurname(owner)
    , m_holderApart(holderApart)
    , m_namedFrom(clause.words.size() + 1, false)
{
    // Looked up, not matched: every word of a long cell is asked.
    static const QSet<QString> reason { QStringLiteral("ввиду"),     QStringLiteral("связи"),
                                        QStringLiteral("причине"),   QStringLiteral("вследствие"),
                                        QStringLiteral("из-за"),     QStringLiteral("за"),
                                        QStringLiteral("результате") };
    for (int at = m_words.size() - 1; at >= 0; --at) {
        m_namedFrom[at] = m_namedFrom.at(at + 1) || m_words.at(at).name;
        m_wordsOfKind
            = m_wordsOfKind || (m_words.at(at).kind != Kind::Little && !m_words.at(at).name);
        m_othersName = m_othersName
            || (!m_ownerSurname.isEmpty() && m_words.at(at).said.size() > 1
                && namesSomeoneElse(at));
    }
    const auto namesData = [this](int at) {
        const QString &said = m_words.at(at).said;
        return said.startsWith(QStringLiteral("данн")) || said.startsWith(QStringLiteral("сведени"))
            || said.startsWith(QStringLiteral("информаци"));
    };
    for (int at = 0; at + 1 < m_words.size() && m_noneKnownOf < 0; ++at) {
        if (namesData(at)
            && (saidAt(at + 1, QStringLiteral("о")) || saidAt(at + 1, QStringLiteral("об")))
            && (kindAt(at - 1, Kind::Denial)
                || (at == 0 && kindAt(m_words.size() - 1, Kind::Denial))))
            m_noneKnownOf = at + 2;
    }
    for (int at = 0; at < m_words.size(); ++at) {
        const Word &word = m_words.at(at);
        m_reasonGiven = m_reasonGiven || reason.contains(word.said);
        // After a document and "о" its title runs: its words name no end of the right nor
        // another matter ("Решение суда от 01.02.2016 о прекращении права общей долевой
        // собственности", "по решению суда об обращении взыскания на предмет ипотеки").
        // An end said of the document ends its title ("Свидетельство о праве собственности от
        // 01.02.2010 аннулировано").
        if (m_titled && (word.kind == Kind::EndOfRight || word.kind == Kind::EndOfAnother))
            m_titled = false;
        if (m_titled) {
            m_titledEnd
                = m_titledEnd || word.kind == Kind::EndNoun || word.kind == Kind::EndOfRight;
            // "свидетельство о смерти": the owner may have died.
            m_read.mayHaveEnded = m_read.mayHaveEnded || matchAt(at, death);
            m_read.hedged = m_read.hedged || word.kind == Kind::Hedge;
            continue;
        }
        // A document named before any end, not as the basis it came by ("на основании", "по",
        // "согласно"), is what the end is said of ("свидетельство утрачено").
        if (word.kind == Kind::Basis && !m_documentNamed && !m_endSeen
            && !matchAt(at - 1, basisPreposition) && !matchAt(at, basisPreposition))
            m_documentFirst = true;
        m_documentNamed = m_documentNamed || word.kind == Kind::Basis;
        m_endSeen = m_endSeen || isEnd(word.kind);
        m_titled = m_documentNamed
            && (word.said == QStringLiteral("о") || word.said == QStringLiteral("об"));
        readWord(at);
    }
    settle();
}

void ClauseReader::readWord(int at)
{
    static const QRegularExpression now(QStringLiteral("^(?:теперь|ныне|сейчас)$"));
    const bool denied = deniedAt(m_words, at)
        || ((m_words.at(at).kind == Kind::EndOfRight || m_words.at(at).kind == Kind::EndOfAnother)
            && deniedAfter(m_words, at));
    const Kind kind = m_words.at(at).kind;
    m_introduced = m_introduced || kind == Kind::OtherMatter || kind == Kind::Transfer
        || kind == Kind::Basis
        || (kind == Kind::Unknown && !m_words.at(at).name && !matchAt(at, now)
            && !matchAt(at, body()));
    // "б/с": a former owner in short, or something else of the clerk's.
    if (saidAt(at, QStringLiteral("б")) && saidAt(at + 1, QStringLiteral("с"))
        && at + 2 == m_words.size()
        && m_clause.text.midRef(m_words.at(at).end - m_clause.offset,
                                m_words.at(at + 1).start - m_words.at(at).end)
            == QLatin1String("/")) {
        m_read.mayHaveEnded = true;
        m_read.hedged = true;
    }
    switch (kind) {
    case Kind::Not:
        m_notSaid = true;
        // "не полностью", "не окончательно": an end in part or not yet.
        m_read.hedged = m_read.hedged || matchAt(at + 1, notWhole());
        // "не имеет права": what is named is said not to be held.
        m_absent = m_absent || matchAt(at + 1, has());
        break;
    case Kind::Denial:
        // "прекращено 15.05.2021 (задолженность отсутствует)": the aside denies another thing,
        // not the end, and leaves what ended open.
        if (m_words.at(at).afterEnd) {
            m_read.hedged = true;
            break;
        }
        m_denied = true;
        m_absent = m_absent || m_words.at(at).said != QStringLiteral("пусто");
        // "Актуальность: нет" denies the state asked; "нет данных" asks none, and an empty value
        // answers nothing ("Актуальность: пусто").
        m_statusDenied
            = m_statusDenied || (m_statusAsked && m_words.at(at).said != QStringLiteral("пусто"));
        break;
    case Kind::Hedge:
        // "не оспаривается" doubts nothing; "отменено право" undoes the right.
        m_read.hedged = m_read.hedged || !denied;
        m_undone = m_undone || (!denied && m_words.at(at).said.startsWith(QStringLiteral("отмен")));
        {
            static const QRegularExpression contest(
                QStringLiteral("^(?:оспар|оспор|спор|обжал|претенд|иск$|иск[аеу]$|иском$)"));
            m_contested = m_contested || (!denied && matchAt(at, contest));
        }
        break;
    case Kind::EndNoun:
        readEndNoun(at);
        break;
    case Kind::EndOfRight:
    case Kind::EndOfAnother:
        readEnd(at, denied);
        break;
    case Kind::FormerOwner:
        readFormerOwner(at, denied);
        break;
    case Kind::MayHaveEnded:
        readPassing(at, denied);
        break;
    case Kind::Status:
        readStatus(at, denied);
        break;
    case Kind::Right:
        readRight(at);
        break;
    case Kind::OwnerWord:
        readOwner(at, denied);
        break;
    case Kind::OtherMatter:
        readMatter(at);
        break;
    case Kind::Transfer:
        readTransfer(at);
        break;
    case Kind::Basis:
        readBasis(at, denied);
        break;
    case Kind::Unknown:
        readUnknown(at);
        break;
    case Kind::Little:
        m_yes = m_yes || m_words.at(at).said == QStringLiteral("да")
            || m_words.at(at).said == QStringLiteral("истина");
        break;
    case Kind::Premises:
        // "муниципальная с 2020": a public body's since a day.
        // "в муниципальной собственности с 2020", beside the owner's name as well.
        if (heldByABody(at)) {
            const int since = kindAt(at + 1, Kind::Right) ? at + 2 : at + 1;
            if ((saidAt(since, QStringLiteral("с")) && since + 1 < m_words.size()
                 && m_words.at(since + 1).said.at(0).isDigit())
                || (m_holderApart && m_clause.text.contains(QLatin1Char('?')))) {
                m_read.someoneElse = true;
                m_read.mayHaveEnded = true;
            }
        }
        break;
    }
}

void ClauseReader::readTransfer(int at)
{
    static const QRegularExpression rent(QStringLiteral("^рент(?:а|ы|е|у|ой)$"));
    static const QRegularExpression taker(QStringLiteral("^(?:покупател|одаряем|приобретател"
                                                         "|купил[аи]?$|куплен|приобр[её]л[аи]?$"
                                                         "|приобретен)"));
    static const QRegularExpression exchange(QStringLiteral("^(?:мен[аеуы]$|меной$|обмен)"));
    static const QRegularExpression inheritance(QStringLiteral("^наслед"));
    static const QRegularExpression entered(QStringLiteral("^вступи"));
    const Word &word = m_words.at(at);
    // "рента прекращена": the rent, an encumbrance; "договор ренты" is how the right passed.
    if (rent.match(word.said).hasMatch() && !kindAt(at - 1, Kind::Basis)) {
        readMatter(at);
        return;
    }
    // "приватизация", "вступил в наследство": how the owner came by the right.
    if (word.said.startsWith(QStringLiteral("приватиз"))
        || (matchAt(at, inheritance) && saidAt(at - 1, QStringLiteral("в"))
            && matchAt(at - 2, entered))) {
        m_acquired = true;
        return;
    }
    m_read.transfer = true;
    if (relative().match(word.said).hasMatch())
        m_relative = true;
    else
        m_way = true;
    // "купил у Орлова": how the owner came by it.
    if (matchAt(at, taker)
        && (saidAt(at + 1, QStringLiteral("у")) || saidAt(at + 1, QStringLiteral("от"))))
        m_acquired = true;
    // "мена 2020", "обмен": an exchange gives the premises away as it brings them, but where it
    // is named as the basis ("по договору мены").
    if (exchange.match(word.said).hasMatch() && !kindAt(at - 1, Kind::Basis)
        && !matchAt(at - 1, basisPreposition))
        m_read.mayHaveEnded = true;
    // "покупатель Петров П.П.", "купил кто-то": a taker other than the row's owner, which alone
    // does not say the right passed.
    static const QRegularExpression somebody(QStringLiteral("^(?:кто-то|некто|кто-нибудь)$"));
    if (matchAt(at, taker) && (namesSomeoneElse(at + 1) || matchAt(at + 1, somebody))) {
        m_read.mayHaveEnded = true;
        m_takerApart = true;
    }
    // "квартира изъята", "конфискована": the premises taken, which may have ended the right.
    m_read.mayHaveEnded = m_read.mayHaveEnded || matchAt(at, takenAway());
    // "отказ от наследства", "отказ от права": a renunciation may have ended the right; "отказ
    // от бумажной квитанции" another matter.
    const auto matterAfter = [this](int from) {
        for (int after = from; after < qMin(m_words.size(), from + 3); ++after) {
            if (kindAt(after, Kind::OtherMatter))
                return true;
        }
        return false;
    };
    if (word.said.startsWith(QStringLiteral("отказ")) && saidAt(at + 1, QStringLiteral("от"))
        && !matterAfter(at + 2))
        m_read.mayHaveEnded = true;
}

void ClauseReader::readEndNoun(int at)
{
    static const QRegularExpression label(
        QStringLiteral("^(?:дата|даты|номер|срок|основани\\p{L}*|документ\\p{L}*|отметк\\p{L}*"
                       "|сведени\\p{L}*|статус|признак|реквизит\\p{L}*)$"));
    // "срок действия: до снятия ареста", "до полного погашения": a term that runs to an end
    // not come.
    if (saidAt(at - 1, QStringLiteral("до"))
        || (saidAt(at - 2, QStringLiteral("до")) && kindAt(at - 1, Kind::Unknown)))
        return;
    // "в связи с отчуждением квартиры": a passing given as the reason.
    if (m_reasonGiven)
        m_read.mayHaveEnded = true;
    else
        m_nounEnd = true;
    m_nounEndsAt = m_words.at(at).end;
    m_read.endWord = true;
    m_labelled = m_labelled || matchAt(at - 1, label);
}

void ClauseReader::readEnd(int at, bool denied)
{
    static const QRegularExpression agreesWithTheRight(QStringLiteral("^(?:снят|закрыт)[оа]$"));
    static const QRegularExpression archiveNumber(QStringLiteral("^(?:номер|дел|шифр|n)"));
    const Word &word = m_words.at(at);
    m_endDenied = m_endDenied || denied;
    if (denied)
        return;
    // "снята с продажи": a sale withdrawn, nothing ended.
    if (word.said.startsWith(QStringLiteral("снят")) && saidAt(at + 1, QStringLiteral("с"))
        && at + 2 < m_words.size()
        && m_words.at(at + 2).said.startsWith(QStringLiteral("продаж"))) {
        m_offSale = at + 2;
        return;
    }
    // "квартира закрыта": the premises locked, no right's end.
    if (kindAt(at - 1, Kind::Premises) && agreesWithTheRight.match(word.said).hasMatch()) {
        m_read.other = true;
        return;
    }
    m_read.endWord = true;
    // "(история)", "историческая", "устаревшая": a record kept as history, without saying when
    // or how it ended.
    m_read.hedged = m_read.hedged || word.said.startsWith(QStringLiteral("истори"))
        || word.said.startsWith(QStringLiteral("устаре"))
        || word.said.startsWith(QStringLiteral("histor"));
    // "в связи с отчуждением квартиры": a passing given as the reason.
    if (m_reasonGiven) {
        m_read.mayHaveEnded = true;
        return;
    }
    // "отчуждено": the premises passed, which under another matter's header may have ended the
    // right as well.
    m_read.mayHaveEnded = m_read.mayHaveEnded || word.said.startsWith(QStringLiteral("отчужд"));
    // "перестал быть собственником": the owner's holding ended.
    if (word.said.startsWith(QStringLiteral("переста"))
        && (kindAt(at + 1, Kind::OwnerWord) || kindAt(at + 2, Kind::OwnerWord)))
        m_read.former = true;
    if (word.kind == Kind::EndOfAnother) {
        // "снято", "снята" agree with the right or its record; "снят" with a person.
        if (agreesWithTheRight.match(word.said).hasMatch())
            m_read.endOfRight = true;
        else
            m_read.endOfAnother = true;
        return;
    }
    const bool how = matchAt(at + 1, instrumental());
    // "прекр. договор с УК" may be "прекращено, договор …".
    if (word.cutShort && kindAt(at + 1, Kind::Basis) && !how)
        m_read.hedged = true;
    // "архивный номер 12"
    if (word.said.startsWith(QStringLiteral("архив")) && matchAt(at + 1, archiveNumber))
        return;
    // Cut short ("прекр. 15.05.2021") or in the masculine ("прекращён", "погашен": a contract, a
    // debt), an end agrees with no right or record, but in the right's own cell or before the
    // way it came ("прекр. решением суда").
    static const QRegularExpression masculine(QStringLiteral("(?:[ео]н|ан)$"));
    if ((word.cutShort || masculine.match(word.said).hasMatch()) && !m_rightsOwn && !how)
        m_read.endOfAnother = true;
    else
        m_read.endOfRight = true;
}

bool ClauseReader::formerMatter(int at)
{
    // "старый номер не действует", "прежний телефон отключен": what is former is a telephone or
    // another matter, and what ends after it is its own.
    static const QRegularExpression former(
        QStringLiteral("^(?:быв|прежн|предыдущ|пред$|прошл|стар)"));
    static const QRegularExpression number(QStringLiteral("^(?:номер|номера|тел)$"));
    // "счетчик заменен, старый снят": an old thing's end.
    static const QRegularExpression old(QStringLiteral("^(?:прошл|стар)"));
    const bool oldEnded
        = matchAt(at, old) && at + 1 < m_words.size() && isEnd(m_words.at(at + 1).kind);
    if (!oldEnded
        && (!matchAt(at, former)
            || !(kindAt(at + 1, Kind::OtherMatter) || matchAt(at + 1, number))))
        return false;
    m_read.other = true;
    return true;
}

void ClauseReader::readFormerOwner(int at, bool denied)
{
    static const QRegularExpression formerWord(
        QStringLiteral("^(?:быв|прежн|предыдущ|пред$|прошл|стар)"));
    // "предыдущая запись № … погашена": an earlier record's end, which may not be this right's.
    if (matchAt(at, formerWord) && kindAt(at + 1, Kind::Right)
        && m_words.at(at + 1).said.startsWith(QStringLiteral("запис"))) {
        m_read.hedged = true;
        return;
    }
    static const QRegularExpression genitive(QStringLiteral("(?:его|ого)$"));
    if (formerMatter(at))
        return;
    // "тел. прежнего собственника", "долг бывшего собственника": a matter of that person's.
    if (kindAt(at - 1, Kind::OtherMatter) && matchAt(at, genitive)) {
        m_read.other = true;
        return;
    }
    // "прежний собственник умер", "прежн. собств. Орлов": the previous owner is a person apart,
    // whose acts and name are his own.
    if (matchAt(at, formerWord) && kindAt(at + 1, Kind::OwnerWord)) {
        for (int after = at + 2; after < m_words.size(); ++after) {
            const Kind kind = m_words.at(after).kind;
            if (kind == Kind::FormerOwner || kind == Kind::MayHaveEnded
                || kind == Kind::EndOfAnother
                || (!m_ownerSurname.isEmpty() && m_words.at(after).said.size() > 1
                    && namesSomeoneElse(after))) {
                m_previousApart = true;
                return;
            }
        }
        // "прежний собственник Андреева": the row's owner, or one whom the words are not
        // compared with, named as the former one.
        if (at + 2 < m_words.size() && m_words.at(at + 2).name
            && (m_ownerSurname.isEmpty() || !namesSomeoneElse(at + 2))) {
            m_read.former = true;
            return;
        }
    }
    // One the right came from: "приобретено у прежнего собственника".
    // "л/с был на прежнего": one something stood in the name of.
    const bool cameFrom = saidAt(at - 1, QStringLiteral("у"))
        || saidAt(at - 1, QStringLiteral("от")) || saidAt(at - 1, QStringLiteral("на"));
    // "бывший член ТСЖ": a former member; "бывшая муниципальная", "быв. гос. собственность": the
    // premises' former owner.
    const bool ofAnother = matchAt(at, formerWord) && at + 1 < m_words.size()
        && !kindAt(at + 1, Kind::OwnerWord) && !kindAt(at + 1, Kind::Right)
        && !kindAt(at + 1, Kind::EndOfRight);
    // "Петрова А.А. продала": another person sold, who may or may not have held the right.
    for (int before = at - 1; before >= qMax(0, at - 3); --before) {
        if (m_words.at(before).name && m_words.at(before).said.size() > 1
            && namesSomeoneElse(before)) {
            m_read.someoneElse = true;
            m_read.mayHaveEnded = true;
            return;
        }
    }
    // "продал гараж", "подарил долю сыну": what was given away may be another thing or a part.
    static const QRegularExpression thisPremises(
        QStringLiteral("^(?:квартир\\p{L}*|кв|помещени\\p{L}*|жиль[её]|е[её]|его|всё|все)$"));
    if (!matchAt(at, formerWord) && at + 1 < m_words.size() && !denied
        && (kindAt(at + 1, Kind::Premises) || kindAt(at + 1, Kind::Right)
            || kindAt(at + 1, Kind::Unknown))
        && !matchAt(at + 1, thisPremises)) {
        m_read.mayHaveEnded = true;
        return;
    }
    // "бывший собственник Петров П.П.": whom the right came from; "продал квартиру Петрову
    // П.П.": whom it went to, the seller not said.
    if (!cameFrom && !denied && !ofAnother && m_namedFrom.at(at) && !matchAt(at, formerWord))
        m_read.mayHaveEnded = true;
    else if (!cameFrom && !denied && !ofAnother && !m_namedFrom.at(at))
        m_read.former = true;
}

void ClauseReader::readPassing(int at, bool denied)
{
    static const QRegularExpression change(QStringLiteral("^(?:смен|поменял|измен)"));
    static const QRegularExpression reflexive(QStringLiteral("(?:ся|сь)$"));
    static const QRegularExpression passing(QStringLiteral("^(?:переш|переход)"));
    static const QRegularExpression entered(QStringLiteral("^вступи"));
    static const QRegularExpression heir(QStringLiteral("^наследни(?:к|ца|ком|цей)$"));
    static const QRegularExpression oldOwner(QStringLiteral("^(?:стар|прошл)"));
    static const QRegularExpression genitive(QStringLiteral("(?:ой|ого|ей|ых|их)$"));
    const Word &word = m_words.at(at);
    // "нет данных о переходе права": no passing is known.
    if (at == m_noneKnownOf)
        return;
    // "сделка 12.03.2019": a deal, perhaps the one the owner came by the right with.
    if (word.said.startsWith(QStringLiteral("сделк"))) {
        m_deal = true;
        return;
    }
    // "наследство": an estate, or how the owner came by the right where the cell names it
    // ("Собственность (наследство)", "собств. с 2025 (наследство)").
    if (word.said == QStringLiteral("наследство") && !saidAt(at - 1, QStringLiteral("в"))) {
        m_inheritance = true;
        return;
    }
    // "наследник", "наследник Орловой М.И.": the owner is the heir; "наследник Петров П.П." names
    // another as the heir. "продавец Орлов О.О.", "даритель Миронов Р.Ф.": whom the owner came
    // by it from.
    if ((matchAt(at, heir) && !(namesSomeoneElse(at + 1) && !matchAt(at + 1, genitive)))
        || ((word.said.startsWith(QStringLiteral("продав"))
             || word.said.startsWith(QStringLiteral("дарител")))
            && namesSomeoneElse(at + 1))) {
        m_acquired = true;
        return;
    }
    if (matchAt(at, death) && diedAnother(at))
        return;
    // "продает", "на продаже", "объявление о продаже": a sale under way when the note was
    // written, which may have been made since.
    static const QRegularExpression offered(QStringLiteral("^(?:прода[её]т|продаю|прода[её]тся)$"));
    if (matchAt(at, offered)
        || (word.said.startsWith(QStringLiteral("продаж"))
            && (saidAt(at - 1, QStringLiteral("на")) || saidAt(at - 1, QStringLiteral("о"))))) {
        m_read.mayHaveEnded = m_read.mayHaveEnded || !denied;
        m_read.hedged = true;
        return;
    }
    // "старый собственник Петров продал": as "прежний".
    if (matchAt(at, oldOwner) && kindAt(at + 1, Kind::OwnerWord)) {
        readFormerOwner(at, denied);
        return;
    }
    // "переход права от Орлова зарегистрирован": how the owner came by it.
    if (passing.match(word.said).hasMatch()
        && ((saidAt(at + 1, QStringLiteral("от")) && namesSomeoneElse(at + 2))
            || (saidAt(at + 2, QStringLiteral("от")) && namesSomeoneElse(at + 3)))) {
        m_acquired = true;
        return;
    }
    // "снята с продажи": no sale; "вступил в наследство", "в наследство вступила": the owner's
    // coming, but where a relative or another is who entered ("в наследство вступила дочь").
    if (at == m_offSale) {
        m_acquired = true;
        return;
    }
    if (saidAt(at - 1, QStringLiteral("в"))
        && (matchAt(at - 2, entered) || matchAt(at + 1, entered))) {
        // Who entered stands next to the words: "дочь вступила в наследство", "в наследство
        // вступила дочь", "вступил в наследство сын"; "после смерти матери" is whom from.
        const int verb = matchAt(at + 1, entered) ? at + 1 : at - 2;
        const auto enteredBy = [this](int at) {
            return (matchAt(at, relative())
                    || (at >= 0 && at < m_words.size() && m_words.at(at).said.size() > 1
                        && namesSomeoneElse(at)))
                && !saidAt(at - 1, QStringLiteral("после"))
                && !saidAt(at - 1, QStringLiteral("смерти"))
                && !saidAt(at - 1, QStringLiteral("от"));
        };
        const bool another = enteredBy(verb - 1) || enteredBy(verb + 1) || enteredBy(at + 1);
        if (another)
            m_read.mayHaveEnded = m_read.mayHaveEnded || !denied;
        else
            m_acquired = true;
        return;
    }
    if (formerMatter(at))
        return;
    // "переход на прямые договоры", "переход в ТСЖ": a switch to something, not a passing to
    // someone.
    if (passing.match(word.said).hasMatch()
        && (saidAt(at + 1, QStringLiteral("на")) || saidAt(at + 1, QStringLiteral("в")))) {
        int next = at + 2;
        while (kindAt(next, Kind::Little))
            ++next;
        if (kindAt(next, Kind::Basis) || kindAt(next, Kind::OtherMatter))
            return;
    }
    const bool ofOwner = change.match(word.said).hasMatch();
    // "сменил фамилию" changes no owner.
    if (ofOwner && !kindAt(at + 1, Kind::OwnerWord)
        && !(kindAt(at - 1, Kind::OwnerWord) && reflexive.match(word.said).hasMatch()))
        return;
    // "Новый собственник с 15.05.2021" beside the owner is he, one named another or in another
    // case ("по заявлению нового собственника", "к новому") another; "право перешло
    // к нему", "Дата регистрации перехода права", "передано в собственность" say how the owner
    // came by the right.
    static const QRegularExpression newOne(QStringLiteral("^(?:новый|новая|нов)$"));
    m_read.newOwner = m_read.newOwner || (matchAt(at, newOne) && kindAt(at + 1, Kind::OwnerWord));
    // "новый собственник" in a note may be the row's owner or one who came after him; beside
    // the owner's name, or with the day he came ("новый собственник с 15.05.2021"), it is he.
    if (matchAt(at, newOne) && !m_namedFrom.at(0)) {
        const int after = kindAt(at + 1, Kind::OwnerWord) ? at + 2 : at + 1;
        const bool owner = kindAt(at + 1, Kind::OwnerWord)
            || (kindAt(at - 1, Kind::OwnerWord) && after == m_words.size());
        const bool since
            = saidAt(after, QStringLiteral("с")) || saidAt(after, QStringLiteral("со"));
        m_read.mayHaveEnded = m_read.mayHaveEnded || (m_holderApart && !denied && owner && !since);
        return;
    }
    if ((cameToTheOwner(m_words, at) && !passedToSomeoneElse(at))
        || (saidAt(at + 1, QStringLiteral("в")) && kindAt(at + 2, Kind::Right)))
        return;
    m_read.mayHaveEnded = m_read.mayHaveEnded || !denied;
    m_passing = m_passing || passing.match(word.said).hasMatch();
    m_passedTo = m_passedTo || (m_passing && saidAt(at + 1, QStringLiteral("к")));
    // A change of owner given as the reason is one that may have ended the right.
    m_changed = m_changed || (!m_reasonGiven && ofOwner);
}

void ClauseReader::readStatus(int at, bool denied)
{
    // "Состояние объекта", "Статус помещения": the state of the premises.
    if (kindAt(at + 1, Kind::Premises))
        m_read.other = true;
    // "актуально", "действует": the state given as the answer.
    static const QRegularExpression answer(
        QStringLiteral("^(?:актуал(?:ен|ьна|ьно|ьный|ьная|ьное)|действует|действителен"
                       "|действительн[аоы]|действующ\\p{L}*|текущ\\p{L}*)$"));
    if (denied)
        m_read.endOfRight = true;
    else
        m_statusAsked = true;
    // "не акт.": not current, in short and without a day or a reason.
    m_read.hedged = m_read.hedged || (denied && m_words.at(at).cutShort);
    m_statusAnswered = m_statusAnswered || (!denied && matchAt(at, answer));
}

void ClauseReader::readRight(int at)
{
    // "в связи с переходом права": the right named in the reason; "право Петрова П.П.": a named
    // person's right, who may be another than the row's owner.
    // "право собственности гражданина Петрова П.П."
    int named = at + 1;
    while (named < qMin(m_words.size(), at + 4)
           && (kindAt(named, Kind::Right) || kindAt(named, Kind::OwnerWord)))
        ++named;
    if (namesSomeoneElse(named)) {
        m_read.someoneElse = true;
        m_read.mayHaveEnded = m_read.mayHaveEnded || m_holderApart;
    }
    // "собственность с 15.05.2021": the right's start.
    m_read.started = m_read.started
        || (saidAt(at + 1, QStringLiteral("с")) && at + 2 < m_words.size()
            && m_words.at(at + 2).said.at(0).isDigit());
    m_rightNamed = m_rightNamed || !m_words.at(at).said.startsWith(QStringLiteral("запис"));
    // "ограничения прав": the rights an encumbrance restricts.
    if (m_reasonGiven)
        m_read.mayHaveEnded = true;
    else if (ofAnotherMatter(m_words, at) || matchAt(at - 1, encumbranceWord()))
        m_read.other = true;
    else
        m_read.right = true;
}

void ClauseReader::readOwner(int at, bool denied)
{
    static const QRegularExpression is(QStringLiteral("^являе"));
    static const QRegularExpression anotherOne(
        QStringLiteral("^(?:(?:друг|ин)(?:ой|ое|ого|ому|им)|теперь|ныне|сейчас)$"));
    m_owner = true;
    // "собственник?": whether he is the owner is asked.
    if (m_clause.text.midRef(m_words.at(at).end - m_clause.offset, 1) == QLatin1String("?")) {
        m_read.mayHaveEnded = true;
        m_read.hedged = true;
    }
    // "собственник с 15.05.2021": the right's start.
    m_read.started = m_read.started
        || (saidAt(at + 1, QStringLiteral("с")) && at + 2 < m_words.size()
            && m_words.at(at + 2).said.at(0).isDigit());
    // "другой собственник", "собственник иной", "теперь собственник": the owner may have
    // changed.
    if (matchAt(at - 1, anotherOne) || matchAt(at + 1, anotherOne))
        m_read.mayHaveEnded = true;
    // "собственник - Петров П.П.", "собственником является Петров П.П.": another owner named;
    // "бывший собственник Петров П.П." is whom the right came from, "гражданин Азербайджанской
    // Республики" no owner.
    static const QRegularExpression holder(
        QStringLiteral("^(?:собственник|собств$|правообладател|владел|владе[юе]т)"));
    static const QRegularExpression past(
        QStringLiteral("^(?:ранее|раньше|прежде|был[аи]?|являл(?:ся|ась|ись))$"));
    // "собственник с 2021 года Сидоров С.С.": a few words of days before the name.
    int named = matchAt(at + 1, is) ? at + 2 : at + 1;
    while (named < qMin(m_words.size() - 1, at + 5) && kindAt(named, Kind::Little))
        ++named;
    // "ранее собственник Орлов", "ранее собственник - администрация", "до 2019 собственник
    // Кузнецова": whom the right came from, a person apart.
    static const QRegularExpression year(QStringLiteral("^(?:\\d.*|г|года?|этого|того)$"));
    int since = at - 1;
    while (since > 0 && since > at - 4 && matchAt(since, year))
        --since;
    const bool until = since < at - 1 && saidAt(since, QStringLiteral("до"));
    if (matchAt(at, holder) && (matchAt(at - 1, past) || matchAt(at - 2, past) || until)
        && (namesSomeoneElse(named) || matchAt(named, body()))) {
        m_previousApart = true;
        return;
    }
    // "Петров П.П. (собственник)": another named as the owner.
    int before = at - 1;
    while (before > 0 && m_words.at(before).name && m_words.at(before).said.size() == 1)
        --before;
    if (matchAt(at, holder) && before < at - 1 && m_words.at(before).said.size() > 1
        && namesSomeoneElse(before) && !m_ownerSurname.isEmpty()) {
        m_read.someoneElse = true;
        m_read.mayHaveEnded = true;
    }
    if (matchAt(at, holder) && !kindAt(at - 1, Kind::FormerOwner) && namesSomeoneElse(named)) {
        m_read.someoneElse = true;
        m_read.mayHaveEnded = true;
    }
    // "собственник неизвестен", "собственник не установлен": the owner is not known.
    static const QRegularExpression unknownOne(QStringLiteral("^(?:неизвест|неустановлен)"));
    static const QRegularExpression notFound(
        QStringLiteral("^(?:извест|установлен|определ[её]н|выявлен)"));
    if (matchAt(at, holder)
        && (matchAt(at + 1, unknownOne)
            || (kindAt(at + 1, Kind::Not) && matchAt(at + 2, notFound))))
        m_read.mayHaveEnded = true;
    // "б/собственник": a former one; "был собственником", "ранее собственник" one in the past,
    // unless a name after it says whom the right came from ("ранее собственник Петров П.П.").
    if (saidAt(at - 1, QStringLiteral("б"))
        || ((matchAt(at - 1, past) || matchAt(at - 2, past) || matchAt(at + 1, past)) && !denied
            && !m_namedFrom.at(at)))
        m_read.former = true;
    // "не является собственником", "не собственник", "собственником не является"; of another
    // person named it is his ("Петрова - не собственник").
    if (denied || (kindAt(at + 1, Kind::Not) && matchAt(at + 2, is))
        || (matchAt(at - 1, is) && kindAt(at - 2, Kind::Not))) {
        (m_othersName ? m_introduced : m_read.former) = true;
        m_read.notOwner = !m_othersName;
    }
}

void ClauseReader::readMatter(int at)
{
    const Word &word = m_words.at(at);
    // "пользования и распоряжения": the ownership itself.
    if (word.said.startsWith(QStringLiteral("пользовани")) && ofOwnership(m_words, at))
        return;
    // A matter named as the reason ("право прекращено ввиду ареста") is not what ended.
    if (m_reasonGiven) {
        m_reasonMatter = true;
        return;
    }
    static const QRegularExpression residents(
        QStringLiteral("^(?:выписан|прописан|прописк|прожива|чел$|человек|врем$|временн"
                       "|жил(?:ец|ьц)|проживани|пребывани)"));
    m_read.encumbrance = m_read.encumbrance || encumbranceWord().match(word.said).hasMatch();
    m_residents = m_residents || residents.match(word.said).hasMatch();
    // A social tenancy is of a flat the owner does not hold; a let one is the owner's own deal.
    static const QRegularExpression social(QStringLiteral("^(?:соц|социальн)"));
    m_tenancy = m_tenancy || word.said.startsWith(QStringLiteral("соцнайм"))
        || (word.said.startsWith(QStringLiteral("найм")) && matchAt(at - 1, social));
    if (!word.bracketed || word.afterEnd)
        m_read.other = true;
    // Brackets after an end may name what ended ("прекращено (ипотека)", "погашено (долг за
    // ЖКУ)"), but a contact or a resident, which no end is said of, is a note beside it
    // ("прекращено 05.06.2021 (тел. 89115551234)").
    static const QRegularExpression note(
        QStringLiteral("^(?:тел$|телефон|моб$|мобильн|контакт|почт|e-mail|email|mail|адрес"
                       "|прописан|выписан|прожива|жил(?:ец|ьц)|квартирант|паспорт)"));
    if (word.afterEnd && note.match(word.said).hasMatch())
        m_read.hedged = true;
    // An arrest's end may have come with the right's.
    if (word.afterEnd && word.said.startsWith(QStringLiteral("арест")))
        m_read.mayHaveEnded = true;
}

void ClauseReader::readBasis(int at, bool denied)
{
    static const QRegularExpression residentsRegister(
        QStringLiteral("^(?:регистрационн|миграционн|рег$)"));
    const Word &word = m_words.at(at);
    const bool registration = word.said.startsWith(QStringLiteral("регистрац"));
    m_registration = m_registration || registration;
    // "снят с регистрации", "снят с регистрационного учёта": a resident's registration;
    // "договор с УК": a contract of another matter.
    const bool residents = (registration && saidAt(at - 1, QStringLiteral("с"))
                            && kindAt(at - 2, Kind::EndOfAnother))
        || (word.said.startsWith(QStringLiteral("уч")) && matchAt(at - 1, residentsRegister));
    m_residents = m_residents || residents;
    // "судебный приказ": a debt's.
    static const QRegularExpression court(QStringLiteral("^судебн"));
    if (residents
        || (word.said.startsWith(QStringLiteral("договор")) && contractOfAnotherMatter(m_words, at))
        || (word.said.startsWith(QStringLiteral("приказ")) && matchAt(at - 1, court)))
        m_read.other = true;
    // "переоформлено на нового собственника", "на другое лицо"; "переоформлено на сына" names
    // no owner, yet the right may have passed.
    const bool reissued = word.said.startsWith(QStringLiteral("переоформ"));
    m_changed = m_changed || reissued;
    // "переоформлено на другое лицо", "на нового собственника": to another than the owner.
    static const QRegularExpression anotherOne(
        QStringLiteral("^(?:нов|друг|ин)(?:ое|ого|ому|ой|ую|ый|ая)$"));
    // "л/с переоформлен на собственника": to the owner himself.
    if (reissued && !denied && saidAt(at + 1, QStringLiteral("на"))
        && !kindAt(at + 2, Kind::OwnerWord))
        (matchAt(at + 2, anotherOne) ? m_read.former : m_read.mayHaveEnded) = true;
    const bool registered = word.said.startsWith(QStringLiteral("зарегистр"));
    m_read.started = m_read.started || (registered && !denied && m_clause.text.contains(digit()));
    // "не подтверждено", "не зарегистрировано" doubt the end.
    if (denied && (registered || word.said.startsWith(QStringLiteral("подтвержд"))))
        m_read.hedged = true;
    // "право не зарегистрировано": the right itself said not to be.
    m_absent = m_absent || (denied && registered);
    m_read.registrationDenied = m_read.registrationDenied || (denied && registered);
}

void ClauseReader::readUnknown(int at)
{
    const Word &word = m_words.at(at);
    // "в связи со смертью получателя": whose death it is.
    if (matchAt(at - 1, death))
        return;
    // After an end of the right, a word in the instrumental and those after it say by what or
    // whom it ended ("прекращено решением суда", "погашено Управлением …").
    if (m_byWhat
        || (m_read.endOfRight && !m_reasonGiven && instrumental().match(word.said).hasMatch())) {
        m_byWhat = true;
        return;
    }
    if (m_holderApart && heldByABody(at)) {
        m_read.someoneElse = true;
        m_read.mayHaveEnded = true;
    }
    if (!word.name) {
        m_read.unknown = true;
        m_read.unknownReason = m_read.unknownReason || m_reasonGiven;
    } else if (word.bracketed || saidAt(at - 1, QStringLiteral("к"))) {
        m_read.transfer = true;
        m_way = true;
    } else if (word.said.size() > 1 && !m_ownerSurname.isEmpty() && namesSomeoneElse(at)) {
        // "ранее Сидорова", "прежний - Орлов": whom the right came from.
        static const QRegularExpression before(
            QStringLiteral("^(?:ранее|раньше|прежде|быв\\p{L}*|прежн\\p{L}*)$"));
        m_anotherNamed = true;
        m_cameFromAnother = m_cameFromAnother || saidAt(at - 1, QStringLiteral("от"))
            || saidAt(at - 1, QStringLiteral("у"));
        // " - Архипов" beside the right says nothing of him.
        const bool spokenOf = !word.surnameAlone || m_wordsOfKind;
        if (m_holderApart && matchAt(at - 1, before))
            m_previousApart = true;
        else if (m_holderApart && spokenOf)
            m_personApart = true;
    }
}

// Whether a death at a word is another's than the owner's: one named after it ("смертью
// получателя", "смерти матери", "после смерти Орловой М.И.") or before it ("выписана бабушка
// (умерла)", "от матери (умерла 2019)").
bool ClauseReader::diedAnother(int at) const
{
    static const QRegularExpression who(
        QStringLiteral("^(?:получател|рентополучател|нанимател|жил(?:ец|ьц)|квартирант|дарител)"));
    const auto another = [this](int one) {
        return matchAt(one, relative()) || matchAt(one, who)
            || (one >= 0 && one < m_words.size() && m_words.at(one).name
                && m_words.at(one).said.size() > 1 && namesSomeoneElse(one));
    };
    // Initials and a day may stand between: "снята с рег. учёта мать 20.02.2018 (умерла)".
    int before = at - 1;
    while (before > 0 && before > at - 5
           && ((m_words.at(before).name && m_words.at(before).said.size() == 1)
               || kindAt(before, Kind::Little)))
        --before;
    return another(at + 1) || another(before);
}

// Whether a person other than the owner, named apart, is said to act as the owner, to be one or
// to take the owner's place, or beside how a right passed: "платит Петров", "подписал Петров как
// собственник", "вместо него - Сидоров", "собственник по суду - Петров", "Петров (ДКП 2022)".
bool ClauseReader::actsAsTheOwner() const
{
    static const QRegularExpression act(QStringLiteral(
        "^(?:плат[ия]т|оплачива\\p{L}*|подписал[аи]?|подписыва\\p{L}*|вместо|счита\\p{L}*"
        "|принадлежит|принадлежат|переоформлен\\p{L}*|перерегистрирован\\p{L}*)$"));
    static const QRegularExpression holder(
        QStringLiteral("^(?:собственник|собственником|собственница|владелец|владеет)$"));
    if (!m_anotherNamed || m_acquired || m_previousApart)
        return false;
    // Beside the owner's own name more owners may stand: only an act there says it.
    const bool apart = m_personApart && !m_cameFromAnother;
    if (apart && m_way && !m_relative && !m_endSeen)
        return true;
    for (int at = 0; at < m_words.size(); ++at) {
        if (matchAt(at, act)
            || (apart && matchAt(at, holder) && !kindAt(at - 1, Kind::Not)
                && !kindAt(at - 1, Kind::FormerOwner)))
            return true;
    }
    return false;
}

// Whether the word names a public body or a bank other than the owner where the holder stands:
// "принадлежит банку", "квартира банка", "в собственности города", "ушла к банку", "собственник -
// муниципалитет", "муниципальная".
bool ClauseReader::heldByABody(int at) const
{
    static const QRegularExpression publicOwnership(
        QStringLiteral("^(?:муниципальн|государственн)"));
    static const QRegularExpression belongs(
        QStringLiteral("^(?:принадлеж|ушл|отошл|забрал|перешл|передан)"));
    const Word &word = m_words.at(at);
    if (!sameStem(word.said, m_ownerSurname) && publicOwnership.match(word.said).hasMatch())
        return true;
    if (!body().match(word.said).hasMatch() || sameStem(word.said, m_ownerSurname))
        return false;
    int before = at - 1;
    while (before > 0 && before > at - 4
           && (kindAt(before, Kind::Little) || kindAt(before, Kind::Premises)
               || matchAt(before, companyForm()))
           && !saidAt(before, QStringLiteral("к")))
        --before;
    return saidAt(at - 1, QStringLiteral("к")) || matchAt(before, belongs)
        || kindAt(at - 1, Kind::Premises) || kindAt(at - 1, Kind::Right)
        || kindAt(before, Kind::OwnerWord);
}

// Whether the premises are said to be taken, sold off or shared out by a force other than the
// owner's deal, whatever other matter is named with it: "изъятие для муниципальных нужд",
// "конфискация", "обращено взыскание на квартиру", "торги состоялись", "банкротство, реализация
// имущества", "раздел имущества", "реорганизация", "внесена в уставный капитал", "пай не выплачен".
bool ClauseReader::takenOrShared() const
{
    static const QRegularExpression taking(
        QStringLiteral("^(?:изъяти|конфискац|реквизиц|банкротств|банкрот$|торги$|торгов$|торгах$"
                       "|реорганиз)"));
    static const QRegularExpression recovery(QStringLiteral("^взыскани"));
    static const QRegularExpression turned(QStringLiteral("^обра[щт]"));
    static const QRegularExpression property(
        QStringLiteral("^(?:имуществ|квартир|кв$|помещени|комнат|дол[июяе]$|жиль)"));
    static const QRegularExpression sale(QStringLiteral("^(?:реализац|раздел)"));
    static const QRegularExpression capital(QStringLiteral("^капитал"));
    static const QRegularExpression share(QStringLiteral("^(?:пай|пая|паевой|паевого|паев)$"));
    static const QRegularExpression paid(QStringLiteral("^(?:выплач|внес[её]н|оплач|погаш)"));
    const auto propertyAfter = [this](int from) {
        for (int after = from; after < qMin(m_words.size(), from + 3); ++after) {
            if (matchAt(after, property))
                return true;
        }
        return false;
    };
    for (int at = 0; at < m_words.size(); ++at) {
        if (matchAt(at, taking))
            return true;
        // "обращено взыскание на квартиру"; "взыскание долга" is the debt's.
        if (matchAt(at, recovery) && (matchAt(at - 1, turned) || propertyAfter(at + 1)))
            return true;
        // "раздел имущества", "реализация имущества"; "соглашение о разделе имущества" names how
        // the right came.
        if (matchAt(at, sale) && propertyAfter(at + 1) && !saidAt(at - 1, QStringLiteral("о"))
            && !saidAt(at - 1, QStringLiteral("об")))
            return true;
        if (matchAt(at, capital) && at > 0
            && m_words.at(at - 1).said.startsWith(QStringLiteral("уставн")))
            return true;
        if (matchAt(at, share) && kindAt(at + 1, Kind::Not) && matchAt(at + 2, paid))
            return true;
    }
    return false;
}

bool ClauseReader::openedWithoutAnEnd()
{
    static const QRegularExpression rentReceived(
        QStringLiteral("^(?:рентополучател|получател\\p{L}*$)"));
    static const QRegularExpression rentWord(QStringLiteral("^рент"));
    static const QRegularExpression payer(QStringLiteral("^плательщик"));
    static const QRegularExpression heir(QStringLiteral("^наследник"));
    static const QRegularExpression entered(QStringLiteral("^вступи"));
    static const QRegularExpression kinNamed(
        QStringLiteral("^(?:сын|дочь|жена|муж|супруг|супруга|внук|внучка|брат|сестра|мать|отец"
                       "|племянник|племянница|зять|невестка)$"));
    static const QRegularExpression estate(QStringLiteral("^наследственн"));
    static const QRegularExpression gift(QStringLiteral(
        "^(?:дарени|дарствен|дар$|подарен|подарил|оформлен|переоформ|перерегистр|переписа"
        "|отписа)"));
    static const QRegularExpression dative(QStringLiteral("(?:у|ю|е|и|ке|а)$"));
    static const QRegularExpression him(QStringLiteral("^(?:он|она|этот|эта|тот|та)$"));
    static const QRegularExpression recognised(QStringLiteral("^призна(?:н|ть|ю$|ем$)"));
    static const QRegularExpression absent(QStringLiteral("^отсутствующ"));
    const QString &text = m_clause.text;
    static const QRegularExpression inRegistration(
        QStringLiteral("(?<!\\p{L})на\\s+(?:государственной\\s+|гос\\.\\s*)?регистрации"),
        wordOptions);
    bool rent = false;
    bool court = false;
    for (const Word &word : m_words) {
        rent = rent || rentWord.match(word.said).hasMatch();
        court = court || word.said == QStringLiteral("суда") || word.said == QStringLiteral("суд");
    }
    // A rent and a tenancy are other matters themselves. A public body lets its own flats.
    static const QRegularExpression publicBody(
        QStringLiteral("^(?:муниципальн|государственн|российск|субъект)"));
    if (m_tenancy && !m_endSeen && !m_read.endOfRight && !m_read.endOfAnother
        && !publicBody.match(m_ownerSurname).hasMatch() && !body().match(m_ownerSurname).hasMatch())
        return true;
    // "вдова собственника проживает", "наследник собственника": the owner has died, whatever
    // else is told.
    static const QRegularExpression bereaved(QStringLiteral("^(?:вдов|наследни)"));
    static const QRegularExpression ofTheOwner(QStringLiteral("^собственник(?:а|ов|ицы)$"));
    for (int at = 0; at + 1 < m_words.size(); ++at) {
        if (matchAt(at, bereaved) && matchAt(at + 1, ofTheOwner)) {
            m_acquired = false;
            return true;
        }
        // "член семьи собственника": one of the owner's family, not the owner.
        if (saidAt(at, QStringLiteral("семьи")) && matchAt(at + 1, ofTheOwner) && !m_residents)
            return true;
    }
    // A court or an appeal about the right or the premises: "апелляция по делу о праве
    // собственности", "идёт суд за квартиру", "апелляционная жалоба на решение о признании
    // права"; a complaint about the right alone. In the right's own cell a court may be how the
    // right came ("Собственность (решение суда)"), an appeal may not.
    static const QRegularExpression appeal(
        QStringLiteral("^(?:апелляц|кассац|жалоб|иск|исков|суд$|суде$|судом$|производств)"));
    static const QRegularExpression aCourt(QStringLiteral("^(?:суд$|суде$|судом$)"));
    static const QRegularExpression complaint(QStringLiteral("^(?:жалоб|претензи)"));
    bool appealed = false;
    bool appealedBeyondCourt = false;
    bool complained = false;
    bool rightNamed = false;
    bool premisesNamed = false;
    bool otherMatter = false;
    for (const Word &word : m_words) {
        const bool anAppeal = appeal.match(word.said).hasMatch();
        appealed = appealed || anAppeal;
        appealedBeyondCourt = appealedBeyondCourt
            || (anAppeal && !aCourt.match(word.said).hasMatch()
                && !complaint.match(word.said).hasMatch());
        complained = complained || complaint.match(word.said).hasMatch();
        rightNamed = rightNamed || word.kind == Kind::Right;
        premisesNamed = premisesNamed
            || (word.kind == Kind::Premises && !word.said.startsWith(QStringLiteral("общ")));
        otherMatter = otherMatter
            || (word.kind == Kind::OtherMatter && !complaint.match(word.said).hasMatch());
    }
    if (appealed && !otherMatter && (rightNamed || (premisesNamed && !complained))
        && (!m_rightsOwn || appealedBeyondCourt))
        return true;
    if (m_read.other && !rent)
        return false;
    // "на регистрации переход права", "приостановлено": a passing in registration, or the
    // registration stopped.
    static const QRegularExpression stopped(QStringLiteral("^приостановл"));
    for (const Word &word : m_words) {
        if ((word.said.startsWith(QStringLiteral("переход"))
             && inRegistration.match(text).hasMatch())
            || stopped.match(word.said).hasMatch())
            return true;
    }
    // "переоформляется", "документы на переоформление": a passing under way.
    static const QRegularExpression underWay(
        QStringLiteral("^(?:переоформля|перерегистрир\\p{L}*ся$)"));
    static const QRegularExpression reRegistration(
        QStringLiteral("^(?:переоформлени|перерегистрац)"));
    for (int at = 0; at < m_words.size(); ++at) {
        if (matchAt(at, underWay)
            || (matchAt(at, reRegistration) && saidAt(at - 1, QStringLiteral("на"))))
            return true;
    }
    if (m_read.transfer && inRegistration.match(text).hasMatch())
        return true;
    // A passing registered or in registration: "зарегистрирован переход права", "подано
    // заявление на регистрацию перехода права", "регистрация перехода приостановлена". The day of
    // its registration named as a noun is the owner's own ("дата регистрации перехода права").
    static const QRegularExpression passingPending(
        QStringLiteral("(?<!\\p{L})(?:(?:зарегистрирован\\p{L}*|осуществлен\\p{L}*\\s+(?:гос\\.\\s*"
                       "|государственн\\p{L}*\\s+)?регистраци\\p{L}*)"
                       "\\s+переход|переход\\p{L}*[^\\n]{0,80}?(?:на\\s+регистрации|приостановл|"
                       "на\\s+рассмотрени|росреестр)"
                       "|(?:заявлени\\p{L}*|подан\\p{L}*|документ\\p{L}*)\\s+(?:\\p{L}+\\s+){0,2}"
                       "(?:о|на)\\s+(?:"
                       "регистрац\\p{L}*\\s+)?переход)"),
        wordOptions);
    if (passingPending.match(text).hasMatch())
        return true;
    // "идёт суд по квартире", "идет суд": a court under way, wherever it is said.
    static const QRegularExpression goesOn(QStringLiteral("^(?:ид[её]т|идут|ведется|ведётся)$"));
    for (int at = 0; at + 1 < m_words.size(); ++at) {
        if (matchAt(at, goesOn) && (court || matchAt(at + 1, appeal)))
            return true;
    }
    // Another named as the owner: "собственник - сын", "собственница теперь дочь".
    static const QRegularExpression now(QStringLiteral("^(?:теперь|сейчас|ныне|настоящ\\p{L}*)$"));
    for (int at = 0; at < m_words.size(); ++at) {
        if (!kindAt(at, Kind::OwnerWord))
            continue;
        const int next = matchAt(at + 1, now) ? at + 2 : at + 1;
        if (matchAt(next, kinNamed))
            return true;
    }
    static const QRegularExpression bare(QStringLiteral("^(?:права|собственности)$"));
    // "о прекращении права собственности", but not a title of a share's end ("о прекращении
    // права общей долевой собственности") nor of another right ("права пользования").
    const auto endOfTheRight = [this](int at) {
        int next = at + 1;
        while (matchAt(next, bare))
            ++next;
        return next > at + 1 && !kindAt(next, Kind::Premises) && !kindAt(next, Kind::OtherMatter);
    };
    // "Свидетельство о праве на наследство отменено", "договор признан ничтожным": the document
    // the right was registered by undone.
    static const QRegularExpression undone(
        QStringLiteral("^(?:отмен|недействител|ничтожн|аннулир|расторгн)"));
    bool documentNamed = false;
    for (int at = 0; at < m_words.size(); ++at) {
        documentNamed = documentNamed || matchAt(at, documentWord());
        if (documentNamed && matchAt(at, undone) && !kindAt(at - 1, Kind::Not)) {
            // Its undoing is the document's, not an end of the right said.
            m_read.hedged = true;
            return true;
        }
    }
    for (int at = 0; at < m_words.size(); ++at) {
        const QString &said = m_words.at(at).said;
        // "получатель ренты Иванов И.И.": the owner gave the premises for a rent; "получатель
        // ренты Петров" is another, and the owner pays.
        if (rent
            && (said.startsWith(QStringLiteral("рентополучател"))
                || (matchAt(at, rentReceived)
                    && (matchAt(at + 1, rentWord) || matchAt(at - 1, rentWord)
                        || matchAt(at - 2, rentWord)))))
            return !namesSomeoneElse(at + 1) && !namesSomeoneElse(at + 2);
        if (rent && matchAt(at, payer) && (namesSomeoneElse(at + 1) || namesSomeoneElse(at + 2)))
            return true;
        if (said == QStringLiteral("под") && matchAt(at + 1, rentWord))
            return true;
        // "рента с Сидоровой А.П.": a rent with another, who pays or receives it.
        if (matchAt(at, rentWord) && saidAt(at + 1, QStringLiteral("с"))
            && namesSomeoneElse(at + 2))
            return true;
        if (kindAt(at, Kind::OwnerWord) && kindAt(at + 1, Kind::Not)
            && (matchAt(at + 2, him) || (m_words.value(at + 2).name && !namesSomeoneElse(at + 2))))
            return true;
        // "наследник - сын", "наследник вступил": the heir is another; "наследник Орловой М.И.",
        // "наследник Иванов вступил" name whom the owner inherited from, or the owner.
        if (matchAt(at, heir) && (matchAt(at + 1, kinNamed) || matchAt(at + 1, entered))) {
            m_acquired = false;
            return true;
        }
        if (matchAt(at, estate) && saidAt(at + 1, QStringLiteral("дело")))
            return true;
        if (matchAt(at, gift)) {
            for (int after = at + 1; after < qMin(m_words.size(), at + 4); ++after) {
                if (matchAt(after, relative()) && matchAt(after, dative)
                    && !saidAt(after - 1, QStringLiteral("от"))
                    && !saidAt(after - 1, QStringLiteral("у")))
                    return true;
            }
        }
        if (court && matchAt(at, recognised)
            && ((saidAt(at + 1, QStringLiteral("права")) && saidAt(at + 2, QStringLiteral("за"))
                 && namesSomeoneElse(at + 3))
                || (saidAt(at + 1, QStringLiteral("права"))
                    && (namesSomeoneElse(at + 2) || namesSomeoneElse(at + 3)))
                || matchAt(at + 2, absent)))
            return true;
        if (matchAt(at, recognised) && (matchAt(at + 1, absent) || matchAt(at + 2, absent)))
            return true;
        // "право собственности признано за Петровым П.П.", "суд: признать право собственности за
        // ООО "Ромашка"": a right recognised for another.
        if (matchAt(at, recognised)) {
            for (int after = at + 1; after < qMin(m_words.size() - 1, at + 5); ++after) {
                if (saidAt(after, QStringLiteral("за"))
                    && (namesSomeoneElse(after + 1) || matchAt(after + 1, body())
                        || matchAt(after + 1, companyForm())))
                    return true;
            }
        }
        // A court's decision on the right's end, said alone or in force, leaves it open: in
        // force or not, it may not be this right's.
        if (court && kindAt(at, Kind::EndNoun) && endOfTheRight(at))
            return true;
    }
    // "Решение суда от 12.03.2015, не вступило в законную силу".
    static const QRegularExpression notInForce(
        QStringLiteral("(?<!\\p{L})не\\s+вступил\\p{L}*\\s+в\\s+(?:законную\\s+)?силу"),
        wordOptions);
    return notInForce.match(text).hasMatch();
}

void ClauseReader::settle()
{
    static const QRegularExpression hedgePhrase(
        QStringLiteral("(?<!\\p{L})(?:по\\s+(?:данным|информации|словам|сведениям)|со\\s+слов"
                       "|под\\s+вопросом|на\\s+(?:государственной\\s+|гос\\.\\s*)?регистрации"
                       "|в\\s+части)(?!\\p{L})"),
        wordOptions);
    const QString &text = m_clause.text;
    ClauseRead &read = m_read;
    // Relatives beside a residents' registration, a power of attorney, a guardianship or a
    // contact are residents, attorneys, wards or contacts, not whom the right passed to
    // ("выписан сын 12.04.2019", "доверенность на сына").
    static const QRegularExpression persons(
        QStringLiteral("^(?:доверенност|опек|попечител|тел$|телефон|контакт|почт)"));
    m_personsMatter = m_residents
        || std::any_of(m_words.cbegin(), m_words.cend(),
                       [](const Word &word) { return persons.match(word.said).hasMatch(); });
    if (m_personsMatter && m_relative && !m_way)
        read.transfer = false;
    // "Актуальность: нет", "Действует: нет": the record is not in force.
    if (m_statusDenied && !read.endOfRight && !read.endOfAnother && !m_nounEnd) {
        read.endOfRight = true;
        m_denied = false;
    }
    // An end named as a noun is one with the day, the document or the way it came ("прекращение
    // права 15.05.2020"); under a label it is the label's ("Дата прекращения права: -"); alone it
    // names an end without saying it came ("отчуждение доли").
    // "прекращение не зарегистрировано", "погашения не было": whatever day stands beside it.
    m_denied = m_denied || (m_nounEnd && m_notSaid && !read.endOfRight && !read.endOfAnother);
    if (m_nounEnd && !m_denied && (digit().match(text).hasMatch() || read.transfer))
        read.endOfRight = true;
    // Nor is one named as a noun beside a word not known ("прекращение в работе").
    if (m_nounEnd && read.unknown && !m_denied && !read.endOfRight)
        read.mayHaveEnded = true;
    // "нет данных о переходе": no passing nor end known.
    read.deniedEnd = (m_denied && (read.endOfRight || read.endOfAnother || m_nounEnd))
        || (!read.endOfRight && !read.endOfAnother && (m_endDenied || m_noneKnownOf >= 0));
    if (m_denied) {
        read.endOfRight = false;
        read.endOfAnother = false;
    } else if (m_nounEnd && !read.endOfRight && !m_labelled
               && text.indexOf(QLatin1Char(':'), m_nounEndsAt - m_clause.offset) < 0)
        read.mayHaveEnded = true;
    // A term run out: "Собственность до 15.05.2021", "Собственник до: 15.05.2021"; whose term a
    // remark names alone is not said; "до 31.02.2021" is a day that cannot be placed.
    bool placed = true;
    const bool term = namesATerm(text, &placed);
    if (term && !read.other && (read.right || m_owner || m_rightsOwn))
        read.endOfRight = true;
    else if (term && !read.other)
        read.endOfAnother = true;
    read.hedged = read.hedged || (term && !placed);
    // "Право перешло к Петрову П.П.": the right passed to another.
    if (m_passing && read.right && (read.transfer || m_passedTo))
        read.endOfRight = true;
    // Without the right named, a matter given as the reason leaves whose end it is open.
    if (m_reasonMatter && !read.right && !read.other)
        read.hedged = read.hedged || read.endOfRight || read.endOfAnother;
    // "по данным УК прекращено", "со слов соседей", "прекращено в части".
    read.hedged = read.hedged || hedgePhrase.match(text).hasMatch();
    // "Регистрация прекращена": whose registration is not said.
    if (m_registration && !read.right && !read.other && (read.endOfRight || read.endOfAnother))
        read.hedged = true;
    // An end named as a noun beside a hedge, or a document asked or undone about an end ("подано
    // заявление о прекращении права", "прекращение отменено судом").
    if ((m_nounEnd || m_titledEnd) && read.hedged && !m_denied)
        read.endOfAnother = true;
    // "отменено право", "приватизация отменена", "отменена", "право оспорено": the right or how
    // it came undone or contested.
    // "в суде", "под вопросом": the right contested, whatever else is named but another matter.
    static const QRegularExpression contestPhrase(
        QStringLiteral("(?<!\\p{L})(?:в\\s+суде|под\\s+(?:вопросом|сомнением))(?!\\p{L})"),
        wordOptions);
    m_contested = m_contested || contestPhrase.match(text).hasMatch();
    if ((m_undone && (read.right || m_acquired)) || m_contested)
        read.mayHaveEnded = read.mayHaveEnded || !read.other;
    // "актуальна/погашена": the record said to hold and to have ended.
    if (m_statusAnswered && !m_denied && !m_statusDenied
        && (read.endOfRight || read.endOfAnother || read.former))
        read.hedged = true;
    // "право действует / нет": a state and its denial joined by a slash, which settle nothing.
    if (m_statusDenied && !read.other && text.contains(QStringLiteral(" / ")))
        read.hedged = true;
    // "прекращено / не прекращено": an end said and denied.
    bool endSaid = false;
    bool endDenied = false;
    for (int at = 0; at < m_words.size(); ++at) {
        if (isEnd(m_words.at(at).kind) || kindAt(at, Kind::FormerOwner)) {
            const bool notBefore = kindAt(at - 1, Kind::Not);
            endSaid = endSaid || !notBefore;
            endDenied = endDenied || notBefore;
        }
    }
    if (endSaid && endDenied)
        read.hedged = true;
    // "отменена": what is undone is not said; under another matter's header it is the matter.
    read.undone = m_undone && !read.other && !read.right && !m_acquired;
    // The end of a document is not said to be the right's.
    if (m_documentFirst && !read.right && !read.other)
        read.hedged = read.hedged || read.endOfRight || read.endOfAnother;
    // "Собственник сменился", "смена собственника": the owner's holding ended.
    read.changedOwner = m_changed && m_owner;
    // "права нет", "запись отсутствует": the right itself said not to be, no end named; a
    // right's cell that opens so names no ownership ("Собственности нет").
    // "права требования отсутствуют": no claim, not no right.
    if (m_absent && m_noneKnownOf < 0 && read.right && !m_nounEnd && !m_statusAsked && !m_endDenied
        && !(m_rightsOwn && m_clause.from == 0) && !RightEndWords::namesAClaim(text))
        read.mayHaveEnded = true;
    // "наниматель Иванов": the owner named as a tenant, who holds the premises by a tenancy.
    static const QRegularExpression tenant(QStringLiteral("^(?:наниматель|нанимателем)$"));
    for (int at = 0; at + 1 < m_words.size(); ++at) {
        if (matchAt(at, tenant) && m_words.at(at + 1).name && m_words.at(at + 1).said.size() > 1
            && !namesSomeoneElse(at + 1))
            read.mayHaveEnded = true;
    }
    // "с 12.03.2020 - Петров П.П.": another since a day, beside the owner's name as well.
    int afterDay = 1;
    while (afterDay < m_words.size() && m_words.at(afterDay).said.at(0).isDigit())
        ++afterDay;
    const bool anotherSince
        = saidAt(0, QStringLiteral("с")) && afterDay > 1 && namesSomeoneElse(afterDay);
    // "в выписке — Кузнецова Л.П.": the register names another.
    static const QRegularExpression extract(QStringLiteral("^(?:выписк|егрн)"));
    bool registerNamesAnother = false;
    for (int at = 0; at < m_words.size() && !read.other; ++at) {
        if (matchAt(at, extract)) {
            for (int after = at + 1; after < qMin(m_words.size(), at + 4); ++after)
                registerNamesAnother = registerNamesAnother
                    || (m_words.at(after).said.size() > 1 && namesSomeoneElse(after));
        }
    }
    // Another person or a body named as the holder; a new owner who has not come.
    if ((m_personApart && !m_introduced && !m_acquired) || actsAsTheOwner() || anotherSince
        || registerNamesAnother) {
        read.someoneElse = true;
        read.mayHaveEnded = true;
    }
    if (read.newOwner && m_notSaid)
        read.mayHaveEnded = true;
    // "уточнить собственника", "Собственность?", "не прекращено?": whether the owner holds the
    // right is asked; a question of another matter is that matter's ("тел. уточнить").
    // "собственник не тот — проверить выписку", "не ясно, кто собственник"; a contradiction or a
    // doubt said in words doubts whatever it is said beside ("сведения противоречивы").
    static const QRegularExpression toCheck(
        QStringLiteral("^(?:уточн|провер|выясн|неясн|непонятн|неизвест|сомнит|противореч|ошибк"
                       "|неверн)"));
    static const QRegularExpression notKnown(
        QStringLiteral("^(?:ясно|понятно|известно|знаем|знаю|подтвержд\\p{L}*|установлен\\p{L}*"
                       "|провер\\p{L}*|совпада\\p{L}*|значится|значатся)$"));
    static const QRegularExpression doubted(
        QStringLiteral("^(?:неясн|непонятн|неизвест|сомнит|противореч|неверн)"));
    bool asked = text.contains(QLatin1Char('?'));
    bool doubtSaid = false;
    for (int at = 0; at < m_words.size(); ++at) {
        const bool unclear = matchAt(at, notKnown) && kindAt(at - 1, Kind::Not);
        asked = asked || unclear || matchAt(at, toCheck) || saidAt(at, QStringLiteral("ли"));
        doubtSaid = doubtSaid || unclear || matchAt(at, doubted);
    }
    // "по старым данным", "в ЕГРН другие данные": what is known may no longer hold.
    static const QRegularExpression stale(
        QStringLiteral(
            "(?<!\\p{L})(?:(?:по\\s+)?(?:старым|прежним|устаревшим|разным)|друг\\p{L}*|ин(?:ые|ых))"
            "\\s+(?:данн|сведени)"),
        wordOptions);
    if (stale.match(text).hasMatch()) {
        asked = true;
        doubtSaid = true;
    }
    if (asked && !read.other
        && (m_owner || read.right || read.deniedEnd || doubtSaid
            || (m_rightsOwn && m_clause.bracketed))) {
        read.mayHaveEnded = true;
        read.hedged = true;
    }
    // Words that leave the owner's holding open without an end said: a rent the owner receives
    // or pays to another ("получатель ренты", "под ренту", "рента, плательщик Петров П.П."), a
    // social tenancy that stands ("соц. найм"), the owner said not to be him ("собственник не
    // Иванов"), an heir who is another or who entered ("наследник - сын", "наследник вступил"), an
    // estate opened, a gift or a title to a relative ("дарение внуку", "оформлена на сына"), a deal
    // in registration, a court's decision on another's right, a right declared absent, a decision
    // not in force. A decision on an end is a title ("Решение суда о прекращении права общей
    // долевой собственности и выделе доли"), which ends nothing of the right it made.
    read.mayHaveEnded = read.mayHaveEnded || openedWithoutAnEnd() || takenOrShared();
    // A claim on the right or an objection to it, as the register writes them ("заявлено право
    // требования Петрова П.П.", "Правопритязания: Петров П.П., договор купли-продажи"), but none
    // ("права требования: данные отсутствуют").
    if (!m_denied && !m_notSaid && !read.other && RightEndWords::namesAClaim(text))
        read.mayHaveEnded = true;
    read.dealAlone = m_deal && !read.mayHaveEnded;
    read.inheritanceAlone = m_inheritance && !m_deal && !read.mayHaveEnded;
    read.mayHaveEnded = read.mayHaveEnded || m_deal || m_inheritance;
    // What the previous owner did is his: "прежний собственник продал 12.03.2019"; but for a
    // contest of the owner's right ("прежн. собств. Орлов оспаривает ДКП").
    if (m_previousApart && !m_rightNamed) {
        read.former = false;
        read.mayHaveEnded = m_contested;
        read.endOfAnother = false;
        read.changedOwner = false;
        read.someoneElse = false;
    }
    // "купил обратно", "выкупил 2021", "вновь зарегистрировано 2016": the owner's own taking.
    static const QRegularExpression again(QStringLiteral("^(?:вновь|снова|обратно|повторно)$"));
    static const QRegularExpression bought(
        QStringLiteral("^(?:(?:вы)?купил[аи]?|приобр[её]л[аи]?)$"));
    read.regained
        = !m_othersName && std::any_of(m_words.cbegin(), m_words.cend(), [](const Word &word) {
              return again.match(word.said).hasMatch() || bought.match(word.said).hasMatch();
          });
    read.previousApart = m_previousApart;
    read.acquired = m_acquired;
    read.personNamed = m_personApart;
    read.residentNamed = m_othersName && read.other && !read.end;
    read.term = !m_rightNamed
        && std::any_of(m_words.cbegin(), m_words.cend(),
                       [](const Word &word) { return word.said == QStringLiteral("срок"); });
    for (const Word &word : m_words) {
        if (read.matterGender.isNull() && word.kind == Kind::OtherMatter)
            read.matterGender = genderOf(word);
        if (word.kind == Kind::EndOfRight || word.kind == Kind::EndOfAnother)
            read.endGender = genderOf(word);
    }
    static const QRegularExpression day(
        QStringLiteral("\\d{1,2}[./]\\d{1,2}[./]\\d{2,4}|(?<!\\d)\\d{4}(?!\\d)"));
    read.day = day.match(text).captured();
    read.recordAlone = read.right && !m_rightNamed;
    read.earlierRecord = !m_words.isEmpty() && m_words.first().said == QStringLiteral("ранее")
        && std::any_of(m_words.cbegin(), m_words.cend(),
                       [](const Word &word) { return word.said.at(0).isDigit(); });
    // "прекращается", "погашается": an end to come.
    static const QRegularExpression coming(
        QStringLiteral("^(?:прекраща|погаша|аннулиру|отчужда)\\p{L}*(?:ется|ются)$"));
    read.hedged = read.hedged
        || std::any_of(m_words.cbegin(), m_words.cend(),
                       [](const Word &word) { return coming.match(word.said).hasMatch(); });
    read.rightWord = read.right;
    read.right = read.right || read.former;
    read.end = read.endOfRight || read.endOfAnother || read.former || read.mayHaveEnded
        || read.changedOwner || read.undone;
    read.takesEndBefore = !read.end && !m_words.isEmpty()
        && (m_words.first().said == QStringLiteral("а")
            || m_words.first().said == QStringLiteral("но"));
    if (read.end
        && (read.regained || namesADayToCome(text) || namesAPart(text)
            || text.contains(QLatin1Char('?'))))
        read.hedged = true;
    // An end that names nothing, another matter's end told after it: whose end it is is open.
    if (m_clause.endToldApart && read.end && !read.right)
        read.hedged = true;
    read.affirmed = ((m_yes && m_statusAsked) || m_statusAnswered) && !m_denied && !read.end;
    read.document = m_documentNamed && !read.right && !read.end;
    // A taker named apart, no end told with him: whether the right passed is not said.
    read.someoneElse = read.someoneElse || (m_takerApart && !read.endWord);
    read.asked = asked;
    // A rent is the owner's where he pays it ("плательщик ренты", "рента в пользу Сидоровой",
    // "обременение: рента").
    static const QRegularExpression court(QStringLiteral("^(?:суд|суда|суде|судом|иск)$"));
    static const QRegularExpression rent(
        QStringLiteral("^(?:рент(?:а|ы|е|у|ой)|рентополучател\\p{L}*)$"));
    static const QRegularExpression paid(QStringLiteral("^(?:плательщик|пользу|обременени)"));
    const auto named = [this](const QRegularExpression &words) {
        return std::any_of(m_words.cbegin(), m_words.cend(), [&words](const Word &word) {
            return words.match(word.said).hasMatch();
        });
    };
    read.court = (named(court) && !read.other) || (named(rent) && !named(paid));
    static const QRegularExpression anyRent(QStringLiteral("^(?:рент|пожизненн)"));
    read.rent = named(anyRent);
    int first = 0;
    while (first < m_words.size() && kindAt(first, Kind::Little))
        ++first;
    static const QRegularExpression receiver(QStringLiteral("^получател"));
    static const QRegularExpression payer(QStringLiteral("^плательщик"));
    int name = first + 1;
    while (name < m_words.size() && !m_words.at(name).name && name < first + 3)
        ++name;
    const bool ownerNamed = name < m_words.size() && m_words.at(name).name;
    read.rentTaken = !read.rent
        && ((matchAt(first, receiver)
             && ((ownerNamed && !namesSomeoneElse(name)) || kindAt(first + 1, Kind::OwnerWord)))
            || (matchAt(first, payer) && ownerNamed && namesSomeoneElse(name)));
}

ClauseRead readClause(const Clause &clause, bool rightsOwn, const QString &owner = QString(),
                      bool holderApart = false)
{
    return ClauseReader(clause, rightsOwn, owner, holderApart).read();
}

// Whether words stand under a header that names another matter or an encumbrance.
bool ofMatter(RightEndWords::Place place)
{
    return place == RightEndWords::Place::OtherMatter || place == RightEndWords::Place::Encumbrance;
}

// The rule, for a clause that speaks of an end. passed tells that the cell names a sale, a
// death, a passing or a taker somewhere.
RightEndWords::Says clauseSays(const ClauseRead &read, RightEndWords::Place place, bool passed)
{
    using Says = RightEndWords::Says;
    const bool matterHeaded = ofMatter(place) || place == RightEndWords::Place::UnknownHeader;
    // Under another matter's header or beside its name a record named alone is the matter's.
    const bool right = read.right && !(read.recordAlone && (ofMatter(place) || read.other));
    // Another matter's where its noun or the column's header names it, and nothing beside names
    // the right, a sale, a death, a change of owner or a taker, which may have ended the right
    // with it, nor gives a reason the reader does not know; a header the reader does not know
    // names no matter.
    if (read.other || (matterHeaded && !right)) {
        if (right || read.mayHaveEnded || read.someoneElse || read.unknownReason
            || (matterHeaded && passed) || (read.transfer && !matterHeaded))
            return Says::Unsettled;
        return place == RightEndWords::Place::UnknownHeader && !read.other ? Says::Unsettled
                                                                           : Says::OtherMatter;
    }
    // The right's where an end that agrees with it, its owner's leaving, or an end of anything
    // with the right named is said, every word known; a sale or a passing alone does not say it.
    // A change of owner does not say whose holding ended: the row's owner may be the new one.
    const bool endsTheRight = read.endOfRight || read.former || (read.endOfAnother && read.right);
    // An encumbrance's column may hold the record of the encumbrance holder's right: it does
    // not settle the owner's.
    if (endsTheRight && place == RightEndWords::Place::Encumbrance)
        return Says::Unsettled;
    return endsTheRight && !read.unknown && !read.someoneElse ? Says::Ended : Says::Unsettled;
}

// Whether a value names nothing: empty, a dash, or no one and no passing said ("нет", "н/д",
// "не имеется", "не было", "отсутствует"); "не известен", "не установлен" name one not known.
bool namesNone(const QString &text)
{
    static const QRegularExpression none(
        QStringLiteral(
            "^[-\\x{2010}-\\x{2015}\\x{2212}\\s]*(?:(?:нет|ни)(?:\\s+(?:данных|сведений))?|н/д"
            "|(?:сведения\\s+)?отсутству\\p{L}*|не\\s+(?:имеется|было|был|была|значится"
            "|переходил\\p{L}*|прекращ\\p{L}*|зарегистрирован\\p{L}*|указан\\p{L}*))?[.\\s]*$"),
        wordOptions);
    return none.match(withoutInvisible(text).simplified()).hasMatch();
}

} // namespace

RightEndWords::Says RightEndWords::read(const QString &text, Place place, const QString &owner)
{
    // The owner's surname as said: his name's first word.
    QString surname = withoutInvisible(owner)
                          .section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty)
                          .toLower();
    surname.replace(QChar(0x0451), QChar(0x0435));
    // A label left with a dash for its value ("Прекращено: -") is empty: no end is said.
    static const QRegularExpression dashForValue(
        QStringLiteral(":[ \\t]*[-\\x{2013}\\x{2014}]+[ \\t]*(?=$|[\\n;,)\\]}])"));
    if (place == Place::Successor)
        return namesNone(text) ? Says::Nothing : Says::Unsettled;
    const QVector<Clause> clauses
        = clausesOf(withoutInvisible(text).replace(dashForValue, QStringLiteral(": пусто")));
    QVector<ClauseRead> reads;
    bool anyEnd = false;
    int latest = -1; // the clause read so far that stands last in the text
    for (const Clause &clause : clauses) {
        // In the right's own cell and under a header on its end, a bare term or an end cut short
        // is the right's; but not after a slash that follows another matter ("долг 23 000 / 2019:
        // погашен").
        const int before = latest;
        if (latest < 0 || clause.from > clauses.at(latest).from)
            latest = reads.size();
        const bool matterBefore
            = clause.afterSlash && before >= 0 && reads.at(before).other && !reads.at(before).right;
        // "ранее - 35-35-01/012/2008-345, погашено": the earlier record's end.
        const bool earlierBefore = !reads.isEmpty() && reads.last().earlierRecord;
        reads << readClause(
            clause,
            (place == Place::RightsCell || place == Place::EndColumn) && !matterBefore
                && !earlierBefore,
            surname, place != Place::OwnersCell && place != Place::EndColumn && !ofMatter(place));
        // "не льгота прекращена, а право": whose end it is moves to the clause after.
        if (anyEnd && reads.last().takesEndBefore)
            return Says::Unsettled;
        anyEnd = anyEnd || reads.last().end;
    }
    // In the right's cell an end of a record numbered otherwise than the right is that record's
    // ("Собственность, № 35-1, запись № 35-35/001/2019-4 погашена"): whose it is is open. A number
    // after the end is the end's own record ("прекращено 15.05.2021 (запись № …)").
    if (place == Place::RightsCell) {
        static const QRegularExpression numbered(QStringLiteral("№\\s*([^\\s,;()]+)"));
        static const QRegularExpression endWord(
            QStringLiteral("(?:прекращ|прекр\\.|погаш|аннулир)"), wordOptions);
        const QString rightsNumber = numbered.match(text).captured(1);
        for (int at = 0; at < clauses.size() && !rightsNumber.isEmpty(); ++at) {
            const QRegularExpressionMatch named = numbered.match(clauses.at(at).text);
            const int ends = clauses.at(at).text.indexOf(endWord);
            if (reads.at(at).end && named.hasMatch() && ends > named.capturedStart()
                && named.captured(1) != rightsNumber)
                return Says::Unsettled;
        }
    }
    // "договор пожизненной ренты, получатель Иванов И.И.": the owner gave the premises for a rent.
    for (int at = 1; at < reads.size(); ++at) {
        if (reads.at(at).rentTaken && reads.at(at - 1).rent)
            return Says::Unsettled;
    }
    // A question mark beside the right, the owner or in a remark asks whether the right holds,
    // but one in a clause of another matter ("тел. ?").
    if (place == Place::RightsCell || place == Place::Remark || place == Place::OwnersCell
        || place == Place::UnknownHeader) {
        // A question mark is of the clause it follows.
        QVector<QPair<int, bool>> starts; // each clause's start, and whether it is of a matter
        for (int at = 0; at < clauses.size(); ++at)
            starts << qMakePair(clauses.at(at).from, reads.at(at).other);
        std::sort(starts.begin(), starts.end());
        const QString read = withoutInvisible(text);
        int of = -1;
        for (int mark = read.indexOf(QLatin1Char('?')); mark >= 0;
             mark = read.indexOf(QLatin1Char('?'), mark + 1)) {
            while (of + 1 < starts.size() && starts.at(of + 1).first <= mark)
                ++of;
            if (of < 0 || !starts.at(of).second)
                return Says::Unsettled;
        }
    }
    // "купил у Орлова, сделка 12.03.2019": the deal is the one the owner came by the right with.
    // "Собственность (наследство)": how the owner came by the right, in brackets beside it.
    const bool acquired = std::any_of(reads.cbegin(), reads.cend(),
                                      [](const ClauseRead &read) { return read.acquired; });
    const bool held = std::any_of(reads.cbegin(), reads.cend(), [](const ClauseRead &read) {
        return (read.rightWord && !read.end && !read.someoneElse) || read.started;
    });
    if (acquired || held) {
        for (int at = 0; at < reads.size(); ++at) {
            ClauseRead &read = reads[at];
            if ((acquired && read.dealAlone)
                || (held && read.inheritanceAlone && clauses.at(at).bracketed)) {
                read.mayHaveEnded = false;
                read.end = read.endOfRight || read.endOfAnother || read.former || read.changedOwner;
            }
        }
    }
    const bool affirmed = std::any_of(reads.cbegin(), reads.cend(),
                                      [](const ClauseRead &read) { return read.affirmed; });
    // Beside the owner's name a question, a court or a rent is about him: "Иванов И.И.
    // (уточнить)", "(суд)", "(рента)".
    if (place == Place::OwnersCell
        && std::any_of(reads.cbegin(), reads.cend(), [](const ClauseRead &read) {
               return read.court || (read.asked && !read.other);
           }))
        return Says::Unsettled;
    // The header says whose end it is: only a hedge, a word not known or a denial in the value
    // keep it from saying so.
    if (place == Place::EndColumn) {
        Says said = Says::Nothing;
        for (const ClauseRead &read : qAsConst(reads)) {
            // "не зарегистрировано", "переход права не зарегистрирован": the passing or end the
            // header names has not come.
            if (read.registrationDenied && (!read.right || read.mayHaveEnded) && !read.endWord
                && !read.former && !read.someoneElse && !read.asked) {
                said = qMax(said, Says::Denied);
                continue;
            }
            // Another matter's end, or a person's or a thing's, under it may not be the right's
            // ("л.с. закрыт 01.02.2020", "выписан 01.02.2020"); a start told under it
            // ("собственник с 15.05.2021") gainsays the header.
            if (read.hedged || read.someoneElse || (read.unknown && read.end && !read.other)
                || (read.started && !read.end)
                || (read.end && !read.right
                    && (read.other || (read.endOfAnother && !read.endOfRight))))
                return Says::Unsettled;
            if (read.deniedEnd)
                said = qMax(said, Says::Denied);
            else if (read.other && !read.right)
                said = qMax(said, Says::OtherMatter);
            else if (read.endOfRight || read.endOfAnother || read.former || read.changedOwner)
                said = qMax(said, Says::Ended);
        }
        // "Актуален: да, прекращено": the record said to hold and to have ended; "данных о
        // переходе права нет, квартира продана": a sale beside no data of a passing.
        const bool sale = std::any_of(reads.cbegin(), reads.cend(), [](const ClauseRead &read) {
            return read.mayHaveEnded && !read.deniedEnd && !read.registrationDenied;
        });
        return (said == Says::Ended && affirmed) || (said == Says::Denied && sale) ? Says::Unsettled
                                                                                   : said;
    }
    // The clauses in the order written.
    QVector<int> order(clauses.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&clauses](int one, int other) {
        return clauses.at(one).from < clauses.at(other).from;
    });
    // An encumbrance's record, end and term told after its name ("Ипотека в силу закона, запись
    // погашена 23.07.2015", "ипотека, срок действия с 28.10.2016 по 20.02.2036") or under a
    // column named for another matter are its own, unless they name the right, a passing or a
    // person; an end told after its own end may be the right's, but a record named alone is
    // still the encumbrance's ("ипотека снята, запись погашена").
    QVector<bool> owned(reads.size(), false);
    const bool passes = std::any_of(reads.cbegin(), reads.cend(), [](const ClauseRead &read) {
        return read.transfer || read.mayHaveEnded || read.changedOwner || read.someoneElse
            || read.newOwner;
    });
    const bool rightNamed = std::any_of(reads.cbegin(), reads.cend(), [](const ClauseRead &read) {
        return read.right && !read.recordAlone;
    });
    // An end told apart after another matter's name is the matter's where it agrees with it
    // ("Доверительное управление, прекращено"), or where it is a term run out ("льгота, срок
    // истек", "акт о непроживании, срок истек"); after an encumbrance's, unless it does not
    // agree ("Собственность, аренда, прекращено"), or the encumbrance's own end was told and it
    // names another day. What a previous owner named apart did next is his ("прежний
    // собственник Орлов О.О., продал 12.03.2019", "бывш. собств. Орлов, право прекр. 12.03.2019"),
    // and what another person named did or is not ("Сидоров - сожитель, не собственник").
    const ClauseRead *matter = nullptr;
    bool encumbranceEnded = false;
    bool previousOpen = false;
    bool personOpen = false; // another person named: "Сидоров - сожитель, не собственник"
    bool residentOpen = false; // "Петров П.П. — жилец, не собственник"
    bool rightBefore = false;
    bool rightBeforeMatter = false;
    for (const int at : qAsConst(order)) {
        const ClauseRead &read = reads.at(at);
        const bool namesMore = (read.right && !read.recordAlone) || read.other || read.changedOwner
            || read.transfer || read.mayHaveEnded || read.former || read.someoneElse
            || read.newOwner;
        const bool his = read.end && !read.other && !read.someoneElse && !read.unknown
            && !read.asked && !read.transfer && !read.hedged;
        if ((previousOpen && his) || (personOpen && his && !read.rightWord)
            || (residentOpen && read.notOwner && !read.rightWord)) {
            owned[at] = true;
            continue;
        }
        previousOpen = read.previousApart && !read.rightWord;
        personOpen = read.personNamed && !read.rightWord;
        residentOpen = read.residentNamed;
        if (read.encumbrance && !(read.right && !read.recordAlone)) {
            matter = &read;
            encumbranceEnded = read.endWord;
            rightBeforeMatter = rightBefore;
            continue;
        }
        rightBefore = rightBefore || (read.right && !read.recordAlone);
        const bool anotherDay
            = matter && !matter->day.isEmpty() && !read.day.isEmpty() && matter->day != read.day;
        const bool told = matter && !read.endGender.isNull() && !matter->matterGender.isNull();
        const bool agrees = told && read.endGender == matter->matterGender;
        const bool ofEncumbrance = matter && matter->encumbrance
            && (read.recordAlone || read.term
                || (encumbranceEnded ? !(read.endWord && anotherDay)
                                     : agrees || !told || !rightBeforeMatter));
        const bool ofOtherMatter = matter && !matter->encumbrance
            && (read.term || (agrees && (!anotherDay || clauses.at(at).afterSlash)));
        if (read.end && !namesMore && !read.unknown && !read.asked && !passes
            && ((ofMatter(place) && !rightNamed) || ofEncumbrance || ofOtherMatter)) {
            owned[at] = true;
            encumbranceEnded = encumbranceEnded || read.endWord;
        } else if (read.end || namesMore) {
            matter = nullptr;
        }
        if ((read.other && !read.right) || read.document) {
            matter = &read;
            encumbranceEnded = false;
        }
    }
    anyEnd = false;
    bool hedged = false;
    bool passed = false;
    bool newOwner = false;
    for (int at = 0; at < reads.size(); ++at) {
        const ClauseRead &read = reads.at(at);
        newOwner = newOwner || read.newOwner;
        if (owned.at(at))
            continue;
        anyEnd = anyEnd || read.end;
        hedged = hedged || read.hedged;
        passed = passed || read.transfer || read.mayHaveEnded;
    }
    if (!anyEnd) {
        const bool denied = std::any_of(reads.cbegin(), reads.cend(),
                                        [](const ClauseRead &read) { return read.deniedEnd; });
        return denied ? Says::Denied : Says::Nothing;
    }
    // A hedge anywhere in the cell hedges its end ("возможно, прекращено"); a new owner beside
    // an end ("закрыт л/с, новый собственник") may be another than the row's.
    if (hedged || newOwner)
        return Says::Unsettled;
    // An end that names nothing of its own is said of what the clause before it names: after
    // another matter's ("член ТСЖ, прекращено 01.02.2020") it is not known whose.
    Says said = Says::Nothing;
    // Under another matter's header, the right named in a clause of its own may be what an end
    // beside it is said of ("право зарегистрировано 15.05.2021, прекращено 01.02.2022").
    const bool rightApart = std::any_of(reads.cbegin(), reads.cend(), [](const ClauseRead &read) {
        return read.right && !read.end && !read.other;
    });
    bool afterMatter = false;
    for (const int at : qAsConst(order)) {
        if (owned.at(at))
            continue;
        const ClauseRead &read = reads.at(at);
        // "продал в 2019, выкупил 2021": the row may hold the right taken again.
        if (said == Says::Ended && (read.regained || (read.started && !read.end)))
            return Says::Unsettled;
        const bool bare = read.end && !read.right && !read.other && !read.changedOwner;
        if ((bare && afterMatter && !ofMatter(place))
            || (read.end && rightApart && !read.other
                && (ofMatter(place) || place == Place::UnknownHeader)))
            said = qMax(said, Says::Unsettled);
        else if (read.end)
            said = qMax(said, clauseSays(read, place, passed));
        afterMatter = (read.other && !read.right) || read.earlierRecord;
    }
    // "Актуален: да, прекращено": the record said to hold and to have ended; "прежний
    // собственник Орлов О.О., право прекращено": the end may be the previous owner's;
    // "прекращено / не прекращено": an end said and denied.
    const bool previousApart = std::any_of(
        reads.cbegin(), reads.cend(), [](const ClauseRead &read) { return read.previousApart; });
    const bool denied = std::any_of(reads.cbegin(), reads.cend(),
                                    [](const ClauseRead &read) { return read.deniedEnd; });
    return said == Says::Ended && (affirmed || previousApart || denied) ? Says::Unsettled : said;
}

RightEndWords::Place RightEndWords::placeOfColumn(const QString &header)
{
    static const QRegularExpression remark(
        QStringLiteral("^(?:примечани|прим$|комментари|замечани|пометк|дополнительн|информаци"
                       "|инф$|особ|прочее|иное)"),
        wordOptions);
    static const QRegularExpression successor(
        QStringLiteral("^правопреемн|^нов\\p{L}*\\s+(?:собственн|владел|правообладат)"
                       "|^переход\\p{L}*\\s+прав"),
        wordOptions);
    // Who keeps a remark or a mark is no matter of it: "Отметка УК", "Примечание ТСЖ".
    static const QRegularExpression keeper(
        QStringLiteral("^(?:ук|тсж|тсн|жск|управляющ\\p{L}*|компани\\p{L}*|правлени\\p{L}*"
                       "|председател\\p{L}*|бухгалтер\\p{L}*)$"));
    const QString said = withoutInvisible(header).simplified();
    if (successor.match(said).hasMatch())
        return Place::Successor;
    const QVector<Word> words = wordsOf(said);
    const bool kept = !words.isEmpty()
        && (words.first().kind == Kind::Status || remark.match(words.first().said).hasMatch());
    bool known = true;
    for (int at = 0; at < words.size(); ++at) {
        const Word &word = words.at(at);
        if (kept && at > 0 && keeper.match(word.said).hasMatch())
            continue;
        if (encumbranceWord().match(word.said).hasMatch())
            return Place::Encumbrance;
        if (word.kind == Kind::OtherMatter
            || (word.kind == Kind::Right && ofAnotherMatter(words, at))
            || (word.said.startsWith(QStringLiteral("договор"))
                && contractOfAnotherMatter(words, at)))
            return Place::OtherMatter;
        known = known
            && (word.kind == Kind::Status || word.kind == Kind::OwnerWord
                || word.kind == Kind::Right || word.kind == Kind::Little
                || remark.match(word.said).hasMatch());
    }
    return known ? Place::Remark : Place::UnknownHeader;
}

bool RightEndWords::namesAClaim(const QString &text)
{
    // "Договор уступки права требования" is a basis, not a claim.
    static const QRegularExpression claim(
        QStringLiteral(
            "(?<!\\p{L})(?:правопритязани|притязани|(?<!уступки\\s)(?<!уступке\\s)прав\\p{L}*\\s+"
            "требовани|возражени)"),
        wordOptions);
    return claim.match(text).hasMatch();
}

QString RightEndWords::withoutOtherMatters(const QString &text)
{
    QString kept = withoutInvisible(text);
    for (const Clause &clause : clausesOf(kept)) {
        if (readClause(clause, false).other)
            kept.replace(clause.from, clause.text.size(),
                         QString(clause.text.size(), QLatin1Char(' ')));
    }
    return kept;
}

bool RightEndWords::namesWhoseEnd(const QString &header)
{
    // The words after the end say what ended: the right, its record, the premises or the
    // register's account of them, or nothing.
    const QVector<Word> words = wordsOf(withoutInvisible(header));
    const auto end = std::find_if(words.cbegin(), words.cend(), [](const Word &word) {
        return isEnd(word.kind) || word.kind == Kind::FormerOwner
            || word.kind == Kind::MayHaveEnded;
    });
    // "перехода (прекращения) права": what ended follows the words of the end.
    const auto ended
        = std::find_if(end == words.cend() ? end : end + 1, words.cend(), [](const Word &word) {
              return word.kind != Kind::Little && !isEnd(word.kind)
                  && word.kind != Kind::MayHaveEnded;
          });
    return ended == words.cend() || ended->kind == Kind::Right || ended->kind == Kind::OwnerWord
        || ended->kind == Kind::Premises
        || (ended->kind == Kind::Basis && ended->said.startsWith(QStringLiteral("уч")));
}

bool RightEndWords::tellsHowItPassed(const QString &text)
{
    const QVector<Word> words = wordsOf(withoutInvisible(text));
    bool way = false;
    for (const Word &word : words) {
        if (word.kind == Kind::Transfer)
            way = true;
        else if (word.kind != Kind::Little && word.kind != Kind::Basis && !word.name)
            return false;
    }
    return way;
}
