/*
 * Reads a settings file into a tree of nodes, one per line, and writes the tree back in the same
 * order. load() feeds each line to parseLine(), which hangs sections under the root and the lines
 * after them under that section, and returns the section to pass to the next call. value() and
 * setValue() search the whole tree, so keys before the first section and inside one are found
 * alike.
 */
#include "qinifile.h"

#include <QFile>

// The parent takes the node as first child only if it has none yet; later children are reached
// through the sibling chain, which addNode() extends at its end.
QIniNode::QIniNode(const QString &name, QIniNode *previous, QIniNode *next, QIniNode *parent)
    : name(name)
    , previous(previous)
    , next(next)
    , parent(parent)
{
    if (previous)
        previous->next = this;
    if (next)
        next->previous = this;
    if (parent && !parent->firstChild)
        parent->firstChild = this;
}

// Destroys the node's children and also the siblings after it. The previous sibling's link is left
// as it is, so a single node must go through removeNode(), which unlinks it first.
QIniNode::~QIniNode()
{
    delete firstChild;
    // Deleting the siblings one after another keeps the recursion depth flat for long files.
    QIniNode *sibling = next;
    next = nullptr;
    while (sibling) {
        QIniNode *following = sibling->next;
        sibling->next = nullptr;
        sibling->previous = nullptr;
        if (sibling->parent && sibling->parent->firstChild == sibling)
            sibling->parent->firstChild = nullptr;
        delete sibling;
        sibling = following;
    }
    if (parent && parent->firstChild == this)
        parent->firstChild = nullptr;
}

QIniFile::QIniFile()
    : root(new QIniNode(QStringLiteral("RootVarForThisFile"), nullptr, nullptr, nullptr))
{ }

QIniFile::~QIniFile()
{
    delete root;
}

bool QIniFile::load(const QString &fileName)
{
    // Cleared before opening, so a file that cannot be opened leaves an empty tree, not the old
    // settings.
    clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    QIniNode *section = nullptr;
    while (!file.atEnd()) {
        // Whole lines, however long: a piece of a long value must never parse as a key of its own.
        QByteArray line = file.readLine();
        const int zero = line.indexOf('\0');
        if (zero >= 0)
            line.truncate(zero);
        if (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        section = parseLine(QString::fromLocal8Bit(line), section);
    }
    file.close();
    return true;
}

bool QIniFile::save(const QString &fileName)
{
    // An empty tree is refused before the file is opened, because opening for writing would
    // truncate what is on disk.
    if (!root->firstChild)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (QIniNode *node = root->firstChild; node; node = node->next)
        writeNode(node, &file);
    file.close();
    return true;
}

QString QIniFile::value(const QString &key)
{
    const QIniNode *node = find(nullptr, key);
    if (!node || node->value.isEmpty())
        return QString();
    return node->value;
}

// The default stands in for a missing or empty key only; text that is no number, such as "abc",
// gives 0.
int QIniFile::intValue(const QString &key, int defaultValue)
{
    const QString text = value(key);
    return text.isEmpty() ? defaultValue : text.toInt();
}

void QIniFile::setValue(const QString &key, const QString &value)
{
    QIniNode *node = find(nullptr, key);
    if (!node)
        node = addNode(nullptr, key);
    node->value = value;
}

// Compares a child before searching its own children, and those before its next sibling. Index
// counts from 0 within one sibling list, so startAfter -1 skips nothing, while 1 passes over the
// first two children and what is under them.
QIniNode *QIniFile::find(QIniNode *parent, const QString &name, bool recursive, int startAfter,
                         int *foundIndex)
{
    if (!parent)
        parent = root;
    int index = 0;
    for (QIniNode *child = parent->firstChild; child; child = child->next, ++index) {
        if (index <= startAfter)
            continue;
        if (child->name == name) {
            if (foundIndex)
                *foundIndex = index;
            return child;
        }
        if (recursive && child->firstChild) {
            if (QIniNode *found = find(child, name, true, startAfter, foundIndex))
                return found;
        }
    }
    return nullptr;
}

QIniNode *QIniFile::findOrCreate(QIniNode *parent, const QString &name, bool recursive,
                                 int startAfter, int *foundIndex)
{
    QIniNode *node = find(parent, name, recursive, startAfter, foundIndex);
    return node ? node : addNode(parent, name);
}

QIniNode *QIniFile::addNode(QIniNode *parent, const QString &name)
{
    if (!parent)
        parent = root;
    return new QIniNode(name, lastChild(parent), nullptr, parent);
}

QIniNode *QIniFile::findLast(QIniNode *parent, const QString &name)
{
    QIniNode *last = nullptr;
    int position = 0;
    while (QIniNode *found = find(parent, name, false, position, &position))
        last = found;
    return last;
}

void QIniFile::clear()
{
    delete root->firstChild;
    root->firstChild = nullptr;
}

QIniNode *QIniFile::lastChild(QIniNode *node)
{
    if (!node)
        return nullptr;
    QIniNode *child = node->firstChild;
    while (child && child->next)
        child = child->next;
    return child;
}

void QIniFile::removeNode(QIniNode *node)
{
    if (!node)
        return;
    if (node->parent && node->parent->firstChild == node)
        node->parent->firstChild = node->next;
    if (node->previous)
        node->previous->next = node->next;
    if (node->next)
        node->next->previous = node->previous;
    // The destructor deletes whatever next still points to; without this cut, removing one key
    // would take the rest of its section with it.
    node->next = nullptr;
    node->previous = nullptr;
    node->parent = nullptr;
    delete node;
}

void QIniFile::setNodeValue(QIniNode *node, const QString &value)
{
    if (node)
        node->value = value;
}

void QIniFile::setNodeNameIfEmpty(QIniNode *node, const QString &name)
{
    if (node && node->name.isEmpty())
        node->name = name;
}

// Names keep the line as written, brackets and blanks included: "a = b" gives the name "a " and
// the value " b". Lines before the first section arrive with a null section, which addNode() takes
// as the root.
QIniNode *QIniFile::parseLine(const QString &line, QIniNode *section)
{
    if (line.startsWith(QLatin1Char('[')))
        return addNode(nullptr, line);
    if (!line.contains(QLatin1Char('='))) {
        addNode(section, line)->comment = true;
        return section;
    }
    // Only the first "=" separates: passwords and connection texts hold "=" themselves.
    const int separator = line.indexOf(QLatin1Char('='));
    addNode(section, line.left(separator))->value = line.mid(separator + 1);
    return section;
}

void QIniFile::writeNode(QIniNode *node, QIODevice *device)
{
    // A comment node came from a line without "=", so it must be written back without one; blank
    // lines survive this way too.
    if (node->comment) {
        device->write(QStringLiteral("%1\n").arg(node->name).toLocal8Bit());
    } else if (node->name.startsWith(QLatin1Char('['))) {
        device->write(QStringLiteral("%1\n").arg(node->name).toLocal8Bit());
        for (QIniNode *child = node->firstChild; child; child = child->next)
            writeNode(child, device);
    } else {
        device->write(QStringLiteral("%1=%2\n").arg(node->name, node->value).toLocal8Bit());
    }
}
