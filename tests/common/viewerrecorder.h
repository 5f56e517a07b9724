#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Records the files handed to the desktop's viewer instead of opening them.
class ViewerRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};
