/*
 * Checks how Russian personal names are declined, split, shortened and used in a letter's
 * greeting, and how the sex is worked out from them. Declension looks up a word's ending in shared
 * rule maps, which initDeclensionRules() fills once before the tests. Input that cannot be
 * handled, such as an unknown case, is expected to come back as a defined text and not as an
 * error, and many rows fix just these edges.
 */
#include "commonSupport.h"

#include <QtTest>

using namespace spaceCommonSupport;

class TestCommonSupportNames : public QObject
{
    Q_OBJECT

private slots:
    // The rule maps are shared and start empty; without this fill words would only get a capital
    // letter.
    void initTestCase() { initDeclensionRules(); }

    void declineFullName_data()
    {
        QTest::addColumn<QString>("fullName");
        // Cases run from 1, nominative, to 6, prepositional. Format 1 is the full name, 2 the
        // surname with initials, 3 the initials with the surname.
        QTest::addColumn<int>("nameCase");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        const QString ivanov = QStringLiteral("Иванов Иван Иванович");
        QTest::newRow("genitive") << ivanov << 2 << 1 << "Иванова Ивана Ивановича";
        QTest::newRow("dative") << ivanov << 3 << 1 << "Иванову Ивану Ивановичу";
        QTest::newRow("accusative") << ivanov << 4 << 1 << "Иванова Ивана Ивановича";
        QTest::newRow("instrumental") << ivanov << 5 << 1 << "Ивановым Иваном Ивановичем";
        QTest::newRow("prepositional") << ivanov << 6 << 1 << "Иванове Иване Ивановиче";
        QTest::newRow("surname and initials") << ivanov << 2 << 2 << "Иванова И. И.";
        QTest::newRow("initials and surname") << ivanov << 2 << 3 << "И. И. Иванова";
        // An unknown format gives the name back undeclined, although the case is valid.
        QTest::newRow("unknown format") << ivanov << 2 << 4 << ivanov;
        // The nominative returns the input before the format is looked at, so format 2 makes no
        // initials here.
        QTest::newRow("nominative") << ivanov << 1 << 2 << ivanov;
        QTest::newRow("case 7") << ivanov << 7 << 1 << ivanov;
        // Double spaces and small letters survive, because nothing is split or rebuilt in the
        // nominative.
        QTest::newRow("nominative keeps the parts") << "иванов  иван" << 1 << 1 << "иванов  иван";
        QTest::newRow("female dative")
            << "Петрова Анна Сергеевна" << 3 << 1 << "Петровой Анне Сергеевне";
        QTest::newRow("female accusative")
            << "Петрова Анна Сергеевна" << 4 << 1 << "Петрову Анну Сергеевну";
        // A surname formed like an adjective takes other endings than "Петрова": "Толстая" becomes
        // "Толстой".
        QTest::newRow("female adjective")
            << "Толстая Мария Ильинична" << 5 << 1 << "Толстой Марией Ильиничной";
        QTest::newRow("lev") << "Толстой Лев Николаевич" << 2 << 1 << "Толстого Льва Николаевича";
        QTest::newRow("pavel") << "Морозов Павел Трофимович" << 2 << 1
                               << "Морозова Павла Трофимовича";
        QTest::newRow("undeclined surname gen")
            << "Черных Олег Петрович" << 2 << 1 << "Черных Олега Петровича";
        QTest::newRow("undeclined surname ins")
            << "Черных Олег Петрович" << 5 << 1 << "Черных Олегом Петровичем";
        QTest::newRow("vorobey quirk")
            << "Воробей Иван Иванович" << 2 << 1 << "Воробого Ивана Ивановича";
        // Four words are allowed when the last is "оглы": it belongs to the patronymic, which is
        // only capitalised and not declined.
        QTest::newRow("turkic patronymic")
            << "Алиев Гасан Мамед оглы" << 3 << 1 << "Алиеву Гасану Мамед Оглы";
        // Each word is rebuilt with one capital and small letters after it, whatever its case was.
        QTest::newRow("capitals") << "ИВАНОВ ИВАН ИВАНОВИЧ" << 2 << 1 << "Иванова Ивана Ивановича";
        QTest::newRow("points and commas")
            << "Иванов,Иван,Иванович" << 2 << 1 << "Иванова Ивана Ивановича";
        QTest::newRow("empty") << "" << 2 << 1 << "";
    }

