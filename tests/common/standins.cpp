/*
 * Puts shell scripts named after real programs into a directory at the front of PATH, so that
 * whatever starts those programs by name runs the scripts. Each script logs its arguments, one per
 * line with "---" closing the run, and calls() reads that log back. PATH belongs to the whole
 * process and is put back on destruction, so nested instances must end in reverse order.
 */
#include "standins.h"

#include <QDir>
#include <QFile>

ProgramStandIns::ProgramStandIns(const QString &dir)
    : dir(dir)
    , m_savedPath(qgetenv("PATH"))
{
    QDir().mkpath(dir);
    qputenv("PATH", QFile::encodeName(dir) + ':' + m_savedPath);
}

ProgramStandIns::~ProgramStandIns()
{
    qputenv("PATH", m_savedPath);
}

void ProgramStandIns::writeScript(const QString &name, const QString &body, int exitCode)
{
    const QString path = QDir(dir).filePath(name);
    QFile script(path);
    script.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The script's own PATH omits dir, so a body naming its own program reaches the installed one
    // instead of calling itself.
    script.write("#!/bin/sh\nPATH=/usr/bin:/bin\nlog='"
                 + QFile::encodeName(QDir(dir).filePath(name + ".log"))
                 + "'\n{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> \"$log\"\n"
                 + body.toUtf8() + "echo --- >> \"$log\"\nexit " + QByteArray::number(exitCode)
                 + '\n');
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

void ProgramStandIns::addSoffice()
{
    // With --convert-to xlsx:Filter and a source a/b.xml, format is xlsx and the output is b.xlsx
    // in outdir.
    writeScript(QStringLiteral("soffice"), QStringLiteral(R"(for last; do :; done
[ -f "$last" ] && echo '[exists]' >> "$log" && cp "$last" "$log.source"
outdir=; format=; prev=
for a in "$@"; do
    case "$prev" in --outdir) outdir=$a ;; --convert-to) format=${a%%:*} ;; esac
    prev=$a
done
if [ -n "$format" ]; then
    base=$(basename "$last"); base=${base%.*}
    case "$format" in xml|fods) cp "$last" "$outdir/$base.$format" ;; *) printf PDF > "$outdir/$base.$format" ;; esac
fi
)"));
}

void ProgramStandIns::addSofficeWindow()
{
    // A conversion goes to the installed soffice; its early exit skips the common ending, so it
    // writes "---" itself.
    writeScript(QStringLiteral("soffice"), QStringLiteral(R"(case " $* " in *" --convert-to "*)
    soffice "$@"; status=$?; echo --- >> "$log"; exit $status ;;
esac
for last; do :; done
[ -f "$last" ] && echo '[exists]' >> "$log" && cp "$last" "$log.source"
)"));
}

void ProgramStandIns::addLp()
{
    // Options are logged before shift drops them; each run overwrites printed.pdf.
    writeScript(
        QStringLiteral("lp"),
        QStringLiteral("while [ \"$1\" = -n ]; do shift 2; done\n"
                       "if [ $# -eq 1 ]; then cp \"$1\" '%1'; else pdfunite \"$@\" '%1'; fi\n")
            .arg(QDir(dir).filePath(QStringLiteral("printed.pdf"))));
}

void ProgramStandIns::addXdgOpen(int exitCode)
{
    writeScript(QStringLiteral("xdg-open"), QString(), exitCode);
}

void ProgramStandIns::hideOtherPrograms()
{
    qputenv("PATH", QFile::encodeName(dir));
}

// Without a log the list is empty; empty arguments are dropped, and a run lacking its "---" is
// left out.
QList<QStringList> ProgramStandIns::calls(const QString &program) const
{
    QFile log(QDir(dir).filePath(program + QStringLiteral(".log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> calls;
    QStringList current;
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line == QLatin1String("---")) {
            calls.append(current);
            current.clear();
        } else if (!line.isEmpty()) {
            current.append(line);
        }
    }
    return calls;
}
