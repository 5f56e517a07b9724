/*
 * Splits, shortens, greets with and declines Russian person names. declineFullName splits a text
 * into surname, name and patronymic, cleans each and passes them to declineNameParts, which
 * settles the sex, picks the rule tables and has declineWord replace each ending. The tables are
 * shared maps that initDeclensionRules must fill first; while they are empty, words only get a
 * capital letter. Patterns are written in lower case, so words are lowered before matching and
 * capitalised afterwards.
 */
#include "commonSupport.h"

#include <QHash>
#include <QRegularExpression>

namespace spaceCommonSupport {

DeclensionRules maleSurnameRules;
DeclensionRules maleNameRules;
DeclensionRules malePatronymicRules;
DeclensionRules femaleSurnameRules;
DeclensionRules femaleNameRules;
DeclensionRules femalePatronymicRules;

namespace {

// A rule holds five endings at indexes 0 to 4, for cases 2 to 6, and after them these two lengths,
// stored as text.
const int testedLengthIndex = 5;
const int cutLengthIndex = 6;

// The rules' patterns, each compiled once for the life of the program.
const QRegularExpression &compiledPattern(const QString &pattern)
{
    // Shared by all calls without a lock, so declining belongs in one thread. The returned
    // reference points into the hash and should be used at once, as a later insertion may move the
    // entry.
    static QHash<QString, QRegularExpression> compiled;
    auto found = compiled.find(pattern);
    if (found == compiled.end()) {
        found = compiled.insert(pattern, QRegularExpression(pattern));
        found->optimize();
    }
    return *found;
}

QString capitalised(const QString &word)
{
    // The empty check is needed because at(0) requires at least one character.
    return word.isEmpty() ? word : word.at(0).toUpper() + word.mid(1);
}

// Every "." and "," taken out of a simplified part of a name.
QString cleanedPart(const QString &part)
{
    static const QRegularExpression punctuation(QStringLiteral("[.,]"));
    return part.simplified().remove(punctuation);
}

bool isTurkicPatronymic(const QString &patronymic)
{
    return patronymic.endsWith(QStringLiteral("оглы"));
}

void insertRule(DeclensionRules &rules, const QString &pattern, const QStringList &endings,
                int tested, int cut)
{
    // The pattern is the map key: inserting the same pattern again into one table replaces the
    // earlier rule.
    rules.insert(pattern, endings + QStringList { QString::number(tested), QString::number(cut) });
}

} // namespace

QString shortNameInitialsFirst(const QString &surname, const QString &name,
                               const QString &patronymic)
{
    QString result;
    if (!name.isEmpty())
        result += QStringLiteral("%1. ").arg(name.at(0));
    if (!patronymic.isEmpty())
        result += QStringLiteral("%1. ").arg(patronymic.at(0));
    return result + surname;
}

QString shortNameSurnameFirst(const QString &surname, const QString &name,
                              const QString &patronymic)
{
    // Each initial brings its own leading blank, so a missing name or patronymic leaves no blank
    // at the end.
    QString result = surname;
    if (!name.isEmpty())
        result += QStringLiteral(" %1.").arg(name.at(0));
    if (!patronymic.isEmpty())
        result += QStringLiteral(" %1.").arg(patronymic.at(0));
    return result;
}

int resolveSex(const QString &patronymic, const QString &surname, int sex)
{
    if (sex == 1 || sex == 2)
        return sex;
    // An initial tells nothing; the surname's ending does.
    const QString &decisive = patronymic.size() == 1 ? surname : patronymic;
    // The test expects a lower-case ending: "Петровна" gives 2, and the initial "П" with the
    // surname "Волкова" gives 2 as well. An empty patronymic is not an initial, so it decides for
    // 1.
    return decisive.endsWith(QStringLiteral("а")) ? 2 : 1;
}

void splitPersonName(const QString &fullName, QString &surname, QString &name, QString &patronymic)
{
    surname.clear();
    name.clear();
    patronymic.clear();
    if (fullName.isEmpty())
        return;

    static const QRegularExpression separators(QStringLiteral("[\\s.,]"));
    // Each separator splits by itself and empty parts are kept, so parts should stand one
    // separator apart: "Волков А.Б." gives "Волков", "А", "Б". A leading blank gives an empty
    // surname, a case letterGreeting handles.
    const QStringList parts = fullName.split(separators);
    surname = parts.value(0);
    name = parts.value(1);
    patronymic = parts.value(2);
    // A fourth part is kept only when it is the particle "оглы", which belongs to the patronymic;
    // other text there is dropped.
    if (parts.size() > 3) {
        const QString particle = cleanedPart(parts.at(3));
        if (particle.toLower() == QStringLiteral("оглы"))
            patronymic += QStringLiteral(" %1").arg(particle);
    }
}

QString letterGreeting(const QString &fullName, int kind, int sex)
{
    if (fullName.isEmpty())
        return QString();
    QString surname;
    QString name;
    QString patronymic;
    splitPersonName(fullName, surname, name, patronymic);
    const bool female = resolveSex(patronymic, surname, sex) == 2;

    // Reached with a text such as "." that has separators but no name: a letter then addresses the
    // company as a whole.
    if (surname.isEmpty() && name.isEmpty())
        return kind == 2 ? QStringLiteral("Уважаемые Господа!") : QString();
    if (kind == 1)
        return female ? QStringLiteral("г-же") : QStringLiteral("г-ну");
    if (kind != 2)
        return QString();

    QString result = female ? QStringLiteral("Уважаемая ") : QStringLiteral("Уважаемый ");
    // Name and patronymic are used when the name is written out, or when there is no surname to
    // fall back on. With "Волкова", "А", "П" the name is an initial, so the result is "Уважаемая
    // госпожа Волкова!".
    if (surname.isEmpty() || (name.size() != 1 && !patronymic.isEmpty()))
        result += QStringLiteral("%1 %2").arg(name, patronymic);
    else
        result += QStringLiteral("%1 %2").arg(
            female ? QStringLiteral("госпожа") : QStringLiteral("господин"), surname);
    // simplified() removes the blank that an empty patronymic leaves before the exclamation mark.
    return result.simplified() + QLatin1Char('!');
}

QString declineWord(const QString &word, const DeclensionRules &rules, int nameCase)
{
    if (word.isEmpty() || nameCase < 2 || nameCase > 6)
        return word;
    // A single letter is an initial and takes no ending.
    if (word.size() == 1)
        return word.toUpper();

    // The first match wins, and QMap runs in the order of its keys, not of insertion. Patterns
    // starting with "[" sort before those starting with a Cyrillic letter, so a literal ending
    // such as "ок" is reached only if no bracketed pattern matches it too.
    for (auto rule = rules.cbegin(); rule != rules.cend(); ++rule) {
        const QStringList &texts = rule.value();
        // Entries too short to hold both lengths are passed over, which keeps the at() calls below
        // within the list.
        if (texts.size() <= cutLengthIndex)
            continue;
        // The patterns have no end anchor; cutting the word to the tested length is what ties them
        // to its ending.
        const QString tail = word.right(texts.at(testedLengthIndex).toInt());
        if (!compiledPattern(rule.key()).match(tail).hasMatch())
            continue;
        // For "волков" in case 5 the tail "ов" matches, 0 letters are cut and ending 5 - 2 = 3 is
        // "ым", giving "Волковым".
        const int cut = texts.at(cutLengthIndex).toInt();
        return capitalised(word.left(word.size() - cut) + texts.at(nameCase - 2));
    }
    return capitalised(word);
}

QString declineNameParts(const QString &surname, const QString &name, const QString &patronymic,
                         int nameCase, int sex, int format)
{
    const QString asPassed = QStringLiteral("%1 %2 %3").arg(surname, name, patronymic);
    // The nominative and unknown cases return here, before the format is looked at, so they come
    // back in full and unshortened.
    if (nameCase < 2 || nameCase > 6)
        return asPassed;

    QString lowerSurname = surname.toLower();
    QString lowerName = name.toLower();
    QString lowerPatronymic = patronymic.toLower();
    // Settled once for all three parts, so that surname, name and patronymic are declined by
    // tables of the same sex.
    const bool female = resolveSex(lowerPatronymic, lowerSurname, sex) == 2;

    QString declinedSurname;
    QString declinedName;
    if (female) {
        declinedSurname = declineWord(lowerSurname, femaleSurnameRules, nameCase);
        declinedName = declineWord(lowerName, femaleNameRules, nameCase);
    } else {
        // Names whose vowel drops out when declined.
        if (lowerName == QStringLiteral("лев"))
            lowerName = QStringLiteral("льв");
        else if (lowerName == QStringLiteral("павел"))
            lowerName = QStringLiteral("павл");
        // The shortened stems take ordinary endings: "льв" becomes "Льва" and "павл" becomes
        // "Павла".
        declinedSurname = declineWord(lowerSurname, maleSurnameRules, nameCase);
        declinedName = declineWord(lowerName, maleNameRules, nameCase);
    }

    QString declinedPatronymic;
    if (isTurkicPatronymic(lowerPatronymic)) {
        // Such a patronymic keeps its form in every case; only its two words get capitals. The
        // particle has four letters, so in "ахмед оглы", 10 characters long, it starts at 10 - 4 =
        // 6.
        declinedPatronymic = lowerPatronymic;
        declinedPatronymic[0] = declinedPatronymic.at(0).toUpper();
        const int particle = declinedPatronymic.size() - 4;
        declinedPatronymic[particle] = declinedPatronymic.at(particle).toUpper();
    } else {
        declinedPatronymic = declineWord(
            lowerPatronymic, female ? femalePatronymicRules : malePatronymicRules, nameCase);
    }

    switch (format) {
    case 1:
        return QStringLiteral("%1 %2 %3").arg(declinedSurname, declinedName, declinedPatronymic);
    case 2:
        return shortNameSurnameFirst(declinedSurname, declinedName, declinedPatronymic);
    case 3:
        return shortNameInitialsFirst(declinedSurname, declinedName, declinedPatronymic);
    default:
        return asPassed;
    }
}

QString declineFullName(const QString &fullName, int nameCase, int sex, int format)
{
    if (fullName.isEmpty())
        return fullName;
    QString surname;
    QString name;
    QString patronymic;
    splitPersonName(fullName, surname, name, patronymic);
    // Cleaning keeps the single blank inside a patronymic with "оглы", which declineNameParts
    // recognises by its ending.
    return declineNameParts(cleanedPart(surname), cleanedPart(name), cleanedPart(patronymic),
                            nameCase, sex, format);
}

// Fills the six tables anew, so it may be called again. Before changing a pattern, check which
// others match the same ending: the sorted order of the patterns decides between them, not their
// order here.
void initDeclensionRules()
{
    maleSurnameRules.clear();
    insertRule(maleSurnameRules, QStringLiteral("[ая]н"), { "а", "у", "а", "ом", "е" }, 2, 0);
    insertRule(maleSurnameRules, QStringLiteral("[аяеэоёуюи]й"),
               { "ого", "ому", "ого", "им", "ом" }, 2, 2);
    // Surnames such as "Седых" do not change. The general consonant rule below also matches "ых",
    // but this pattern sorts first because "а" comes before "е"; without it the word would get an
    // ending.
    insertRule(maleSurnameRules, QStringLiteral("[аяеэоёуюиы]х"), { "", "", "", "", "" }, 2, 0);
    insertRule(maleSurnameRules, QStringLiteral("[аяеэоёуюиы]ч"), { "а", "у", "а", "ем", "е" }, 2,
               0);
    // "о" and "ё" are left out of the vowels so that "ок" and "ёк" reach their own rules, which
    // drop the vowel: "Поплавок" gives "Поплавка", "Конёк" gives "Конька".
    insertRule(maleSurnameRules, QStringLiteral("[аяеэуюиы]к"), { "а", "у", "а", "ом", "е" }, 2, 0);
    insertRule(maleSurnameRules, QStringLiteral("[бвгджзклмнпрстфхцчшщ]ь"),
               { "я", "ю", "я", "ем", "е" }, 2, 1);
    // "ч" is left out because "ча" has its own rule with other endings, "и" instead of "ы" and
    // "ей" instead of "ой".
    insertRule(maleSurnameRules, QStringLiteral("[бвгджзлмнпрстфхцшщ]а"),
               { "ы", "е", "у", "ой", "е" }, 2, 1);
    insertRule(maleSurnameRules, QStringLiteral("[еэоёуюиы][бвгджзлмнпрстфхцшщ]"),
               { "а", "у", "а", "ым", "е" }, 2, 0);
    insertRule(maleSurnameRules, QStringLiteral("ок"), { "ка", "ку", "ка", "ком", "ке" }, 2, 2);
    insertRule(maleSurnameRules, QStringLiteral("ча"), { "и", "е", "у", "ей", "е" }, 2, 1);
    // Apart from the rule for the other vowels before "й" because of the instrumental: "Белый"
    // gives "Белым", "Горский" gives "Горским".
    insertRule(maleSurnameRules, QStringLiteral("ый"), { "ого", "ому", "ого", "ым", "ом" }, 2, 2);
    insertRule(maleSurnameRules, QStringLiteral("ёк"), { "ька", "ьку", "ька", "ьком", "ьке" }, 2,
               2);

    maleNameRules.clear();
    insertRule(maleNameRules, QStringLiteral("[аяеэоёуюиы][бвгджзклмнпрстфхчцшщ]"),
               { "а", "у", "а", "ом", "е" }, 2, 0);
    insertRule(maleNameRules, QStringLiteral("[аяеэоёуюиы]й"), { "я", "ю", "я", "ем", "е" }, 2, 1);
    insertRule(maleNameRules, QStringLiteral("[бвгджзклмнпрстфхчцшщ]ь"),
               { "я", "ю", "я", "ем", "е" }, 2, 1);
    insertRule(maleNameRules, QStringLiteral("[бвгджзклмнпрстфхчцшщ]я"),
               { "и", "е", "ю", "ей", "е" }, 2, 1);
    // "ь" in the first class is there for the stem "льв", whose last two letters are "ьв".
    insertRule(maleNameRules, QStringLiteral("[бвгджзклмнпрстфхчцшщь][бвгджзклмнпрстфхчцшщ]"),
               { "а", "у", "а", "ом", "е" }, 2, 0);
    // "к" is left out so that "ка" gets its own rule below: "Лука" gives "Луки", with "и" and not
    // "ы".
    insertRule(maleNameRules, QStringLiteral("[бвгджзлмнпрстфхчцшщ]а"),
               { "ы", "е", "у", "ой", "е" }, 2, 1);
    insertRule(maleNameRules, QStringLiteral("ия"), { "и", "и", "ю", "ей", "и" }, 2, 1);
    insertRule(maleNameRules, QStringLiteral("ка"), { "и", "е", "у", "ой", "е" }, 2, 1);

    malePatronymicRules.clear();
    // One letter is tested and none cut, so the ending is simply added: "Петрович" gives
    // "Петровича".
    insertRule(malePatronymicRules, QStringLiteral("[а-я]"), { "а", "у", "а", "ем", "е" }, 1, 0);

    femaleSurnameRules.clear();
    // Only surnames in "а" after these consonants or in "ая" are declined: "Волкова" gives
    // "Волковой", while a surname ending in a consonant finds no rule and stays as it is.
    insertRule(femaleSurnameRules, QStringLiteral("[бвгджзлмнпрстфхцшщ]а"),
               { "ой", "ой", "у", "ой", "ой" }, 2, 1);
    insertRule(femaleSurnameRules, QStringLiteral("ая"), { "ой", "ой", "ую", "ой", "ой" }, 2, 2);

    femaleNameRules.clear();
    insertRule(femaleNameRules, QStringLiteral("[бвгджзклмнпрстфхчцшщ]а"),
               { "ы", "е", "у", "ой", "е" }, 2, 1);
    // The cut takes the "ь" off, so the accusative has to put it back: "Любовь" stays "Любовь"
    // there and becomes "Любови" in the genitive.
    insertRule(femaleNameRules, QStringLiteral("[бвгджзклмнпрстфхчцшщ]ь"),
               { "и", "и", "ь", "ью", "и" }, 2, 1);
    insertRule(femaleNameRules, QStringLiteral("[бвгджзклмнпрстфхчцшщь]я"),
               { "и", "е", "ю", "ей", "е" }, 2, 1);
    // Kept apart from the other names in "я" because the dative and prepositional end in "и":
    // "Мария" gives "Марии", but "Наталья" gives "Наталье".
    insertRule(femaleNameRules, QStringLiteral("ия"), { "и", "и", "ю", "ей", "и" }, 2, 1);

    femalePatronymicRules.clear();
    // The last letter is replaced, not extended as in the male table: "Петровна" gives "Петровны".
    insertRule(femalePatronymicRules, QStringLiteral("[а-я]"), { "ы", "е", "у", "ой", "е" }, 1, 1);
}

} // namespace spaceCommonSupport
