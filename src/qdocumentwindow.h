#ifndef QDOCUMENTWINDOW_H
#define QDOCUMENTWINDOW_H

#include <QWidget>

class QPushButton;
class QTextBrowser;

// A top-level window that shows a Word (.docx) or RTF document read-only, with a button that
// hands the file to the desktop's own program for it. It stands in for an embedded Word control,
// which this platform does not have. It deletes itself when closed.
class QDocumentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit QDocumentWindow(QWidget *parent = nullptr);

    // Shows the file's text; a file that is missing or cannot be read leaves the window empty.
    void openFile(const QString &path);
    QString filePath() const { return path; }
    QString text() const;

private slots:
    void openExternally();

private:
    static QString noProgram();
    void showOpenFailure(const QString &file, const QString &reason);

    QTextBrowser *browser;
    QPushButton *pbOpenExternally;
    QString path;
};

#endif // QDOCUMENTWINDOW_H
