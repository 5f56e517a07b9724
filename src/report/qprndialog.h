#ifndef QPRNDIALOG_H
#define QPRNDIALOG_H

#include <QDialog>
#include <QString>
#include <QStringList>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPopComboBox;
class QPopListWidget;
class QPushButton;
class QSelLineEdit;
class QVBoxLayout;

// Which button closed the print dialog, and so what is done with the report.
enum PrnAction {
    PrnNone = 0, // cancelled: nothing is output
    PrnPrint = 1, // the report painter on the default printer
    PrnPreview = 2, // the report painter's preview window
    PrnXlPrint = 3, // printed by the spreadsheet program
    PrnXlPreview = 4 // opened in a visible spreadsheet program
};

// The rows of the print dialog a caller shows.
enum PrnDialogFlags {
    PrnShowCopies = 1,
    PrnShowPages = 2,
    PrnShowFormType = 4,
    PrnShowOptions = 8,
    PrnFormTypeOptional = 16 // with PrnShowFormType: the form type may stay empty
};

// The report engine's own output options; a caller's options follow from 32 up.
enum PrnOption {
    PrnNoPageBreaks = 1,
    PrnSaveXlsx = 2,
    PrnNumbersAsNumbers = 4,
    PrnWrapColumns = 8,
    PrnSavePdf = 16
};

// What the user chose in the print dialog.
struct PrnSettings
{
    int action = PrnNone; // PrnAction
    int copies = 1;
    int startPage = 1;
    int endPage = 32767;
    int formType = 0; // code of the chosen form type, 0 for none
    unsigned int options = 0; // codes of the ticked options
    QString sheetName; // the worksheet to output; empty for every worksheet
};

// The one dialog every document print action asks first: copies, pages, form type, options,
// and how the report goes out.
class QPrnDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QPrnDialog(QWidget *parent);

    // formTypes and extraOptions are flat lists of (text, code) pairs; checkedOptions ticks the
    // options whose codes share a bit with it. Without settings the fields start from their
    // defaults.
    void setParameters(const QString &title, int flags, const QStringList &formTypes,
                       const QStringList &extraOptions, int checkedOptions,
                       const PrnSettings *settings);
    // The engine's five options, then extraOptions; every item unticked.
    void fillOptions(const QStringList &extraOptions);
    // Result 1 copies the fields into settings; any other result gives the default record.
    void getSettings(int result, PrnSettings *settings) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

    QVBoxLayout *verticalLayout_2 = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *lblCopies = nullptr;
    QSelLineEdit *edCopies = nullptr;
    QLabel *lblStartPage = nullptr;
    QSelLineEdit *edStartPage = nullptr;
    QLabel *lblEndPage = nullptr;
    QSelLineEdit *edEndPage = nullptr;
    QLabel *lblFormTypes = nullptr;
    QPopComboBox *cmbFormTypes = nullptr;
    QPopListWidget *lstOptions = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *pbPrint = nullptr;
    QPushButton *pbPreview = nullptr;
    QPushButton *pbXlPrint = nullptr;
    QPushButton *pbXlPreview = nullptr;
    QPushButton *pbCancel = nullptr;
    int action = PrnNone; // of the button pressed last

public slots:
    void pbPrint_clicked();
    void pbPreview_clicked();
    void pbXlPrint_clicked();
    void pbXlPreview_clicked();
    void pbCancel_clicked();

private:
    void setupUi();
    QLabel *newLabel(const QString &objectName, const QString &text, Qt::Alignment alignment);
    QSelLineEdit *newNumberField(const QString &objectName, int bottom, int top,
                                 const QString &prompt);
    QPushButton *newButton(const QString &objectName, const QString &text,
                           void (QPrnDialog::*slot)());
    // A visible number outside its field's range ("0" pages, a page beyond 32767) is refused
    // with a message and the field gets the focus.
    bool checkNumberRanges();
    // A shown page range whose start lies after its end would print nothing: it is refused.
    bool checkPageOrder();
    void acceptChecked();
};

// Shows the print dialog modally; 1 when an output button closed it, 0 otherwise. settings
// gives the starting copies, pages and form type and receives the choice; it may be null.
int showPrnDialog(QWidget *parent, const QString &title, int flags, const QStringList &formTypes,
                  const QStringList &extraOptions, int checkedOptions, PrnSettings *settings);

#endif // QPRNDIALOG_H
