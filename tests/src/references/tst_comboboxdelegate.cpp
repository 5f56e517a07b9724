/*
 * Checks a delegate that shows integer codes as texts and edits them in a combo box, with no view
 * involved. Painting is judged by rendering one cell onto a white off-screen image and counting
 * inked and reddish pixels. Editing is checked by calling the delegate's own steps in a view's
 * order: create the editor, load it from the model, write it back. Every test builds its own
 * delegate and one-cell model, so nothing carries over between them.
 */
#include "comboboxdelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// The pixels of a cell painted on white that are not white, and how many of them are
// reddish.
struct Painted
{
    int inked = 0;
    int red = 0;
};

Painted paintCell(const ComboBoxDelegate &delegate, const QModelIndex &index)
{
    // A new QImage holds undefined pixels, so the white fill is what makes the later count
    // meaningful.
    QImage image(120, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = QApplication::palette();
    // Black is forced because a dark theme's light text could vanish on the white image.
    option.palette.setColor(QPalette::Text, Qt::black);
    option.font = QApplication::font();
    // Selected and focus states stay off, as a highlight or focus frame would count as ink.
    option.state = QStyle::State_Enabled;
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
    }
    Painted painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == Qt::white)
                continue;
            ++painted.inked;
            // Pure red (255, 0, 0) passes; a pale glyph edge such as (255, 128, 128) is inked but
            // not red, and black fails the first test.
            if (pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100)
                ++painted.red;
        }
    }
    return painted;
}

} // namespace

class TestComboBoxDelegate : public QObject
{
    Q_OBJECT

private slots:
    void paintsTheCodesText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("inked");
        QTest::addColumn<bool>("red");
        QTest::newRow("known code") << 2 << true << false;
        // Code 9 has no text, so the cell must stay blank instead of showing the number.
        QTest::newRow("unknown code") << 9 << false << false;
        QTest::newRow("known code in red") << 3 << true << true;
    }

    void paintsTheCodesText()
    {
        QFETCH(int, code);
        QFETCH(bool, inked);
        QFETCH(bool, red);
        ComboBoxDelegate delegate(nullptr);
        delegate.items = { { 2, QStringLiteral("мужской") }, { 3, QStringLiteral("женский") } };
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), code);
        if (red)
            model.setData(model.index(0, 0), QColor(Qt::red), Qt::ForegroundRole);
        const Painted painted = paintCell(delegate, model.index(0, 0));
        // Only presence is compared, since exact pixel counts vary with font and style.
        QCOMPARE(painted.inked > 0, inked);
        QCOMPARE(painted.red > 0, red);
    }

    void editorOffersEveryText_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown"); // the editor's current row
        QTest::addColumn<QVariant>("written");
        QTest::newRow("known code") << 5 << 1 << QVariant(5);
        // Row 0 holds code 1, so writing back without a choice replaces the stored 9 with 1.
        QTest::newRow("unknown code opens on the first") << 9 << 0 << QVariant(1);
    }

    void editorOffersEveryText()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(QVariant, written);
        ComboBoxDelegate delegate(nullptr);
        // Code 5 is given first, yet the combo lists by ascending code: row 0 is 1 and row 1 is 5.
        delegate.items = { { 5, QStringLiteral("пять") }, { 1, QStringLiteral("один") } };
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), stored);
        QWidget parent;
        // Declared after the parent, the editor is destroyed first and detaches itself, so it is
        // not deleted twice.
        QScopedPointer<QWidget> editor(
            delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        auto *combo = qobject_cast<QComboBox *>(editor.data());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("один"));
        QCOMPARE(combo->itemData(0).toInt(), 1);
        delegate.setEditorData(combo, model.index(0, 0));
        QCOMPARE(combo->currentIndex(), shown);
        delegate.setModelData(combo, &model, model.index(0, 0));
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole), written);

        QStyleOptionViewItem option;
        option.rect = QRect(10, 20, 150, 22);
        delegate.updateEditorGeometry(combo, option, model.index(0, 0));
        QCOMPARE(combo->geometry(), option.rect);
    }

    void emptyItemsWriteNothing()
    {
        ComboBoxDelegate delegate(nullptr);
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), 4);
        QWidget parent;
        QScopedPointer<QWidget> editor(
            delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        auto *combo = qobject_cast<QComboBox *>(editor.data());
        QCOMPARE(combo->count(), 0);
        delegate.setEditorData(combo, model.index(0, 0));
        // The spy starts after the 4 is stored, so it sees only what setModelData does.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        delegate.setModelData(combo, &model, model.index(0, 0));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(model.data(model.index(0, 0)).toInt(), 4);
    }
};

QTEST_MAIN(TestComboBoxDelegate)
#include "tst_comboboxdelegate.moc"
