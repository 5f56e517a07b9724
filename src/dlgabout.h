#ifndef DLGABOUT_H
#define DLGABOUT_H

#include "qmodmainwindow.h"

class PanelAbout;

// The About box: a window-modal window with the About panel; Ok closes it.
class DlgAbout : public QModMainWindow
{
    Q_OBJECT
public:
    explicit DlgAbout(QWidget *parent = nullptr);

    PanelAbout *panel;
};

#endif // DLGABOUT_H
