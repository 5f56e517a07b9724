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
        kind(Kind::Denial, "^(?:нет|ни|пусто|отсутству\\p{L}*|без|ложь)$"),
        kind(Kind::Hedge,
             "^(?:возможно|вероятно|предположительно|якобы|видимо|по-видимому|наверное|кажется"
             "|уточн|провер|оспар|оспор|спорн|ошибк|ошибочн|будет|буд[уе]т|планир"
             "|предстоит|намечен|приостановл|отказан|частичн|восстанов|отмен|выяснен|процесс"
             "|обжал|сомнит|неизвестн|непонятн|ориентировочн|подан|подлеж|спор$|спор[аеуы]$|спором$"
             "|иск$|иск[аеу]$|иском$|говор|вроде$|слух|сообщ|может$|ожида|готов|стади[ия]$|заявк)"),
        kind(Kind::EndNoun,
             "^(?:прекращени|погашени|окончани|аннулировани|отчуждени|утрат[аыеу]$|утратой$"
             "|выбыти|исключени|сняти|закрыти|расторжени|отключени)"),
        kind(Kind::EndOfRight,
             "^(?:прекращ|прекрат|прекр$|погаш|аннулир|аннул$|утрач|утратил|отчужд|окончен|архив"
             "|неактуал|недейств|истек|ист[её]к|утратившее)"),
        kind(Kind::EndOfAnother,
             "^(?:снят|сня$|закрыт|исключ|расторг|выбы|выписан|отключ|отозва|списан|удал[её]н)"),
        kind(Kind::FormerOwner, "^(?:быв|экс-|прежн|предыдущ|(?:прода|подари)л[аи]?$|выбыл[аи]?$)"),
        kind(Kind::MayHaveEnded,
             "^(?:продан|продаж[аиуе]?$|продажей$|подарен|передан|обменян|переписа|отдал|умер|умерш"
             "|скончал"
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
             "|одаряем|приобретател|друг(?:ому|ое|ого|ой)$|ин(?:ому|ое|ого|ой)$|сын|доч"
             "|супруг|мат[еи]р|отц|отец|брат|сестр|внук|пай|пая$|паев|участи|долевого$"
             "|торг|реализац|взыскани|банкротств)"),
        kind(Kind::Basis,
             "^(?:суд|решени|определени|постановлени|заявлени|росреестр|регистратор|нотариус"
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

// A day the text names that has not come yet: an end to come. A month or a year alone comes
// with its last day ("01.2030", "2030").
bool namesADayToCome(const QString &text)
{
    static const QRegularExpression day(
        QStringLiteral("(?<![\\d.,/-])(?:(?:(\\d{1,2})\\s*[./]\\s*)?(\\d{1,2})\\s*[./]\\s*(\\d{4})"
                       "|(\\d{4})-(\\d{2})-(\\d{2})|(\\d{4}))(?![\\d/-]|[.,]\\d)"));
    const QDate today = QDate::currentDate();
    QRegularExpressionMatchIterator days = day.globalMatch(text);
    while (days.hasNext()) {
        const QRegularExpressionMatch found = days.next();
        QDate last;
        if (!found.captured(7).isEmpty())
            last = QDate(found.captured(7).toInt(), 12, 31);
        else if (!found.captured(4).isEmpty())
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
        // A name after "к" ("к Петрову") or after the owner ("Собственник (Иванов)").
        const bool afterTo = !words.isEmpty()
            && (words.last().said == QStringLiteral("к") || words.last().kind == Kind::OwnerWord);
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

// The text of a clause: the span of its words, with the words of other clauses inside it blanked
// out, so that only its own days and terms are read.
QString clauseText(const QString &text, const QVector<Word> &words, const QVector<bool> &own,
                   int from, int to)
{
    const int begin = words.at(from).start;
    QString kept = text.mid(begin, words.at(to - 1).end - begin);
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
void addClauses(const QString &text, QVector<Clause> *clauses)
{
    static const QRegularExpression closing(QStringLiteral("[)\\]}]"));
    static const QRegularExpression heading(QStringLiteral(
        "^(?:ипотек|аренд|арест|залог|обременени|запрещ|запрет|сервитут|ограничени)"));
    const QVector<Word> words = wordsOf(text);
    QVector<bool> main(words.size(), true);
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
        // Brackets right after another matter's name tell of it ("льгота (прекращена)").
        const bool ofMatter = at > 0 && !words.at(at - 1).bracketed
            && words.at(at - 1).kind == Kind::OtherMatter
            && text.mid(words.at(at - 1).end, words.at(at).start - words.at(at - 1).end)
                    .trimmed()
                    .size()
                == 1;
        // After an end, brackets that tell of another matter's own term or end are not what
        // ended ("прекращено 15.05.2021 (долг погашен)").
        const auto endWord = [](const Word &word) {
            return word.kind == Kind::EndOfRight || word.kind == Kind::EndOfAnother
                || word.kind == Kind::EndNoun;
        };
        const bool ownClause = !ofMatter
            && (words.at(at).afterEnd
                    ? std::any_of(words.cbegin() + at, words.cbegin() + to,
                                  [](const Word &word) { return word.kind == Kind::OtherMatter; })
                        && (namesATermIn(words, at, to)
                            || std::any_of(words.cbegin() + at, words.cbegin() + to, endWord))
                    : std::any_of(words.cbegin() + at, words.cbegin() + to, isEndOrMatter));
        if (ownClause) {
            QVector<Word> aside = words.mid(at, to - at);
            // Read apart, its words are no longer an aside.
            for (Word &word : aside) {
                word.bracketed = false;
                word.afterEnd = false;
            }
            std::fill(main.begin() + at, main.begin() + to, false);
            const int begin = words.at(at).start;
            *clauses << Clause { text.mid(begin, words.at(to - 1).end - begin), aside };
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
        if (!own.isEmpty())
            *clauses << Clause { clauseText(text, words, main, from, to), own };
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

// The clauses of a text: split at a semicolon, a comma, a line's end and a sentence's point,
// but not inside brackets, where words tell of the clause they stand in.
QVector<Clause> clausesOf(const QString &text)
{
    QVector<Clause> clauses;
    int depth = 0;
    int from = 0;
    int line = 0;
    const auto close = [&](int at) {
        const QString one = text.mid(from, at - from);
        from = at + 1;
        if (!one.trimmed().isEmpty())
            addClauses(one, &clauses);
    };
    for (int at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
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
            const QString lineSaid = text.mid(line, at - line).trimmed();
            line = at + 1;
            if (lineSaid.endsWith(QLatin1Char(':')) || cutShort.match(lineSaid).hasMatch())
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
    bool started = false; // the right's start is told: "собственник с 15.05.2021"
};

ClauseRead readClause(const Clause &clause, bool rightsOwn)
{
    ClauseRead read;
    const QVector<Word> &words = clause.words;
    bool denied = false;
    bool statusAsked = false;
    bool statusDenied = false;
    bool nounEnd = false;
    bool owner = false;
    bool byWhat = false;
    bool changed = false;
    bool passing = false;
    bool passedTo = false;
    bool endDenied = false;
    bool notSaid = false;
    bool titled = false; // a document's title is being read
    bool titleEnd = false; // the title names an end
    bool documentNamed = false;
    bool reasonGiven = false; // the words say why from here on
    bool reasonMatter = false;
    static const QRegularExpression reason(
        QStringLiteral("^(?:ввиду|связи|причине|вследствие|из-за|за|результате)$"));
    static const QRegularExpression instrumental(QStringLiteral("(?:ом|ем|ой|ей|ами|ями)$"));
    static const QRegularExpression agreesWithTheRight(QStringLiteral("^(?:снят|закрыт)[оа]$"));
    static const QRegularExpression residentsRegister(
        QStringLiteral("^(?:регистрационн|миграционн|рег$)"));
    static const QRegularExpression archiveNumber(QStringLiteral("^(?:номер|дел|шифр|n)"));
    static const QRegularExpression anotherOne(
        QStringLiteral("^(?:(?:друг|ин)(?:ой|ое|ого|ому|им)|теперь|ныне)$"));
    // Whether a person is named at or after each word.
    QVector<bool> namedFrom(words.size() + 1, false);
    for (int at = words.size() - 1; at >= 0; --at)
        namedFrom[at] = namedFrom.at(at + 1) || words.at(at).name;
    for (int at = 0; at < words.size(); ++at) {
        const Word &word = words.at(at);
        const bool notBefore = deniedAt(words, at)
            || ((word.kind == Kind::EndOfRight || word.kind == Kind::EndOfAnother)
                && deniedAfter(words, at));
        reasonGiven = reasonGiven || reason.match(word.said).hasMatch();
        // After a document and "о" its title runs: its words name no end of the right nor
        // another matter ("Решение суда от 01.02.2016 о прекращении права общей долевой
        // собственности", "по решению суда об обращении взыскания на предмет ипотеки").
        if (titled) {
            titleEnd = titleEnd || word.kind == Kind::EndNoun || word.kind == Kind::EndOfRight;
            continue;
        }
        documentNamed = documentNamed || word.kind == Kind::Basis;
        titled = documentNamed
            && (word.said == QStringLiteral("о") || word.said == QStringLiteral("об"));
        switch (word.kind) {
        case Kind::Not:
            notSaid = true;
            break;
        case Kind::Denial:
            denied = true;
            // "Актуальность: нет" denies the state asked; "нет данных" asks none, and an empty
            // value answers nothing ("Актуальность: пусто").
            statusDenied = statusDenied || (statusAsked && word.said != QStringLiteral("пусто"));
            break;
        case Kind::Hedge:
            // "не оспаривается" doubts nothing.
            if (!notBefore)
                read.hedged = true;
            break;
        case Kind::EndNoun:
            nounEnd = true;
            break;
        case Kind::EndOfRight:
            // "архивный номер 12"
            if (word.said.startsWith(QStringLiteral("архив")) && at + 1 < words.size()
                && archiveNumber.match(words.at(at + 1).said).hasMatch())
                break;
            if (!notBefore)
                read.endOfRight = true;
            endDenied = endDenied || notBefore;
            break;
        case Kind::EndOfAnother:
            // "снято", "снята" agree with the right or its record; "снят" with a person.
            if (!notBefore && agreesWithTheRight.match(word.said).hasMatch())
                read.endOfRight = true;
            else if (!notBefore)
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
            // "бывший собственник Петров П.П.": whom the right came from.
            if (!cameFrom && !notBefore && !ofAnother && !namedFrom.at(at))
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
            // "Новый собственник с 15.05.2021" beside the owner is he, one named another;
            // "право перешло к нему", "Дата регистрации перехода права", "передано в
            // собственность" say how the owner came by the right.
            if ((word.said.startsWith(QStringLiteral("нов")) && !namedFrom.at(0))
                || cameToTheOwner(words, at)
                || (at + 2 < words.size() && words.at(at + 1).said == QStringLiteral("в")
                    && words.at(at + 2).kind == Kind::Right))
                break;
            if (!notBefore)
                read.mayHaveEnded = true;
            passing = passing || word.said.startsWith(QStringLiteral("переш"))
                || word.said.startsWith(QStringLiteral("переход"));
            passedTo = passedTo
                || (passing && at + 1 < words.size()
                    && words.at(at + 1).said == QStringLiteral("к"));
            changed = changed || word.said.startsWith(QStringLiteral("смен"))
                || word.said.startsWith(QStringLiteral("поменял"));
            break;
        case Kind::Status:
            // "Состояние объекта", "Статус помещения": the state of the premises.
            if (at + 1 < words.size() && words.at(at + 1).kind == Kind::Premises)
                read.other = true;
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
            read.started = read.started
                || (at + 2 < words.size() && words.at(at + 1).said == QStringLiteral("с")
                    && words.at(at + 2).said.at(0).isDigit());
            // "другой собственник", "собственник иной", "теперь собственник": the owner may
            // have changed.
            if ((at > 0 && anotherOne.match(words.at(at - 1).said).hasMatch())
                || (at + 1 < words.size() && anotherOne.match(words.at(at + 1).said).hasMatch()))
                read.mayHaveEnded = true;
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
            // "пользования и распоряжения": the ownership itself.
            if (word.said.startsWith(QStringLiteral("пользовани")) && ofOwnership(words, at))
                break;
            // A matter named as the reason ("право прекращено ввиду ареста") is not what ended.
            if (reasonGiven)
                reasonMatter = true;
            else if (!word.bracketed || word.afterEnd)
                read.other = true;
            break;
        case Kind::Transfer:
            read.transfer = true;
            break;
        case Kind::Basis:
            // "снят с регистрации": a resident's registration.
            if (word.said.startsWith(QStringLiteral("регистрац")) && at > 1
                && words.at(at - 1).said == QStringLiteral("с")
                && words.at(at - 2).kind == Kind::EndOfAnother)
                read.other = true;
            // "переоформлено на нового собственника", "на другое лицо"; "переоформлено на
            // сына" names no owner, yet the right may have passed.
            changed = changed || word.said.startsWith(QStringLiteral("переоформ"));
            if (word.said.startsWith(QStringLiteral("переоформ")) && !notBefore
                && at + 1 < words.size() && words.at(at + 1).said == QStringLiteral("на"))
                read.mayHaveEnded = true;
            read.started
                = read.started || (!notBefore && word.said.startsWith(QStringLiteral("зарегистр")));
            // "не подтверждено", "не зарегистрировано" doubt the end.
            if (notBefore
                && (word.said.startsWith(QStringLiteral("подтвержд"))
                    || word.said.startsWith(QStringLiteral("зарегистр"))))
                read.hedged = true;
            // "договор с УК", "снят с регистрационного учёта"
            if ((word.said.startsWith(QStringLiteral("договор"))
                 && contractOfAnotherMatter(words, at))
                || (at > 0 && word.said.startsWith(QStringLiteral("уч"))
                    && residentsRegister.match(words.at(at - 1).said).hasMatch()))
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
    if (statusDenied && !read.endOfRight && !read.endOfAnother && !nounEnd)
        read.endOfRight = true, denied = false;
    // An end named as a noun is one only with the day, the document or the way it came
    // ("прекращение права 15.05.2020"); alone it is a label's ("Дата прекращения права: -").
    // "прекращение не зарегистрировано", "погашения не было": whatever day stands beside it.
    denied = denied || (nounEnd && notSaid && !read.endOfRight && !read.endOfAnother);
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (nounEnd && !denied && (digit.match(clause.text).hasMatch() || read.transfer))
        read.endOfRight = true;
    // An end named as a noun, or in a document's title, beside a hedge is one to come or
    // contested ("подлежит прекращению", "спор о прекращении").
    if ((nounEnd || titleEnd) && read.hedged && !denied)
        read.mayHaveEnded = true;
    // Nor is one named as a noun beside a word not known ("прекращение в работе").
    if (nounEnd && read.unknown && !denied && !read.endOfRight)
        read.mayHaveEnded = true;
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
    if (passing && read.right && (read.transfer || passedTo))
        read.endOfRight = true;
    // Without the right named, a matter given as the reason leaves whose end it is open: an
    // end that agrees with the right and names nothing else that ended may be the right's
    // ("прекращено за долги"), another end that matter's.
    if (reasonMatter && !read.right) {
        if (read.endOfRight && !read.other)
            read.hedged = true;
        else
            read.other = true;
    }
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
    // A label left with a dash for its value ("Прекращено: -") is empty: no end is said.
    static const QRegularExpression dashForValue(
        QStringLiteral(":[ \\t]*[-\\x{2013}\\x{2014}]+[ \\t]*(?=$|[\\n;,)\\]}])"));
    const QVector<Clause> clauses
        = clausesOf(withoutInvisible(text).replace(dashForValue, QStringLiteral(": пусто")));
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
            // Another matter's end, or a person's or a thing's, under it may not be the
            // right's ("л.с. закрыт 01.02.2020", "выписан 01.02.2020").
            // A start told under it ("собственник с 15.05.2021") gainsays the header.
            if (read.hedged || (read.unknown && read.end && !read.other)
                || (read.started && !read.end)
                || (read.end && !read.right
                    && (read.other || (read.endOfAnother && !read.endOfRight))))
                return Says::Unsettled;
            if (read.deniedEnd)
                said = Says::Denied;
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
                || word.kind == Kind::Right || word.kind == Kind::Little
                || remark.match(word.said).hasMatch());
    }
    return known ? Place::Remark : Place::UnknownHeader;
}

bool RightEndWords::namesWhoseEnd(const QString &header)
{
    // The words after the end say what ended: the right, its record, the premises or the
    // register's account of them, or nothing.
    const QVector<Word> words = wordsOf(withoutInvisible(header));
    const auto end = std::find_if(words.cbegin(), words.cend(), [](const Word &word) {
        return word.kind == Kind::EndOfRight || word.kind == Kind::EndOfAnother
            || word.kind == Kind::EndNoun || word.kind == Kind::FormerOwner
            || word.kind == Kind::MayHaveEnded;
    });
    const auto ended = std::find_if(end == words.cend() ? end : end + 1, words.cend(),
                                    [](const Word &word) { return word.kind != Kind::Little; });
    return ended == words.cend() || ended->kind == Kind::Right || ended->kind == Kind::OwnerWord
        || ended->kind == Kind::Premises
        || (ended->kind == Kind::Basis && ended->said.startsWith(QStringLiteral("уч")));
}
