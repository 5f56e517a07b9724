/*
 * Shows an error dialog and checks how it looks folded, how it opens its details and which keys it
 * ignores. The tests reach its parts through the child widget tree, by type or object name, and
 * drive the button with simulated clicks and key presses. Positions are compared with fixed
 * numbers, so they hold only on an 800 by 600 screen, the size Qt's offscreen platform gives. The
 * tests share no state, since each builds its own dialogs.
 */
#include "qerrdialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

class TestErrDialog : public QObject
{
    Q_OBJECT

private:
    // Searches by type alone, so the result is unambiguous only while the dialog has a single
    // plain text edit.
    static QPlainTextEdit *pane(QErrDialog *dialog)
    {
        return dialog->findChild<QPlainTextEdit *>();
    }
    static QPushButton *button(QErrDialog *dialog)
    {
        return dialog->findChild<QPushButton *>(QStringLiteral("pbExpand"));
    }

private slots:
    void foldedWindow()
    {
        QErrDialog dialog(nullptr, QStringLiteral("no such table: nosuch"));
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The coordinates below rest on this size: a centred 400 by 100 window stands at (800 -
        // 400) / 2 = 200 and (600 - 100) / 2 = 250.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 600));
        QCOMPARE(dialog.pos(), QPoint(200, 250));
        QCOMPARE(dialog.size(), QSize(400, 100));
        QCOMPARE(dialog.objectName(), QStringLiteral("QErrDialog"));
        QCOMPARE(dialog.windowTitle(), QString());
        QCOMPARE(dialog.contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!dialog.isModal());

        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblMessage"));
        QVERIFY(label);
        QCOMPARE(label->text(),
                 QStringLiteral("ВНИМАНИЕ!\nПроизошла ошибка при попытке обращения к базе "
                                "данных.\nПожалуйста, обратитесь в службу поддержки."));
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color : red; }"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));

        QPushButton *expand = button(&dialog);
        QCOMPARE(expand->text(), QStringLiteral("Подробнее"));
        QVERIFY(expand->font().bold());
        // 75 is QFont::Bold on the weight scale of Qt 5; Qt 6 numbers bold as 700.
        QCOMPARE(expand->font().weight(), 75);
        QCOMPARE(expand->minimumSize(), QSize(250, 20));
        // With auto default off, focus alone does not make Return press the button, which is why
        // Return has a test of its own.
        QVERIFY(!expand->autoDefault());
        QVERIFY(expand->hasFocus());
        QVERIFY(expand->geometry().right() > label->geometry().center().x());

        // A child of a hidden window is never visible, so this check means something only after
        // the dialog has been exposed.
        QVERIFY(!pane(&dialog)->isVisible());
        QVERIFY(pane(&dialog)->isReadOnly());

        auto *grid = dialog.findChild<QGridLayout *>();
        QCOMPARE(grid->columnStretch(0), 1);
        QCOMPARE(grid->columnStretch(1), 0);
        QCOMPARE(grid->spacing(), 3);
    }

    void expandingShowsTheDetailsOnce()
    {
        QErrDialog dialog(nullptr, QStringLiteral("line one\nline two"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(button(&dialog), Qt::LeftButton);
        // The second click must neither fold the pane again nor add the text twice.
        QTest::mouseClick(button(&dialog), Qt::LeftButton);
        QVERIFY(pane(&dialog)->isVisible());
        QCOMPARE(pane(&dialog)->toPlainText(), QStringLiteral("line one\nline two"));
        QCOMPARE(dialog.size(), QSize(400, 300));
        // The window grows downwards from where it stood; centring it anew at a height of 300
        // would give y = 150.
        QCOMPARE(dialog.pos(), QPoint(200, 250));
    }

    void keysOfTheConventionAreSwallowed_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier);
        QTest::newRow("Alt+D") << int(Qt::Key_D) << int(Qt::AltModifier);
        QTest::newRow("Alt+R") << int(Qt::Key_R) << int(Qt::AltModifier);
        QTest::newRow("F11") << int(Qt::Key_F11) << int(Qt::NoModifier);
        QTest::newRow("Alt+F1") << int(Qt::Key_F1) << int(Qt::AltModifier);
    }
    void keysOfTheConventionAreSwallowed()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QErrDialog dialog(nullptr, QStringLiteral("details"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // QDialog answers Escape with reject() by default, so the spy catches a closing that
        // visibility alone might not explain.
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::keyClick(button(&dialog), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(dialog.isVisible());
        QCOMPARE(rejected.count(), 0);
        QVERIFY(!pane(&dialog)->isVisible());
    }

    void enterClicksTheButton()
    {
        QErrDialog dialog(nullptr, QStringLiteral("details"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(button(&dialog), Qt::Key_Return);
        QVERIFY(pane(&dialog)->isVisible());
        QCOMPARE(pane(&dialog)->toPlainText(), QStringLiteral("details"));
        QVERIFY(dialog.isVisible());
    }

    void twoWindowsOpenAtTheSamePlace()
    {
        QWidget parent;
        auto *first = new QErrDialog(&parent, QStringLiteral("1"));
        auto *second = new QErrDialog(&parent, QStringLiteral("2"));
        first->show();
        second->show();
        QCOMPARE(first->pos(), QPoint(200, 250));
        QCOMPARE(second->pos(), QPoint(200, 250));
        // The parent owns the dialogs and deletes them with itself, yet each stays a window of its
        // own, placed by the screen and not by the parent, which is never shown.
        QVERIFY(first->isWindow());
        QCOMPARE(first->parentWidget(), &parent);
    }
};

QTEST_MAIN(TestErrDialog)
#include "tst_errdialog.moc"
