/*
 * Asks the user how a report goes out and hands the answers back in a PrnSettings. showPrnDialog
 * builds the dialog, setParameters fills its fields and shows or hides them, exec runs it, and
 * getSettings reads the widgets once it has closed. An output button stores its action and goes
 * through acceptChecked, which closes the dialog only when the checks pass; Cancel rejects at
 * once. The number fields let bad numbers be typed, so these checks are what keeps them from the
 * caller.
 */
#include "qprndialog.h"

#include "QGUIExtenderGui.h"
#include "qpopcombobox.h"
#include "qpoplistwidget.h"
#include "qsellineedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Upper bound of both page fields and the end page filled in when no settings are given.
// PrnSettings::endPage starts from the same number, so the two must change together.
const int lastPage = 32767;

// The bounds of a whole number that never drop a keystroke: what is typed stays as typed,
// and a number outside them (or no number) is refused when the dialog is closed by an output
// button.
class TypedIntValidator : public QIntValidator
{
public:
    using QIntValidator::QIntValidator;

    // QLineEdit drops a keystroke whose validator state is Invalid. Reporting Intermediate lets it
    // in while hasAcceptableInput() stays false, which checkNumberRanges relies on: "40000" can be
    // typed as a page but is refused at the button.
    State validate(QString &input, int &position) const override
    {
        const State state = QIntValidator::validate(input, position);
        return state == Invalid ? Intermediate : state;
    }

    // QLineEdit may ask for a fixup of unacceptable text; doing nothing leaves the user's own text
    // there to correct.
    void fixup(QString &) const override { }
};

} // namespace

QPrnDialog::QPrnDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
    // The child widgets must exist before the filter is put on them, so setupUi comes first.
    installFilterOnChildren(this, this);
}

void QPrnDialog::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QPrnDialog"));
    resize(400, 200);
    setContextMenuPolicy(Qt::NoContextMenu);

    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(3);
    verticalLayout_2->setContentsMargins(2, 2, 2, 2);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(3);
    gridLayout->setVerticalSpacing(3);
    // The columns with the number fields share the spare width equally; the label columns take
    // none.
    const int columnStretches[] = { 0, 1, 0, 1 };
    for (int column = 0; column < 4; ++column)
        gridLayout->setColumnStretch(column, columnStretches[column]);

    const Qt::Alignment rightAligned = Qt::AlignRight | Qt::AlignVCenter;
    lblCopies = newLabel(QStringLiteral("lblCopies"), tr("Кол-во копий"), rightAligned);
    edCopies = newNumberField(QStringLiteral("edCopies"), 0, 9999, tr("Введите количество копий"));
    lblStartPage = newLabel(QStringLiteral("lblStartPage"), tr("Страница с"), rightAligned);
    edStartPage = newNumberField(QStringLiteral("edStartPage"), 1, lastPage,
                                 tr("Введите начальную страницу"));
    lblEndPage = newLabel(QStringLiteral("lblEndPage"), tr("по"), Qt::AlignCenter);
    edEndPage
        = newNumberField(QStringLiteral("edEndPage"), 1, lastPage, tr("Введите конечную страницу"));
    lblFormTypes = newLabel(QStringLiteral("lblFormTypes"), tr("Тип формы"), rightAligned);
    cmbFormTypes = new QPopComboBox(this, true);
    cmbFormTypes->setObjectName(QStringLiteral("cmbFormTypes"));
    cmbFormTypes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmbFormTypes->setProperty("necessary", tr("Введите тип формы"));
    lstOptions = new QPopListWidget(QPopListWidget::Checkable, this);
    lstOptions->setObjectName(QStringLiteral("lstOptions"));
    // Only the engine's options for now; setParameters fills the list again with the caller's
    // added.
    fillOptions(QStringList());

    gridLayout->addWidget(lblCopies, 0, 0);
    gridLayout->addWidget(edCopies, 0, 1);
    gridLayout->addWidget(lblStartPage, 1, 0);
    gridLayout->addWidget(edStartPage, 1, 1);
    gridLayout->addWidget(lblEndPage, 1, 2);
    gridLayout->addWidget(edEndPage, 1, 3);
    gridLayout->addWidget(lblFormTypes, 2, 0);
    gridLayout->addWidget(cmbFormTypes, 2, 1, 1, 3);
    gridLayout->addWidget(lstOptions, 3, 0, 1, 4);
    verticalLayout_2->addLayout(gridLayout);

    // newButton adds to this layout, so it must exist before the first button is made. The buttons
    // stand in the order of the calls below.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pbPrint = newButton(QStringLiteral("pbPrint"), tr("Печать"), &QPrnDialog::pbPrint_clicked);
    pbPreview
        = newButton(QStringLiteral("pbPreview"), tr("Просмотр"), &QPrnDialog::pbPreview_clicked);
    pbXlPrint
        = newButton(QStringLiteral("pbXlPrint"), tr("XL Печать"), &QPrnDialog::pbXlPrint_clicked);
    pbXlPreview = newButton(QStringLiteral("pbXlPreview"), tr("XL Просмотр"),
                            &QPrnDialog::pbXlPreview_clicked);
    pbCancel = newButton(QStringLiteral("pbCancel"), tr("Отмена"), &QPrnDialog::pbCancel_clicked);
    verticalLayout_2->addLayout(horizontalLayout);

    pbPrint->setFocus();
}

