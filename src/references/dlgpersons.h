#ifndef DLGPERSONS_H
#define DLGPERSONS_H

#include "qmodmainwindow.h"

class PanelPersons;

// The window "Физические лица". It closes once a person is saved in picker mode, or once the
// user takes a stored person instead of a new one; the caller hears the key through the
// panel's rowSaved(QString).
class DlgPersons : public QModMainWindow
{
    Q_OBJECT
public:
    DlgPersons(QWidget *parent, const QString &filterTable, const QString &initialCode,
               bool pickerMode, const QString &tablePrefix);

    PanelPersons *panel = nullptr;

public slots:
    void operateClearing() override;
    void operateDeletion() override;

private:
    void setupPanel(const QString &filterTable, const QString &initialCode, bool pickerMode,
                    const QString &tablePrefix);
};

#endif // DLGPERSONS_H
