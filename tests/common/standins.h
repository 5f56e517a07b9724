#ifndef STANDINS_H
#define STANDINS_H

#include <QString>
#include <QStringList>

// Recording stand-ins of outside programs, put first on PATH while the object lives. Each call
// appends its arguments, one per line, and a line "---" to <dir>/<program>.log.
class ProgramStandIns
{
public:
    // dir holds the scripts and logs.
    explicit ProgramStandIns(const QString &dir);
    ~ProgramStandIns();
    ProgramStandIns(const ProgramStandIns &) = delete;
    ProgramStandIns &operator=(const ProgramStandIns &) = delete;

    // A stand-in of soffice: a --convert-to call writes <outdir>/<base>.<format> (a copy of
    // the source for "xml" and "fods", the text "PDF" otherwise); the source's existence is logged
    // as
    // "[exists]" after the arguments and the source copied to <dir>/soffice.log.source.
    void addSoffice();
    // A stand-in of soffice that leaves every --convert-to call to LibreOffice itself and opens
    // no window: a window's call is logged, the existence of its file as "[exists]", and the
    // file copied to <dir>/soffice.log.source.
    void addSofficeWindow();
    // A stand-in of lp: the PDF files it is given, after its options, are also copied to
    // <dir>/printed.pdf, joined into one when there are several.
    void addLp();
    // A stand-in of the desktop's opener xdg-open that ends with exitCode.
    void addXdgOpen(int exitCode);
    // Only the stand-ins stay on PATH: the real programs are not found.
    void hideOtherPrograms();

    // A stand-in of any program: body runs after its call is logged, and it ends with exitCode.
    void writeScript(const QString &name, const QString &body, int exitCode = 0);

    // The argument lists of the calls so far.
    QList<QStringList> calls(const QString &program) const;

    QString dir;

private:
    QByteArray m_savedPath;
};

#endif // STANDINS_H