QLabel *QPrnDialog::newLabel(const QString &objectName, const QString &text,
                             Qt::Alignment alignment)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    label->setAlignment(alignment);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setFontWeight(label, QFont::Bold);
    return label;
}

QSelLineEdit *QPrnDialog::newNumberField(const QString &objectName, int bottom, int top,
                                         const QString &prompt)
{
    auto *field = new QSelLineEdit(this, 0);
    field->setObjectName(objectName);
    // The field is the validator's parent and deletes it. checkNumberRanges takes the bounds for
    // its message from here.
    field->setValidator(new TypedIntValidator(bottom, top, field));
    field->setProperty("necessary", prompt);
    return field;
}

QPushButton *QPrnDialog::newButton(const QString &objectName, const QString &text,
                                   void (QPrnDialog::*slot)())
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could click one
    // of them.
    button->setAutoDefault(false);
    setFontWeight(button, QFont::Bold);
    horizontalLayout->addWidget(button);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

void QPrnDialog::fillOptions(const QStringList &extraOptions)
{
    // Texts and codes alternate, so a new option needs both entries or the pairs after it shift.
    // Its code must be a bit of its own, because the ticked options travel as one number.
    QStringList options = { tr("Отчет без горизонтальных разрывов на страницы"),
                            QString::number(PrnNoPageBreaks),
                            tr("Сохранять отчет в формате Excel (xlsx)"),
                            QString::number(PrnSaveXlsx),
                            tr("Печать числовых значений в формате числа"),
                            QString::number(PrnNumbersAsNumbers),
                            tr("Переносить данные в колонках, если не помещаются"),
                            QString::number(PrnWrapColumns),
                            tr("Сохранять отчет в формате PDF"),
                            QString::number(PrnSavePdf) };
    options += extraOptions;
    lstOptions->populate(options, 2, QStringList());
}

// Meant for a newly built dialog, as showPrnDialog gives it: the bold label and the prompt dropped
// for an optional form type are not put back by a later call.
void QPrnDialog::setParameters(const QString &title, int flags, const QStringList &formTypes,
                               const QStringList &extraOptions, int checkedOptions,
                               const PrnSettings *settings)
{
    setWindowTitle(title);
    cmbFormTypes->populate(formTypes, 2);
    fillOptions(extraOptions);
    // Must follow fillOptions, which leaves every item unticked. A value of 18, that is 2 + 16,
    // ticks the xlsx and PDF rows.
    lstOptions->setCheckedFlags(checkedOptions);

    lblCopies->setVisible(flags & PrnShowCopies);
    edCopies->setVisible(flags & PrnShowCopies);
    for (QWidget *widget :
         { static_cast<QWidget *>(lblStartPage), static_cast<QWidget *>(edStartPage),
           static_cast<QWidget *>(lblEndPage), static_cast<QWidget *>(edEndPage) })
        widget->setVisible(flags & PrnShowPages);
    lblFormTypes->setVisible(flags & PrnShowFormType);
    cmbFormTypes->setVisible(flags & PrnShowFormType);
    lstOptions->setVisible(flags & PrnShowOptions);
    if ((flags & PrnShowFormType) && (flags & PrnFormTypeOptional)) {
        setFontWeight(lblFormTypes, QFont::Normal);
        cmbFormTypes->setProperty("necessary", QString());
    }

    // Only copies, pages and form type are taken from settings. The ticks come from
    // checkedOptions, and the action and sheet name are not read.
    if (settings) {
        edCopies->setText(QString::number(settings->copies));
        edStartPage->setText(QString::number(settings->startPage));
        edEndPage->setText(QString::number(settings->endPage));
        // A form type the caller asks for is never replaced by the only row.
        if (settings->formType > 0) {
            cmbFormTypes->select(QString::number(settings->formType));
            return;
        }
    } else {
        edCopies->setText(QStringLiteral("1"));
        edStartPage->setText(QStringLiteral("1"));
        edEndPage->setText(QString::number(lastPage));
    }
    // Reached only when no form type was asked for, with or without settings.
    cmbFormTypes->selectSingle();
}

