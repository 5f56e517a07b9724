#ifndef PANELABOUT_H
#define PANELABOUT_H

#include "qbasepanel.h"

class QLabel;

// The content of the About box: the logo, the program's name, the version date and the
// notice, above the confirm button.
class PanelAbout : public QBasePanel
{
    Q_OBJECT
public:
    explicit PanelAbout(QWidget *parent = nullptr);

    QLabel *lblLogo;
    QLabel *lblName;
    QLabel *lblVersion;
    QLabel *lblNotice;
};

#endif // PANELABOUT_H
