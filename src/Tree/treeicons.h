#ifndef TREEICONS_H
#define TREEICONS_H

#include <QIcon>

// What the tree column shows before a row's text.
enum class TreeIcon {
    Blank, // a row without children: keeps the texts of all levels aligned
    Minus, // an expanded row with children
    Plus // a collapsed row with children
};

// The 11 × 11 black-on-transparent picture of a tree row's state. Every tree table draws its
// levels with it, so that all of them look alike.
QIcon treeIcon(TreeIcon kind);

#endif // TREEICONS_H
