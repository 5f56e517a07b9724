/*
 * Shows how far a long fill on the GUI thread has come and lets the user cancel it. start()
 * rewinds the bar, clears `cancelled` and puts a WorkGuard on the window; each later change of the
 * value runs pending events before setValue() returns. The cancel button and the guard both end in
 * setCancel(), which merely sets the flag, so the filler has to read it and stop by itself. Hiding
 * the panel ends the guard.
 */
#include "qprogresspanel.h"

#include "QGUIExtenderGui.h"
#include "workguard.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

QProgressPanel::QProgressPanel(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QProgressPanel"));

    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->setSpacing(1);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressBar->setFormat(QStringLiteral("%p%"));
    horizontalLayout->addWidget(progressBar);

    pbCancel = new QPushButton(this);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    setFontWeight(pbCancel, QFont::Bold);
    // In a dialog, Enter could otherwise press this button and cancel the fill.
    pbCancel->setAutoDefault(false);
    pbCancel->setText(tr("Отмена"));
    horizontalLayout->addWidget(pbCancel);

    connect(pbCancel, &QPushButton::clicked, this, &QProgressPanel::setCancel);
    // Connected after the initial setValue(0), so building the panel runs no events. A value equal
    // to the present one emits no signal and so lets no events through.
    connect(progressBar, &QProgressBar::valueChanged, this, &QProgressPanel::progressChanged);
}

// Defined here because the header only declares WorkGuard, and unique_ptr needs the whole type to
// delete it.
QProgressPanel::~QProgressPanel() = default;

void QProgressPanel::start(int maximum)
{
    progressBar->setValue(0);
    progressBar->setMaximum(maximum);
    // Cleared after setValue(0), which may run events and so deliver a late cancel click meant for
    // the earlier fill.
    cancelled = false;
    guard = std::make_unique<WorkGuard>(this, pbCancel, [this] { setCancel(); });
}

void QProgressPanel::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // The fillers hide the panel when their work has ended, whether or not it was on screen.
    if (!visible)
        guard.reset();
}

void QProgressPanel::setCancel()
{
    cancelled = true;
}

// Rewinds the bar alone: `cancelled` and the guard stay as they are.
void QProgressPanel::reset()
{
    progressBar->reset();
}

void QProgressPanel::setMaximum(int maximum)
{
    progressBar->setMaximum(maximum);
}

void QProgressPanel::setMinimum(int minimum)
{
    progressBar->setMinimum(minimum);
}

void QProgressPanel::setRange(int minimum, int maximum)
{
    progressBar->setRange(minimum, maximum);
}

void QProgressPanel::setValue(int value)
{
    progressBar->setValue(value);
}

// The fill runs on the GUI thread: without this the window would freeze and the cancel click
// would wait until the fill is over.
void QProgressPanel::progressChanged()
{
    QCoreApplication::processEvents();
}
