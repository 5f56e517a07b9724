#ifndef DLGTENANTS_H
#define DLGTENANTS_H

#include "qmodmainwindow.h"

class PanelTenants;

// The window "Собственники" around the owners editor. Opened as a picker it closes as soon as
// an owner is saved; its callers take the owner's key from the panel's rowSaved(QString).
class DlgTenants : public QModMainWindow
{
    Q_OBJECT
public:
    DlgTenants(QWidget *parent, const QString &initialCode, bool pickerMode);

    PanelTenants *panel;

public slots:
    void operateClearing() override;
    void operateDeletion() override;
};

#endif // DLGTENANTS_H
