#ifndef DLGLOADREESTR_H
#define DLGLOADREESTR_H

#include "qmodmainwindow.h"

class PanelLoadReestr;

// The window "Загрузка реестра собственников из файла Росреестра" around the extract's preview.
class DlgLoadReestr : public QModMainWindow
{
    Q_OBJECT
public:
    explicit DlgLoadReestr(QWidget *parent);

    PanelLoadReestr *panel;

public slots:
    void operateClearing() override;
    void operateDeletion() override;
};

#endif // DLGLOADREESTR_H
