/*
 * Tests a progress panel with a cancel button and a titled divider line, both driven as real
 * widgets. The panel tests share one contract: start() clears the cancelled flag and sets the
 * range, each change of the bar's value runs the event loop, and a click handled there sets
 * cancelled for the filling loop to see. EventCounter makes that event handling measurable. The
 * divider test checks the fixed look first, then how extra width and height are shared out.
 */
#include "qdivider.h"
#include "qprogresspanel.h"
#include "testsupport.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Counts the events posted to it.
class EventCounter : public QObject
{
public:
    int delivered = 0;

protected:
    // QEvent::User events arrive here through QObject::event(), so the count rises only when an
    // event is really delivered, not when it is posted.
    void customEvent(QEvent *) override { ++delivered; }
};

class TestProgressPanel : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        QProgressPanel panel;
        QCOMPARE(panel.objectName(), QStringLiteral("QProgressPanel"));
        QVERIFY(!panel.cancelled);
        QCOMPARE(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(panel.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(panel.horizontalLayout->spacing(), 1);
        QCOMPARE(panel.horizontalLayout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(panel.horizontalLayout->indexOf(panel.progressBar), 0);
        QCOMPARE(panel.horizontalLayout->indexOf(panel.pbCancel), 1);
        QCOMPARE(panel.progressBar->format(), QStringLiteral("%p%"));
        QVERIFY(panel.progressBar->isTextVisible());
        QCOMPARE(panel.pbCancel->text(), QStringLiteral("Отмена"));
        QCOMPARE(panel.pbCancel->font().weight(), 75);
        QVERIFY(!panel.pbCancel->autoDefault());
    }

    void startForgetsAnEarlierCancel()
    {
        QProgressPanel panel;
        panel.setRange(0, 10);
        panel.setValue(7);
        panel.pbCancel->click();
        QVERIFY(panel.cancelled);
        // start(200) has to undo both leftovers of the earlier run: the cancelled flag and the
        // value 7.
        panel.start(200);
        QVERIFY(!panel.cancelled);
        QCOMPARE(panel.progressBar->value(), 0);
        QCOMPARE(panel.progressBar->maximum(), 200);
        panel.setMinimum(5);
        panel.setMaximum(50);
        QCOMPARE(panel.progressBar->minimum(), 5);
        QCOMPARE(panel.progressBar->maximum(), 50);
        panel.reset();
        // QProgressBar::reset() puts the value one below the minimum, so a minimum of 5 gives 4.
        QCOMPARE(panel.progressBar->value(), 4);
    }

    void everyStepRunsTheEventLoop()
    {
        QProgressPanel panel;
        EventCounter counter;
        panel.start(200);
        for (int step = 1; step <= 200; ++step) {
            // Posted events belong to the queue, which deletes them, hence the allocation with
            // new.
            QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
            panel.progressBar->setValue(step);
            // Nothing here calls processEvents(), so a count equal to the step proves that
            // setValue() delivered the event before it returned.
            QCOMPARE(counter.delivered, step);
        }
    }

    void cancelClickStopsTheFill()
    {
        QProgressPanel panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // A stale cancel is set on purpose: if start() left it standing, the loop below would not
        // run once and filled would stay 0.
        panel.cancelled = true;
        panel.start(200);
        int filled = 0;
        for (int step = 1; step <= 200 && !panel.cancelled; ++step) {
            if (step == 50) {
                const QPoint centre = panel.pbCancel->rect().center();
                // Press and release are only queued here; they reach the button while the next
                // setValue() runs the event loop, as a user's click would.
                QCoreApplication::postEvent(panel.pbCancel,
                                            new QMouseEvent(QEvent::MouseButtonPress, centre,
                                                            Qt::LeftButton, Qt::LeftButton,
                                                            Qt::NoModifier));
                QCoreApplication::postEvent(panel.pbCancel,
                                            new QMouseEvent(QEvent::MouseButtonRelease, centre,
                                                            Qt::LeftButton, Qt::NoButton,
                                                            Qt::NoModifier));
            }
            panel.progressBar->setValue(panel.progressBar->value() + 1);
            // Step 50 is still counted, since the click lands inside its setValue() and the flag
            // is tested only before step 51; hence 50 below.
            ++filled;
        }
        QVERIFY(panel.cancelled);
        QCOMPARE(filled, 50);
    }

    void divider()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *divider = new QDivider(&form, QStringLiteral("Договоры управления"));
        layout->addWidget(divider);
        // The stretch of 1 lets this filler take the spare height, so the divider can keep its own
        // when the form grows.
        layout->addWidget(new QWidget(&form), 1);
        QCOMPARE(divider->objectName(), QStringLiteral("QDivider"));
        QCOMPARE(divider->mainHLayout->objectName(), QStringLiteral("mainHLayout"));
        QCOMPARE(divider->mainHLayout->spacing(), 3);
        QCOMPARE(divider->mainHLayout->contentsMargins(), QMargins(1, 1, 1, 1));
        QCOMPARE(divider->mainHLayout->stretch(0), 0);
        QCOMPARE(divider->mainHLayout->stretch(1), 1);
        QCOMPARE(divider->mainHLayout->indexOf(divider->label), 0);
        QCOMPARE(divider->label->text(), QStringLiteral("Договоры управления"));
        QCOMPARE(divider->label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(divider->label->font().weight(), 75);
        QCOMPARE(divider->label->styleSheet(), QStringLiteral("QLabel { color : blue; }"));
        QCOMPARE(divider->line->frameShape(), QFrame::HLine);
        QCOMPARE(divider->line->styleSheet(), QStringLiteral("QFrame { color : darkGray; }"));

        QVERIFY(showExposed(&form, QSize(300, 200)));
        const int height = divider->height();
        const int labelWidth = divider->label->width();
        const int lineWidth = divider->line->width();
        form.resize(600, 500);
        QTRY_COMPARE(form.width(), 600);
        QApplication::processEvents();
        QCOMPARE(divider->height(), height);
        QCOMPARE(divider->label->width(), labelWidth);
        // The form grows from 300 to 600 wide; the label has stretch 0 and keeps its width, so the
        // line gains the whole 300.
        QCOMPARE(divider->line->width(), lineWidth + 300);

        divider->setText(QStringLiteral("Другое"));
        QCOMPARE(divider->label->text(), QStringLiteral("Другое"));
    }
};

QTEST_MAIN(TestProgressPanel)
#include "tst_progresspanel.moc"
