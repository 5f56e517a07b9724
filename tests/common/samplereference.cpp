/*
 * Provides a small reference book on tst_refs, so that the behaviour of QReferencePanel and its
 * window can be tested on a known table. The panel supplies the SQL texts and new keys; the window
 * holds the panel and forwards clearing and deletion to it. Loading and deleting use the code
 * chosen in cmbList, while updating and inserting use currentCode.
 */
#include "samplereference.h"

#include "QGUIExtender.h"
#include "QGUIExtenderGui.h"
#include "qpopcombobox.h"
#include "qsellineedit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QString key(const QString &code)
{
    // A code that is no integer becomes NULL; "k = NULL" matches no row, so such a select, update
    // or delete touches nothing.
    return isIntegerKey(code) ? code : QStringLiteral("NULL");
}

} // namespace

SampleReferencePanel::SampleReferencePanel(QWidget *parent, int flags, const QString &initialCode)
    : QReferencePanel(parent, flags, initialCode)
{
    lblList->setText(QStringLiteral("Справочник"));
}

QString SampleReferencePanel::listQuery()
{
    return QStringLiteral("SELECT name, k FROM tst_refs ORDER BY k");
}

QString SampleReferencePanel::selectQuery()
{
    // Counts requests for the query text, so calling this directly from a test also raises the
    // number.
    ++loads;
    return QStringLiteral("SELECT name FROM tst_refs WHERE k = %1")
        .arg(key(cmbList->currentCode()));
}

QString SampleReferencePanel::updateQuery()
{
    return QStringLiteral("UPDATE tst_refs SET name = %2 WHERE k = %1")
        .arg(key(currentCode), sqlQuoted(edName->text()));
}

QString SampleReferencePanel::insertQuery()
{
    return QStringLiteral("INSERT INTO tst_refs (k, name) VALUES (%1, %2)")
        .arg(key(currentCode), sqlQuoted(edName->text()));
}

QString SampleReferencePanel::deleteQuery()
{
    return QStringLiteral("DELETE FROM tst_refs WHERE k = %1").arg(key(cmbList->currentCode()));
}

void SampleReferencePanel::newKey()
{
    currentCode = nextKey(QStringLiteral("SELECT MAX(k) FROM tst_refs"));
}

SampleReferenceWindow::SampleReferenceWindow(QWidget *parent, const QString &initialCode,
                                             int panelFlags)
    : QModMainWindow(parent, 500, 400)
{
    setup(QStringLiteral("Справочник образцов"));
    setWindowModality(Qt::WindowModal);
    panel = new SampleReferencePanel(centralWidget, panelFlags, initialCode);
    mainHLayout->addWidget(panel);
    // Takes effect when the panel emits rowSaved, which depends on the flags it was given.
    connect(panel, &QReferencePanel::rowSaved, this, &QWidget::close);
    installFilterOnChildren(this, this);
    moveToCenter();
}

void SampleReferenceWindow::operateClearing()
{
    panel->operateClearing(true);
}

void SampleReferenceWindow::operateDeletion()
{
    panel->operateDeletion();
}
