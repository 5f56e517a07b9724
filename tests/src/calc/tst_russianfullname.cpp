/*
 * Checks the splitting of a Russian full name into surname, given name and patronymic, the guess
 * of a person's sex from such a name, the short form with the surname in the accusative, and the
 * counting of a character. The slots ending in _data fill tables, and Qt Test runs the slot of the
 * same name without that ending once for each row. The functions under test are free functions
 * called with plain text, so no row depends on another and no window is needed.
 */
#include "russianfullname.h"

#include <QtTest>

class TestRussianFullName : public QObject
{
    Q_OBJECT

private slots:
    void splitFullName_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("full") << "Иванов Иван Петрович"
                              << QStringList { "Иванов", "Иван", "Петрович" };
        QTest::newRow("initials with points")
            << "Иванов И.П." << QStringList { "Иванов", "И", "П" };
        QTest::newRow("initials with commas")
            << "Иванов И,П," << QStringList { "Иванов", "И", "П" };
        // Initials are taken apart when two points or two commas follow them. Here there is one,
        // so "И.П" stays together as the given name and the patronymic is left empty.
        QTest::newRow("one point stays whole")
            << "Иванов И.П" << QStringList { "Иванов", "И.П", "" };
        QTest::newRow("extra blanks")
            << "  Иванов   Иван \t Петрович " << QStringList { "Иванов", "Иван", "Петрович" };
        QTest::newRow("surname alone") << "Иванов" << QStringList { "Иванов", "", "" };
        QTest::newRow("turkic") << "Алиева Айгюль Рашид кызы"
                                << QStringList { "Алиева", "Айгюль", "Рашид кызы" };
        QTest::newRow("empty") << "   " << QStringList { "", "", "" };
    }

    void splitFullName()
    {
        QFETCH(QString, fullName);
        QFETCH(QStringList, expected);
        // The leading :: is needed: inside the class the bare name finds this slot, which takes no
        // argument, and the call would not compile.
        QCOMPARE(::splitFullName(fullName), expected);
    }

    void personSex_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<int>("expected");
        QTest::newRow("female") << "Иванова Мария Петровна" << 0;
        QTest::newRow("male") << "Иванов Иван Петрович" << 1;
        QTest::newRow("kyzy") << "Алиева Айгюль Рашид кызы" << 0;
        QTest::newRow("ogly") << "Алиев Гасан Мамед оглы" << 1;
        // The patronymic is just "П" here and tells nothing, so the ending of the surname gives
        // the answer: 1 for male, 0 for female, -1 for undecided.
        QTest::newRow("initials: surname decides") << "Иванов И.П." << 1;
        QTest::newRow("female surname") << "Толстая А.И." << 0;
        QTest::newRow("surname ending ий") << "Чайковский" << 1;
        QTest::newRow("surname ending ёв") << "Соловьёв" << 1;
        QTest::newRow("unknown patronymic") << "Ким Ли Сун" << -1;
        QTest::newRow("unknown surname") << "Ким Ли" << -1;
        // The ending is compared with its letter case: "Иванова" would be female, the same surname
        // in capitals stays undecided.
        QTest::newRow("capitals") << "ИВАНОВА" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void personSex()
    {
        QFETCH(QString, fullName);
        QFETCH(int, expected);
        QCOMPARE(::personSex(fullName), expected);
    }

    void shortNameAccusative_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<bool>("initialsFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("male") << "Петров Иван Сергеевич" << false << "Петрова И. С.";
        QTest::newRow("male, initials first") << "Петров Иван Сергеевич" << true << "И. С. Петрова";
        QTest::newRow("female -ва") << "Иванова Мария Петровна" << false << "Иванову М. П.";
        QTest::newRow("female -на") << "Пушкина Анна Петровна" << false << "Пушкину А. П.";
        QTest::newRow("female -ая") << "Толстая Анна Ивановна" << false << "Толстую А. И.";
        QTest::newRow("male -ий") << "Чайковский Пётр Ильич" << false << "Чайковского П. И.";
        QTest::newRow("undeclined male kept as specified")
            << "Шевченко Тарас Григорьевич" << false << "Шевченкоа Т. Г.";
        QTest::newRow("female other ending stays")
            << "Шевченко Анна Ивановна" << false << "Шевченко А. И.";
        QTest::newRow("undetermined") << "Ким Ли" << false << "Ким Л.";
        QTest::newRow("given name only") << "Иванов Иван" << true << "И. Иванова";
        // The blank between surname and initials stays even when there are no initials, hence the
        // trailing blank here and the leading one in the next row.
        QTest::newRow("surname alone") << "Петров" << false << "Петрова ";
        QTest::newRow("surname alone, initials first") << "Петров" << true << " Петрова";
        QTest::newRow("empty") << "" << false << " ";
    }

    void shortNameAccusative()
    {
        QFETCH(QString, fullName);
        QFETCH(bool, initialsFirst);
        QFETCH(QString, expected);
        QCOMPARE(::shortNameAccusative(fullName, initialsFirst), expected);
    }

    void countChar()
    {
        QCOMPARE(::countChar(QStringLiteral("И.П."), QStringLiteral(".")), 2);
        QCOMPARE(::countChar(QStringLiteral("И.П."), QStringLiteral(",")), 0);
        // A search text of two characters counts as 0 although it occurs in the text; just a
        // single character is counted.
        QCOMPARE(::countChar(QStringLiteral("a..b"), QStringLiteral("..")), 0);
        QCOMPARE(::countChar(QStringLiteral("abc"), QString()), 0);
    }
};

QTEST_GUILESS_MAIN(TestRussianFullName)
#include "tst_russianfullname.moc"
