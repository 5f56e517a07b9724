#ifndef DLGSIMPLELIST_H
#define DLGSIMPLELIST_H

#include "qmodmainwindow.h"

class PanelSimpleList;

// The window "Мелкие справочники". Opened as a picker it closes once an entry is saved; the
// caller hears the key through the panel's rowSaved(QString).
class DlgSimpleList : public QModMainWindow
{
    Q_OBJECT
public:
    DlgSimpleList(QWidget *parent, const QString &listType, const QString &initialCode,
                  bool pickerMode, const QString &tablePrefix, const QString &typeFilter);

    PanelSimpleList *panel = nullptr;

public slots:
    void operateClearing() override;
    void operateDeletion() override;

private:
    void setupPanel(const QString &listType, const QString &initialCode, bool pickerMode,
                    const QString &tablePrefix, const QString &typeFilter);
};

#endif // DLGSIMPLELIST_H
