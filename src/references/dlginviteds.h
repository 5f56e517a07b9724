#ifndef DLGINVITEDS_H
#define DLGINVITEDS_H

#include "qmodmainwindow.h"

class PanelInviteds;

// The window "Приглашённые на собрание". Opened as a picker it closes once a person is saved;
// the caller hears the key through the panel's rowSaved(QString).
class DlgInviteds : public QModMainWindow
{
    Q_OBJECT
public:
    DlgInviteds(QWidget *parent, const QString &initialCode, bool pickerMode);

    PanelInviteds *panel = nullptr;

public slots:
    void operateClearing() override;
    void operateDeletion() override;

private:
    void setupPanel(const QString &initialCode, bool pickerMode);
};

#endif // DLGINVITEDS_H
