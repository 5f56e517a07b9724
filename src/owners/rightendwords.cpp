#include "rightendwords.h"

#include "QGUIExtenderGui.h"

#include <QDate>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>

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
    MayHaveEnded, // a sale, a death, a passing: "продана", "умер", "перешло"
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
        kind(Kind::Denial, "^(?:нет|отсутству\\p{L}*|без|ложь)$"),
        kind(Kind::Hedge,
             "^(?:возможно|вероятно|предположительно|якобы|видимо|по-видимому|наверное|кажется"
             "|уточн|провер|оспар|оспор|спорн|ошибк|ошибочн|будет|буд[уе]т|планир"
             "|предстоит|намечен|приостановл|отказан|частичн|восстанов|отмен|выяснен|процесс"
             "|обжал|сомнит|неизвестн|непонятн|ориентировочн|подан)"),
        kind(Kind::EndNoun,
             "^(?:прекращени|погашени|окончани|аннулировани|отчуждени|утрат[аыеу]$|утратой$"
             "|выбыти|исключени|сняти|закрыти|расторжени|отключени)"),
        kind(Kind::EndOfRight,
             "^(?:прекращ|прекрат|прекр$|погаш|аннулир|утрач|утратил|отчужд|окончен|архив"
             "|неактуал|недейств|истек|ист[её]к|утратившее)"),
        kind(Kind::EndOfAnother,
             "^(?:снят|сня$|закрыт|исключ|расторг|выбы|отключ|отозва|списан|удал[её]н)"),
        kind(Kind::FormerOwner, "^(?:быв|прежн|предыдущ|(?:прода|подари)л[аи]?$|выбыл[аи]?$)"),
        kind(Kind::MayHaveEnded,
             "^(?:продан|продаж[аиуе]?$|продажей$|подарен|передан|обменян|умер|умерш|скончал"
             "|смерт|ликвидир|ликвидац|наследник|переш[её]?л|переход|смен[аыуеи]|сменил|поменял"
             "|новы[йм]$|нового$|новому$|новая$|новой$|нов$)"),
        kind(Kind::Status,
             "^(?:статус|состояни|актуал|действу|действи[ея]$|действител|текущ|отметк|признак"
             "|сведени|данны[ех]$)"),
        kind(Kind::Right, "^(?:прав[оауе]?$|правом$|собственност|запис|дол[яиюе]$|долей$|владени)"),
        kind(Kind::OwnerWord,
             "^(?:собственник|правообладател|владел|собств$|гражданин|гражданк|гр$|лиц[оауе]?$"
             "|лицом$|физ|юр)"),
        kind(Kind::OtherMatter,
             "^(?:льгот|субсиди|компенсац|пособи|выплат|пенси|долг|задолж|пен[ия]$|штраф"
             "|взнос|оплат|плат[её]ж|начислени|расч[её]т|член|тсж|тсн|жск|снт|гск|жку$"
             "|жкх$|кооператив|товариществ|совет|председател|лицев|л$|сч[её]т|абонент"
             "|подач|газ|вод|электр|тепл|энерг|снабжени|отоплени|канализац|обслуживани"
             "|услуг|вывоз|мусор|тко$|домофон|интернет|телефон|антенн|лифт|охран|уборк|поставк"
             "|ремонт|капремонт|ук$|ук[иу]$|управляющ|найм|наним|аренд|субаренд|ипотек|залог"
             "|обременени|ограничени|сервитут|запрет|запрещ|доверительн|жил(?:ец|ьц)"
             "|проживани|пребывани|прописк|рассылк|доверенност|показани|парковк|пропуск"
             "|прибор|месту$|жительств|хозяйственн|оперативн|хоз$|опер$|пользовани|арест)"),
        kind(Kind::Premises,
             "^(?:квартир|кв$|комнат|помещени|пом$|объект|жил|нежил|недвижим|имуществ|здани"
             "|сооружени|участ|земел|гараж|машино|кладов|общ|долев|совместн|единоличн"
             "|индивидуальн|частн|муниципальн|государственн|федеральн)"),
        kind(Kind::Transfer,
             "^(?:дар$|дарени|дарств|мен[аеуы]$|меной$|обмен|купл|дкп|дкпк|дду|наслед|завещ"
             "|приватиз|выкуп|изъят|конфиск|реквиз|уступк|цесси|рент|отказ|покупател"
             "|одаряем|одаряем|приобретател|друг(?:ому|ое|ого|ой)$|ин(?:ому|ое|ого)$|сын|доч"
             "|супруг|мат[еи]р|отц|отец|брат|сестр|внук|пай|пая$|паев|участи|долевого$)"),
        kind(Kind::Basis,
             "^(?:суд|решени|определени|постановлени|заявлени|росреестр|регистратор|нотариус"
             "|мфц|егрн|гос|договор|соглашени|акт$|свидетельств|приказ|распоряжени|документ"
             "|основани|согласно|соответстви|результат|торг|реализац|взыскани|обращени"
             "|банкротств|реорганиз|раздел|выдел|объединени|преобразовани|оформлен|переоформ"
             "|зарегистр|регистрац|учт[её]н|управлени|признан|миграционн|подтвержд|кадастр|орган|"
             "федеральн|служб|картограф"
             "|заочн|апелляц|кассац|мирово|районн|городск|областн|уч[её]т)"),
        kind(Kind::Little,
             "^(?:\\p{L}*\\d[\\p{L}\\d-]*|с|со|по|до|от|на|в|во|из|о|об|к|ко|и|а|за|у|при|г|гг|год|"
             "года|году|дата"
             "|даты|дате|датой|связи|связ|причине|из-за|ввиду|вследствие|после|ранее|уже|был"
             "|была|было|были|является|являлся|являлась|досрочно|полностью|окончательно|также"
             "|n|номер|номера|м|рег|срок|момент|примечани\\p{L}*|прим|комментари\\p{L}*"
             "|замечани\\p{L}*|пометк\\p{L}*|информаци\\p{L}*|числ\\p{L}*|да|истина|вид|тип|сил[уа]"
             "|затем"
             "|январ\\p{L}*|феврал\\p{L}*|март\\p{L}*|апрел\\p{L}*|ма[йяе]|июн\\p{L}*"
             "|июл\\p{L}*|август\\p{L}*|сентябр\\p{L}*|октябр\\p{L}*|ноябр\\p{L}*|декабр\\p{L}*)$"),
    };
    return kinds;
}

