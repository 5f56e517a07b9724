#ifndef PRINTOUTPUT_H
#define PRINTOUTPUT_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// Receives the local files the program hands to the desktop to open, instead of a viewer, while
// it lives.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    OpenedFiles();
    ~OpenedFiles() override;

    QStringList paths;

public slots:
    void open(const QUrl &url);
};

// The text pdftotext reads from a PDF file; empty when it cannot. With keepLayout the columns
// stay where the page has them.
QString pdfText(const QString &path, bool keepLayout = false);

#endif // PRINTOUTPUT_H
