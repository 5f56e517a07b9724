#ifndef QHELPWINDOW_H
#define QHELPWINDOW_H

#include <QMainWindow>
#include <QUrl>

class QWebView;

// Shows one help page in a web view, maximised. Closing hides it; it stays until the program
// ends.
class QHelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    QHelpWindow(QWidget *parent, const QUrl &url);

    QUrl url() const { return pageUrl; }
    QWebView *webView() const { return view; }

private:
    QUrl pageUrl;
    QWebView *view;
};

#endif // QHELPWINDOW_H
