#ifndef SAMPLEREFERENCE_H
#define SAMPLEREFERENCE_H

#include "qmodmainwindow.h"
#include "qreferencepanel.h"

// A reference book over the test's table tst_refs (k INTEGER PRIMARY KEY, name TEXT), written
// as the program's reference panels are; it counts the loads of a record.
class SampleReferencePanel : public QReferencePanel
{
    Q_OBJECT
public:
    SampleReferencePanel(QWidget *parent, int flags, const QString &initialCode = QString());

    int loads = 0;

    QString listQuery() override;
    QString selectQuery() override;
    QString updateQuery() override;
    QString insertQuery() override;
    QString deleteQuery() override;
    void newKey() override;
};

// A reference window built as every Dlg window builds itself. With the panel's signals on it is
// a picker, which closes once a record is saved.
class SampleReferenceWindow : public QModMainWindow
{
    Q_OBJECT
public:
    SampleReferenceWindow(QWidget *parent, const QString &initialCode, int panelFlags);

    SampleReferencePanel *panel;

    void operateClearing() override;
    void operateDeletion() override;
};

#endif // SAMPLEREFERENCE_H
