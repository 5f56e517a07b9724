#ifndef XKEYS_H
#define XKEYS_H

#include <QObject>

class QLibrary;
class QWidget;

// Keys pressed and buttons clicked as a user presses them on an X display: through the server's
// test extension, from where they reach the program as the keyboard's and the mouse's do, to the
// window that has the focus or to the list that holds the keyboard while it is open. Offscreen
// keys sent to a widget pass over that way.
class XKeys : public QObject
{
public:
    XKeys();
    ~XKeys() override;
    XKeys(const XKeys &) = delete;
    XKeys &operator=(const XKeys &) = delete;

    // Whether the display and its test extension can be used.
    bool ready() const;
    // Presses and releases key (Esc, Tab, Return, Space, Down, Up, Right, F4), modifiers held
    // around it; true once the program has taken the key's release, whatever it did with the key.
    bool click(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Presses and releases key without waiting for the program: for a key that opens a modal
    // window, which keeps the key's release from the window it was pressed in.
    bool strike(Qt::Key key);
    // Types text of digits, small Latin letters and blanks, a key for each character; true once
    // the program has taken every key.
    bool type(const QString &text);
    // Clicks the left button over the middle of widget; true once the program has taken the
    // button's release.
    bool clickMouse(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void press(unsigned long keysym, bool down);
    bool waitForReleases(int count);

    QLibrary *x11 = nullptr;
    QLibrary *xtst = nullptr;
    void *display = nullptr;
    int releases = 0; // of keys from the display, as the program took them
    int buttonReleases = 0; // of mouse buttons from the display
};

#endif // XKEYS_H
