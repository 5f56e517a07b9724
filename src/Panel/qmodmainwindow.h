#ifndef QMODMAINWINDOW_H
#define QMODMAINWINDOW_H

#include <QMainWindow>

class QAction;
class QHBoxLayout;

// The top-level window that hosts one panel: the base of every Dlg and Frm window. It has a
// fixed size, deletes itself (and its panel) when closed, and turns the keyboard convention
// into its operations, which a derived window forwards to its panel.
class QModMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    QModMainWindow(QWidget *parent, int width, int height);

    // Hides QMainWindow::centralWidget(): the same widget, reached as a member.
    QWidget *centralWidget = nullptr;
    QHBoxLayout *mainHLayout = nullptr; // the derived window adds its panel here
    const int preferredWidth;
    const int preferredHeight;
    QAction *windowAction = nullptr; // shows and raises the window

    virtual void setup(const QString &title);
    virtual void moveToCenter();
    virtual void fitToDesktop();
    // The window's size within the room: its preferred size grown with the font, and never less
    // than its contents and its title need.
    QSize fittedSize(const QSize &room) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // The contents and the title are known by now: the window takes the size they need.
    void showEvent(QShowEvent *event) override;

private:
    bool centred = false;
    QPoint centredAt;

public slots:
    virtual void operateClearing();
    virtual void operateDeletion();
    virtual void operateRefreshing();
    virtual void operateHelp();
};

#endif // QMODMAINWINDOW_H