    void declineFullName()
    {
        QFETCH(QString, fullName);
        QFETCH(int, nameCase);
        QFETCH(int, format);
        QFETCH(QString, expected);
        // The third argument is 0 in every row, so the female forms have to be recognised from the
        // name itself.
        QCOMPARE(spaceCommonSupport::declineFullName(fullName, nameCase, 0, format), expected);
    }

    void declineWordEdges()
    {
        QCOMPARE(declineWord(QString(), maleSurnameRules, 2), QString());
        // One letter matches no ending and only becomes a capital.
        QCOMPARE(declineWord(QStringLiteral("и"), maleSurnameRules, 2), QStringLiteral("И"));
        // Case numbers outside the known range, here 0 and 9, return the word untouched, without
        // even the capital letter that a valid case with no matching rule gives.
        QCOMPARE(declineWord(QStringLiteral("иванов"), maleSurnameRules, 0),
                 QStringLiteral("иванов"));
        QCOMPARE(declineWord(QStringLiteral("иванов"), maleSurnameRules, 9),
                 QStringLiteral("иванов"));
        QCOMPARE(declineWord(QStringLiteral("иванов"), DeclensionRules(), 2),
                 QStringLiteral("Иванов"));
    }

    void rulesAreSearchedInPatternOrder()
    {
        QCOMPARE(maleSurnameRules.size(), 12);
        QCOMPARE(maleNameRules.size(), 8);
        QCOMPARE(femaleNameRules.size(), 4);
        // The map sorts its keys by character code, and that is the order of the search. The
        // bracket comes before all Cyrillic letters, and "ё" has a code after "я", so these two
        // patterns are first and last.
        QCOMPARE(maleSurnameRules.firstKey(), QStringLiteral("[ая]н"));
        QCOMPARE(maleSurnameRules.lastKey(), QStringLiteral("ёк"));
        // The first five entries are the endings for cases 2 to 6, in that order.
        QCOMPARE(maleSurnameRules.value(QStringLiteral("ок")),
                 QStringList({ "ка", "ку", "ка", "ком", "ке", "2", "2" }));
        // A second fill must replace the rules and not add to them.
        initDeclensionRules();
        QCOMPARE(maleSurnameRules.size(), 12);
    }

    void letterGreeting_data()
    {
        QTest::addColumn<QString>("fullName");
        // Kind 1 asks for the short title, kind 2 for the whole greeting. Sex 0 means it is worked
        // out from the name.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sex");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full name")
            << "Иванов Иван Иванович" << 2 << 0 << "Уважаемый Иван Иванович!";
        // A greeting by name and patronymic needs both in full; with initials it falls back to the
        // title and the surname.
        QTest::newRow("initials") << "Иванов И. И." << 2 << 0 << "Уважаемый господин Иванов!";
        // A surname ending in "а" is not proof enough on its own, so male is assumed until the
        // caller gives sex 2, as in the next row.
        QTest::newRow("surname alone is male")
            << "Петрова" << 2 << 0 << "Уважаемый господин Петрова!";
        QTest::newRow("sex given") << "Петрова" << 2 << 2 << "Уважаемая госпожа Петрова!";
        QTest::newRow("female") << "Петрова Анна Сергеевна" << 2 << 0
                                << "Уважаемая Анна Сергеевна!";
        QTest::newRow("title male") << "Иванов Иван Иванович" << 1 << 0 << "г-ну";
        QTest::newRow("title female") << "Петрова Анна Сергеевна" << 1 << 0 << "г-же";
        // Text without any name in it gets the general greeting, but no title, while a really
        // empty text gives nothing at all.
        QTest::newRow("no names") << " ." << 2 << 0 << "Уважаемые Господа!";
        QTest::newRow("no names, title") << " ." << 1 << 0 << "";
        QTest::newRow("empty") << "" << 2 << 0 << "";
        QTest::newRow("unknown kind") << "Иванов Иван Иванович" << 3 << 0 << "";
    }

