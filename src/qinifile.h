#ifndef QINIFILE_H
#define QINIFILE_H

#include <QString>

class QIODevice;

// One line of a settings file: a key, a section or a comment.
// A node owns its first child and its next sibling.
class QIniNode
{
public:
    QIniNode(const QString &name, QIniNode *previous, QIniNode *next, QIniNode *parent);
    ~QIniNode();

    QIniNode(const QIniNode &) = delete;
    QIniNode &operator=(const QIniNode &) = delete;

    QString name;
    QString value;
    bool comment = false;
    QIniNode *previous = nullptr;
    QIniNode *next = nullptr;
    QIniNode *firstChild = nullptr;
    QIniNode *parent = nullptr;
};

// The settings file in memory; a key is found by its name in any section, the first one wins.
class QIniFile
{
public:
    QIniFile();
    ~QIniFile();

    QIniFile(const QIniFile &) = delete;
    QIniFile &operator=(const QIniFile &) = delete;

    bool load(const QString &fileName);
    bool save(const QString &fileName);

    QString value(const QString &key);
    int intValue(const QString &key, int defaultValue);
    void setValue(const QString &key, const QString &value);

    QIniNode *find(QIniNode *parent, const QString &name, bool recursive = true,
                   int startAfter = -1, int *foundIndex = nullptr);
    QIniNode *findOrCreate(QIniNode *parent, const QString &name, bool recursive = true,
                           int startAfter = -1, int *foundIndex = nullptr);
    QIniNode *addNode(QIniNode *parent, const QString &name);
    QIniNode *findLast(QIniNode *parent, const QString &name);
    void clear();

    static QIniNode *lastChild(QIniNode *node);
    static void removeNode(QIniNode *node);
    static void setNodeValue(QIniNode *node, const QString &value);
    static void setNodeNameIfEmpty(QIniNode *node, const QString &name);

    QIniNode *parseLine(const QString &line, QIniNode *section);
    void writeNode(QIniNode *node, QIODevice *device);

    QIniNode *root;
};

#endif // QINIFILE_H