Kind kindOf(const QString &word)
{
    for (const KindWords &kind : kindWords()) {
        if (kind.words.match(word).hasMatch())
            return kind.kind;
    }
    return Kind::Unknown;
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
};

// A day the text names that has not come yet: an end to come.
bool namesADayToCome(const QString &text)
{
    static const QRegularExpression day(
        QStringLiteral("(?<!\\d)(?:(\\d{1,2})[./](\\d{1,2})[./](\\d{4})|(\\d{4})-(\\d{2})-(\\d{2}))"
                       "(?!\\d)"));
    QRegularExpressionMatchIterator days = day.globalMatch(text);
    while (days.hasNext()) {
        const QRegularExpressionMatch found = days.next();
        const QDate date = found.captured(1).isEmpty()
            ? QDate(found.captured(4).toInt(), found.captured(5).toInt(), found.captured(6).toInt())
            : QDate(found.captured(3).toInt(), found.captured(2).toInt(),
                    found.captured(1).toInt());
        if (date.isValid() && date > QDate::currentDate())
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

// A day a term runs to: "до 15.05.2021", "по 15.05.2021".
bool namesATerm(const QString &text)
{
    static const QRegularExpression term(
        QStringLiteral("(?<!\\p{L})(?:до|по)\\s*:?\\s*\\d{1,2}[./]\\d{1,2}[./]\\d{2,4}"),
        wordOptions);
    return term.match(text).hasMatch();
}

// What one clause says, its words read by kind.
struct Clause
{
    QString text;
    QVector<Word> words;
};

QVector<Word> wordsOf(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+(?:-[\\p{L}\\p{N}]+)*"),
                                         wordOptions);
    QVector<Word> words;
    int depth = 0;
    int counted = 0;
    bool afterEnd = false;
    QRegularExpressionMatchIterator found = word.globalMatch(text);
    while (found.hasNext()) {
        const QRegularExpressionMatch one = found.next();
        for (; counted < one.capturedStart(); ++counted) {
            const QChar at = text.at(counted);
            if (at == QLatin1Char('(') || at == QLatin1Char('[') || at == QLatin1Char('{')) {
                if (depth == 0) {
                    const Kind before = words.isEmpty() ? Kind::Unknown : words.last().kind;
                    afterEnd = before == Kind::EndOfRight || before == Kind::EndOfAnother
                        || before == Kind::EndNoun
                        || (before == Kind::Little && words.last().said.at(0).isDigit());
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
        const bool afterTo = !words.isEmpty() && words.last().said == QStringLiteral("к");
        words << Word { said,
                        kindOf(said),
                        depth > 0,
                        capital,
                        depth > 0 && afterEnd,
                        int(one.capturedStart()),
                        int(one.capturedEnd()),
                        initial || (capital && afterTo) };
        if (initial && words.size() > 1 && words.at(words.size() - 2).capital)
            words[words.size() - 2].name = true;
    }
    return words;
}

// The clauses of a text: split at a semicolon, a comma, a line's end and a sentence's point,
// but not inside brackets, where words tell of the clause they stand in.
QVector<Clause> clausesOf(const QString &text)
{
    QVector<Clause> clauses;
    int depth = 0;
    int from = 0;
    // Words in brackets that do not tell of an end before them are a clause of their own
    // ("Собственник (льгота прекращена 01.02.2020)", "бывший собственник (член ТСЖ по 2019)").
    const auto close = [&](int at) {
        QString one = text.mid(from, at - from);
        from = at + 1;
        if (one.trimmed().isEmpty())
            return;
        const QVector<Word> words = wordsOf(one);
        QVector<Word> main;
        QVector<Word> aside;
        const auto asideDone = [&] {
            if (aside.isEmpty())
                return;
            const bool ownClause = std::any_of(aside.cbegin(), aside.cend(), [](const Word &word) {
                return word.kind == Kind::OtherMatter || word.kind == Kind::EndOfRight
                    || word.kind == Kind::EndOfAnother || word.kind == Kind::EndNoun
                    || word.kind == Kind::MayHaveEnded || word.kind == Kind::FormerOwner;
            });
            if (!ownClause) {
                main << aside;
                aside.clear();
                return;
            }
            const int asideFrom = aside.first().start;
            const int asideTo = aside.last().end;
            // Read apart, its words are no longer an aside.
            for (Word &word : aside) {
                word.bracketed = false;
                word.afterEnd = false;
            }
            clauses << Clause { one.mid(asideFrom, asideTo - asideFrom), aside };
            aside.clear();
        };
        for (const Word &word : words) {
            if (word.bracketed && !word.afterEnd) {
                static const QRegularExpression closing(QStringLiteral("[)\\]}]"));
                if (!aside.isEmpty()
                    && one.mid(aside.last().end, word.start - aside.last().end).contains(closing))
                    asideDone();
                aside << word;
            } else {
                asideDone();
                main << word;
            }
        }
        asideDone();
        std::sort(main.begin(), main.end(),
                  [](const Word &one, const Word &other) { return one.start < other.start; });
        if (main.size() < words.size()) {
            // The main clause's text without the asides, for its days and terms.
            QString kept(one.size(), QLatin1Char(' '));
            for (const Word &word : qAsConst(main))
                kept.replace(word.start, word.end - word.start,
                             one.mid(word.start, word.end - word.start));
            for (int at = 0; at < one.size(); ++at) {
                if (!one.at(at).isLetterOrNumber() && kept.at(at) == QLatin1Char(' '))
                    kept[at] = one.at(at);
            }
            one = kept;
        }
        if (!main.isEmpty())
            clauses << Clause { one, main };
    };
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
                 && depth > 0)
            --depth;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // A label's value may stand on the line after it ("Льгота:\nпрекращена").
            if (text.midRef(from, at - from).trimmed().endsWith(QLatin1Char(':')))
                continue;
            depth = 0;
            close(at);
        } else if (depth == 0
                   && (c == QLatin1Char(';') || c == QLatin1Char(',')
                       || (c == QLatin1Char('.') && at + 2 < text.size()
                           && text.at(at + 1).isSpace() && text.at(at + 2).isUpper()
                           && at + 3 < text.size() && text.at(at + 3).isLower())))
            close(at);
    }
    close(text.size());
    return clauses;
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

// Whether "не" stands before the word, but for words that only say when or how it was ("не
// было прекращено", "не признана недействительной").
bool deniedAt(const QVector<Word> &words, int at)
{
    static const QRegularExpression between(
        QStringLiteral("^(?:был[аои]?|ещ[её]|признан\\p{L}*|является)$"), wordOptions);
    for (int before = at - 1; before >= 0; --before) {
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
};

ClauseRead readClause(const Clause &clause, bool rightsOwn)
{
    ClauseRead read;
    const QVector<Word> &words = clause.words;
    bool denied = false;
    bool statusAsked = false;
    bool nounEnd = false;
    bool owner = false;
    bool byWhat = false;
    bool changed = false;
    bool passing = false;
    bool endDenied = false;
    bool notSaid = false;
    bool titled = false; // a document's title is being read
    static const QRegularExpression instrumental(QStringLiteral("(?:ом|ем|ой|ей|ами|ями)$"));
    for (int at = 0; at < words.size(); ++at) {
        const Word &word = words.at(at);
        const bool notBefore = deniedAt(words, at);
        titled = titled
            || (at > 0 && words.at(at - 1).kind == Kind::Basis
                && (word.said == QStringLiteral("о") || word.said == QStringLiteral("об")));
        switch (word.kind) {
        case Kind::Not:
            notSaid = true;
            break;
        case Kind::Denial:
            denied = true;
            break;
        case Kind::Hedge:
            // "не оспаривается" doubts nothing.
            if (!notBefore)
                read.hedged = true;
            break;
        case Kind::EndNoun:
            // A document's title names an end ("Соглашение о прекращении права"), ending nothing.
            if (!titled)
                nounEnd = true;
            break;
        case Kind::EndOfRight:
            // "архивный номер 12"
            if (word.said.startsWith(QStringLiteral("архив")) && at + 1 < words.size()
                && QRegularExpression(QStringLiteral("^(?:номер|дел|шифр|n)"))
                       .match(words.at(at + 1).said)
                       .hasMatch())
                break;
            if (!notBefore)
                read.endOfRight = true;
            endDenied = endDenied || notBefore;
            break;
        case Kind::EndOfAnother:
            if (!notBefore)
                read.endOfAnother = true;
            endDenied = endDenied || notBefore;
            break;
        case Kind::FormerOwner: {
            // One the right came from: "приобретено у прежнего собственника".
            const bool cameFrom = at > 0
                && (words.at(at - 1).said == QStringLiteral("у")
                    || words.at(at - 1).said == QStringLiteral("от"));
            // "бывший член ТСЖ": a former member.
            static const QRegularExpression formerWord(QStringLiteral("^(?:быв|прежн|предыдущ)"));
            const bool ofAnother = formerWord.match(word.said).hasMatch() && at + 1 < words.size()
                && words.at(at + 1).kind != Kind::OwnerWord && words.at(at + 1).kind != Kind::Right
                && words.at(at + 1).kind != Kind::EndOfRight;
            if (!cameFrom && !notBefore && !ofAnother)
                read.former = true;
            break;
        }
        case Kind::MayHaveEnded:
            // "сменил фамилию" changes no owner.
            if ((word.said.startsWith(QStringLiteral("смен"))
                 || word.said.startsWith(QStringLiteral("поменял")))
                && !(at + 1 < words.size() && words.at(at + 1).kind == Kind::OwnerWord)
                && !(at > 0 && words.at(at - 1).kind == Kind::OwnerWord
                     && (word.said.endsWith(QStringLiteral("ся"))
                         || word.said.endsWith(QStringLiteral("сь")))))
                break;
            // "право перешло к нему", "Дата регистрации перехода права": how the owner came by
            // it.
            // "Новый собственник с 15.05.2021" beside the owner is he; one named is another.
            if ((word.said.startsWith(QStringLiteral("нов"))
                 && std::none_of(words.cbegin(), words.cend(),
                                 [](const Word &named) { return named.name; }))
                || cameToTheOwner(words, at)
                || (at + 2 < words.size() && words.at(at + 1).said == QStringLiteral("в")
                    && words.at(at + 2).kind == Kind::Right))
                break;
            if (!notBefore)
                read.mayHaveEnded = true;
            passing = passing || word.said.startsWith(QStringLiteral("переш"))
                || word.said.startsWith(QStringLiteral("переход"));
            changed = changed || word.said.startsWith(QStringLiteral("смен"))
                || word.said.startsWith(QStringLiteral("поменял"));
            break;
            break;
        case Kind::Status:
            if (notBefore)
                read.endOfRight = true;
            else
                statusAsked = true;
            break;
        case Kind::Right:
            if (ofAnotherMatter(words, at))
                read.other = true;
            else
                read.right = true;
            break;
        case Kind::OwnerWord:
            owner = true;
            // "не является собственником", "не собственник"
            if (notBefore
                || (at + 2 < words.size() && words.at(at + 1).kind == Kind::Not
                    && words.at(at + 2).said.startsWith(QStringLiteral("являе")))
                || (at > 1 && words.at(at - 1).said.startsWith(QStringLiteral("являе"))
                    && words.at(at - 2).kind == Kind::Not))
                read.former = true;
            break;
        case Kind::Premises:
            break;
        case Kind::OtherMatter:
            if (!word.bracketed || word.afterEnd)
                read.other = true;
            break;
        case Kind::Transfer:
            read.transfer = true;
            break;
        case Kind::Basis:
            // "снят с регистрации", "снята с учёта": a resident's registration.
            if ((word.said.startsWith(QStringLiteral("регистрац"))
                 || word.said.startsWith(QStringLiteral("уч")))
                && at > 1 && words.at(at - 1).said == QStringLiteral("с")
                && words.at(at - 2).kind == Kind::EndOfAnother)
                read.other = true;
            // "переоформлено на нового собственника", "на другое лицо"
            changed = changed || word.said.startsWith(QStringLiteral("переоформ"));
            // "не подтверждено" doubts the end.
            if (notBefore && word.said.startsWith(QStringLiteral("подтвержд")))
                read.hedged = true;
            // "договор с УК", "снят с регистрационного учёта"
            if ((word.said.startsWith(QStringLiteral("договор"))
                 && contractOfAnotherMatter(words, at))
                || (at > 0 && word.said.startsWith(QStringLiteral("уч"))
                    && (words.at(at - 1).said.startsWith(QStringLiteral("регистрационн"))
                        || words.at(at - 1).said == QStringLiteral("рег")
                        || words.at(at - 1).kind == Kind::Basis)))
                read.other = true;
            break;
        case Kind::Little:
            break;
        case Kind::Unknown:
            // After an end of the right, a word in the instrumental and those after it say by
            // what or whom it ended ("прекращено решением суда", "погашено Управлением …").
            if (byWhat || (read.endOfRight && instrumental.match(word.said).hasMatch())) {
                byWhat = true;
                break;
            }
            if (word.name)
                read.transfer = read.transfer || word.bracketed
                    || (at > 0 && words.at(at - 1).said == QStringLiteral("к"));
            else
                read.unknown = true;
            break;
        }
    }
    // "Актуальность: нет", "Действует: нет": the record is not in force.
    if (statusAsked && denied && !read.endOfRight && !read.endOfAnother && !nounEnd)
        read.endOfRight = true, denied = false;
    // An end named as a noun is one only with the day, the document or the way it came
    // ("прекращение права 15.05.2020"); alone it is a label's ("Дата прекращения права: -").
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (nounEnd && (digit.match(clause.text).hasMatch() || read.transfer))
        read.endOfRight = true;
    // "прекращение не зарегистрировано"
    denied = denied || (nounEnd && notSaid && !read.endOfRight && !read.endOfAnother);
    read.deniedEnd = (denied && (read.endOfRight || read.endOfAnother || nounEnd))
        || (!read.endOfRight && !read.endOfAnother && endDenied);
    if (denied) {
        read.endOfRight = false;
        read.endOfAnother = false;
    }
    // A term run out: "Собственность до 15.05.2021", "Собственник до: 15.05.2021".
    if (namesATerm(clause.text) && (read.right || owner || rightsOwn))
        read.endOfRight = true;
    // "Право перешло к Петрову П.П.": the right passed to another.
    if (passing && read.right && read.transfer)
        read.endOfRight = true;
    // "Собственник сменился", "смена собственника": the owner's holding ended.
    read.changedOwner = changed && owner;
    read.right = read.right || read.former;
    read.end = read.endOfRight || read.endOfAnother || read.former || read.mayHaveEnded
        || read.changedOwner;
    if (read.end
        && (namesADayToCome(clause.text) || namesAPart(clause.text)
            || clause.text.contains(QLatin1Char('?'))))
        read.hedged = true;
    return read;
}

} // namespace

RightEndWords::Says RightEndWords::read(const QString &text, Place place)
{
    const QVector<Clause> clauses = clausesOf(withoutInvisible(text));
    QVector<ClauseRead> reads;
    bool anyEnd = false;
    bool hedged = false;
    bool passed = false;
    for (const Clause &clause : clauses) {
        reads << readClause(clause, place == Place::RightsCell);
        anyEnd = anyEnd || reads.last().end;
        hedged = hedged || reads.last().hedged;
        passed = passed || reads.last().transfer || reads.last().mayHaveEnded;
    }
    // The header says whose end it is: only a hedge, a word not known or a denial in the value
    // keep it from saying so.
    if (place == Place::EndColumn) {
        Says said = Says::Nothing;
        for (const ClauseRead &read : qAsConst(reads)) {
            if (read.hedged || (read.unknown && read.end))
                return Says::Unsettled;
            if (read.deniedEnd)
                said = Says::Denied;
            if (read.mayHaveEnded && !read.endOfRight && !read.former && !read.changedOwner)
                return Says::Unsettled;
        }
        return said;
    }
    if (!anyEnd) {
        const bool denied = std::any_of(reads.cbegin(), reads.cend(),
                                        [](const ClauseRead &read) { return read.deniedEnd; });
        return denied ? Says::Denied : Says::Nothing;
    }
    // A hedge anywhere in the cell hedges its end ("возможно, прекращено").
    if (hedged)
        return Says::Unsettled;
    const bool matterHeaded = place == Place::OtherMatter || place == Place::UnknownHeader;
    Says said = Says::Nothing;
    for (const ClauseRead &read : qAsConst(reads)) {
        if (!read.end)
            continue;
        Says one;
        if (read.other || (matterHeaded && !read.right)) {
            // Another matter's end told beside a sale, a death, a passing or the right itself
            // may be the right's as well.
            if (read.right || read.mayHaveEnded || (matterHeaded && passed)
                || (read.transfer && !matterHeaded))
                one = Says::Unsettled;
            else
                one = place == Place::UnknownHeader && !read.other ? Says::Unsettled
                                                                   : Says::OtherMatter;
        } else if (read.unknown
                   || (!read.endOfRight && !read.former && !read.right && !read.changedOwner)
                   || (read.mayHaveEnded && !read.endOfRight && !read.former && !read.changedOwner))
            one = Says::Unsettled;
        else
            one = Says::Ended;
        said = qMax(said, one);
    }
    return said;
}

RightEndWords::Place RightEndWords::placeOfColumn(const QString &header)
{
    static const QRegularExpression remark(
        QStringLiteral("^(?:примечани|прим$|комментари|замечани|пометк|дополнительн|информаци"
                       "|инф$|особ|прочее|иное)"),
        wordOptions);
    const QVector<Word> words = wordsOf(withoutInvisible(header));
    bool known = true;
    for (int at = 0; at < words.size(); ++at) {
        const Word &word = words.at(at);
        if (word.kind == Kind::OtherMatter
            || (word.kind == Kind::Right && ofAnotherMatter(words, at))
            || (word.said.startsWith(QStringLiteral("договор"))
                && contractOfAnotherMatter(words, at)))
            return Place::OtherMatter;
        known = known
            && (word.kind == Kind::Status || word.kind == Kind::OwnerWord
                || word.kind == Kind::Little || remark.match(word.said).hasMatch());
    }
    return known ? Place::Remark : Place::UnknownHeader;
}
