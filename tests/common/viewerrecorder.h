#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

// Records the files handed to the desktop's viewer instead of opening them, for as long as it
// lives.
class ViewerRecorder : public QObject
{
    Q_OBJECT
public:
    ViewerRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~ViewerRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};
