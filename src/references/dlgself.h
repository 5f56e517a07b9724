#ifndef DLGSELF_H
#define DLGSELF_H

#include "qmodmainwindow.h"

class PanelSelf;

// The window "Управляющие компании". Opened as a picker it closes once a firm is saved; the
// caller hears the key through the panel's rowSaved(QString).
class DlgSelf : public QModMainWindow
{
    Q_OBJECT
public:
    DlgSelf(QWidget *parent, const QString &initialCode, bool pickerMode);

    PanelSelf *panel = nullptr;

public slots:
    void operateClearing() override;
    void operateDeletion() override;

private:
    void setupPanel(const QString &initialCode, bool pickerMode);
};

#endif // DLGSELF_H
