#ifndef FRMSUMOWNERS_H
#define FRMSUMOWNERS_H

#include "qmodmainwindow.h"

class PanelSumOwners;

// The window "Реестр собственников" of a meeting: the register of the meeting's house, from which
// the owners are added to the meeting. The opener loads the register (panel->loadRows()) after
// showing the window, since every showing clears it.
class FrmSumOwners : public QModMainWindow
{
    Q_OBJECT
public:
    FrmSumOwners(QWidget *parent, const QString &houseCode, const QString &meetingKey);

    PanelSumOwners *panel;

public slots:
    void operateClearing() override;
};

#endif // FRMSUMOWNERS_H
