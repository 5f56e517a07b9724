#ifndef QPROGRESSPANEL_H
#define QPROGRESSPANEL_H

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QProgressBar;
class QPushButton;
class WorkGuard;

// The progress bar with a cancel button shown while a summary table fills its rows on the GUI
// thread. Every change of the bar's value lets the event loop run once, so the window repaints
// and a click on "Отмена" arrives during the fill; the filler reads `cancelled` before each row.
class QProgressPanel : public QWidget
{
    Q_OBJECT
public:
    explicit QProgressPanel(QWidget *parent = nullptr);
    ~QProgressPanel() override;

    // Begins a fill of `maximum` steps: value 0, and a cancel of an earlier fill forgotten.
    // Until the panel is hidden again, closing its window or Esc cancels the fill and is carried
    // out after it, and no other action of the window starts (WorkGuard).
    void start(int maximum);
    void setVisible(bool visible) override;

    bool cancelled = false;
    QHBoxLayout *horizontalLayout;
    QProgressBar *progressBar;
    QPushButton *pbCancel;

public slots:
    void setCancel();
    void reset();
    void setMaximum(int maximum);
    void setMinimum(int minimum);
    void setRange(int minimum, int maximum);
    void setValue(int value);
    void progressChanged();

private:
    std::unique_ptr<WorkGuard> guard;
};

#endif // QPROGRESSPANEL_H
