#ifndef XKEYS_H
#define XKEYS_H

#include <QObject>

class QLibrary;

// Keys pressed as a user presses them on an X display: through the server's test extension,
// from where they reach the program as the keyboard's do, to the window that has the focus or
// to the list that holds the keyboard while it is open. Offscreen keys sent to a widget pass
// over that way.
class XKeys : public QObject
{
public:
    XKeys();
    ~XKeys() override;
    XKeys(const XKeys &) = delete;
    XKeys &operator=(const XKeys &) = delete;

    // Whether the display and its test extension can be used.
    bool ready() const;
    // Presses and releases key (Esc, Tab, Return, the arrows, F4), modifiers held around it;
    // true once the program has taken the key's release, whatever it did with the key.
    bool click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void press(unsigned long keysym, bool down);

    QLibrary *x11 = nullptr;
    QLibrary *xtst = nullptr;
    void *display = nullptr;
    int releases = 0; // of keys from the display, as the program took them
};

#endif // XKEYS_H