void QPrnDialog::getSettings(int result, PrnSettings *settings) const
{
    if (!settings)
        return;
    // Any closing other than accept() ends here. The caller's starting values are overwritten too:
    // action PrnNone, one copy, pages 1 to 32767, no options.
    if (result != QDialog::Accepted) {
        *settings = PrnSettings();
        return;
    }
    settings->action = action;
    // Hidden fields are read as well and give back what setParameters put in them, such as 1 copy
    // when it had no settings.
    settings->copies = edCopies->text().toInt();
    settings->startPage = edStartPage->text().toInt();
    settings->endPage = edEndPage->text().toInt();
    settings->formType = cmbFormTypes->currentCode().toInt();
    settings->options = static_cast<unsigned int>(lstOptions->checkedFlags());
    // The dialog has no field for a sheet, so a name set before the call is lost; a caller that
    // wants a single sheet sets it afterwards.
    settings->sheetName.clear();
}

bool QPrnDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A key that keyAction has dealt with stops here, so the watched widget does not handle it a
    // second time.
    if (keyAction(watched, event) != KeyNone)
        return true;
    return QDialog::eventFilter(watched, event);
}

void QPrnDialog::acceptChecked()
{
    // The first check that fails ends the chain, and the dialog stays open. Ranges come before
    // page order so that visible pages are compared only once they are valid numbers.
    if (checkNecessaryFields(this) && checkNumberRanges() && checkPageOrder())
        accept();
}

bool QPrnDialog::checkPageOrder()
{
    const int start = edStartPage->text().toInt();
    const int end = edEndPage->text().toInt();
    // The start field stands for the whole range, since setParameters shows or hides the page
    // fields together. Equal pages pass: 3 to 3 is one page, 5 to 3 is refused.
    if (!edStartPage->isVisibleTo(this) || start <= end)
        return true;
    QMessageBox::critical(this, tr("Ошибка"),
                          tr("Начальная страница (%1) больше конечной (%2)").arg(start).arg(end));
    edStartPage->setFocus();
    edStartPage->selectAll();
    return false;
}

bool QPrnDialog::checkNumberRanges()
{
    for (QSelLineEdit *field : { edCopies, edStartPage, edEndPage }) {
        const auto *range = qobject_cast<const QIntValidator *>(field->validator());
        // isVisibleTo(this) asks whether the field itself was hidden, whatever the state of the
        // dialog. Hidden and disabled fields are passed over, as the user could not correct them.
        if (!field->isVisibleTo(this) || !field->isEnabled() || !range
            || field->hasAcceptableInput())
            continue;
        QMessageBox::critical(
            this, tr("Ошибка"),
            tr("Введите число от %1 до %2").arg(range->bottom()).arg(range->top()));
        field->setFocus();
        field->selectAll();
        return false;
    }
    return true;
}

void QPrnDialog::pbPrint_clicked()
{
    // Stored before the checks. If they refuse, the value stays but does no harm: the next button
    // overwrites it, and getSettings reads it only after an accept.
    action = PrnPrint;
    acceptChecked();
}

void QPrnDialog::pbPreview_clicked()
{
    action = PrnPreview;
    acceptChecked();
}

void QPrnDialog::pbXlPrint_clicked()
{
    // For both XL actions printReportFile writes the .xlsx copy whether or not PrnSaveXlsx is
    // ticked, since that copy is what gets opened.
    action = PrnXlPrint;
    acceptChecked();
}

void QPrnDialog::pbXlPreview_clicked()
{
    action = PrnXlPreview;
    acceptChecked();
}

void QPrnDialog::pbCancel_clicked()
{
    action = PrnNone;
    reject();
}

int showPrnDialog(QWidget *parent, const QString &title, int flags, const QStringList &formTypes,
                  const QStringList &extraOptions, int checkedOptions, PrnSettings *settings)
{
    QPrnDialog dialog(parent);
    dialog.setParameters(title, flags, formTypes, extraOptions, checkedOptions, settings);
    const int result = dialog.exec();
    // The closed dialog still exists here, so its fields can be read. With null settings the
    // choice is dropped and only the result is returned.
    dialog.getSettings(result, settings);
    return result;
}
