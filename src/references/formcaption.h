#ifndef FORMCAPTION_H
#define FORMCAPTION_H

#include <QString>

class QLabel;
class QWidget;

// The caption of a form field, aligned right and vertically centred; bold for a required field.
QLabel *formCaption(QWidget *panel, const QString &text, bool required, int minimumWidth = 0);

#endif // FORMCAPTION_H