    void letterGreeting()
    {
        QFETCH(QString, fullName);
        QFETCH(int, kind);
        QFETCH(int, sex);
        QFETCH(QString, expected);
        QCOMPARE(spaceCommonSupport::letterGreeting(fullName, kind, sex), expected);
    }

    void splitPersonName_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("full") << "Иванов Иван Иванович"
                              << QStringList { "Иванов", "Иван", "Иванович" };
        QTest::newRow("initials") << "Иванов И.И." << QStringList { "Иванов", "И", "И" };
        // Splitting does not merge spaces, so the empty piece takes the place of the name and
        // "Иван" moves to the patronymic.
        QTest::newRow("two spaces keep an empty part")
            << "Иванов  Иван" << QStringList { "Иванов", "", "Иван" };
        QTest::newRow("turkic") << "Алиев Гасан Мамед оглы"
                                << QStringList { "Алиев", "Гасан", "Мамед оглы" };
        QTest::newRow("turkic with point")
            << "Алиев Гасан Мамед Оглы." << QStringList { "Алиев", "Гасан", "Мамед Оглы" };
        // Only "оглы" is joined to the third part, in any letter case; another fourth word is
        // dropped.
        QTest::newRow("other fourth part")
            << "Алиева Айгюль Рашид кызы" << QStringList { "Алиева", "Айгюль", "Рашид" };
        QTest::newRow("empty") << "" << QStringList { "", "", "" };
    }

    void splitPersonName()
    {
        QFETCH(QString, fullName);
        QFETCH(QStringList, expected);
        // The old values must be overwritten even for an empty name.
        QString surname = QStringLiteral("old");
        QString name = QStringLiteral("old");
        QString patronymic = QStringLiteral("old");
        spaceCommonSupport::splitPersonName(fullName, surname, name, patronymic);
        QCOMPARE(QStringList({ surname, name, patronymic }), expected);
    }

    void shortNamesAndSex()
    {
        const QString ivanov = QStringLiteral("Иванов");
        QCOMPARE(shortNameSurnameFirst(ivanov, QStringLiteral("Иван"), QStringLiteral("Петрович")),
                 QStringLiteral("Иванов И. П."));
        // A missing name leaves out its initial together with the space, so there is no gap before
        // "П.".
        QCOMPARE(shortNameSurnameFirst(ivanov, QString(), QStringLiteral("Петрович")),
                 QStringLiteral("Иванов П."));
        // The initial is taken as typed and is not made a capital.
        QCOMPARE(shortNameInitialsFirst(ivanov, QStringLiteral("иван"), QString()),
                 QStringLiteral("и. Иванов"));
        QCOMPARE(shortNameInitialsFirst(ivanov, QString(), QString()), ivanov);

        // The patronymic is a single letter and tells nothing, so the surname's ending decides: 2
        // is female.
        QCOMPARE(resolveSex(QStringLiteral("И"), QStringLiteral("Петрова"), 0), 2);
        // A sex that is given wins over both the patronymic and the surname.
        QCOMPARE(resolveSex(QStringLiteral("Ивановна"), QStringLiteral("Петрова"), 1), 1);
        QCOMPARE(resolveSex(QStringLiteral("Ивановна"), QString(), 0), 2);
        // With an empty patronymic the surname is not consulted, unlike with an initial, and the
        // result is 1, male.
        QCOMPARE(resolveSex(QString(), QStringLiteral("Петрова"), 0), 1);
        QCOMPARE(resolveSex(QStringLiteral("И"), QString(), 0), 1);
        // The ending is compared with its letter case, so capitals are not recognised and male is
        // the result.
        QCOMPARE(resolveSex(QStringLiteral("ИВАНОВНА"), QString(), 0), 1);
    }
};

// Only texts are handled here, so no GUI application is started.
QTEST_GUILESS_MAIN(TestCommonSupportNames)
#include "tst_commonsupportnames.moc"
