#ifndef KLADRINDEX_H
#define KLADRINDEX_H

// The KLADR directory of the natural-persons address field. Nothing loads it yet, so it stays
// empty.
class KladrIndex
{
public:
    KladrIndex() = default;
    ~KladrIndex() = default;

    KladrIndex(const KladrIndex &) = delete;
    KladrIndex &operator=(const KladrIndex &) = delete;
};

#endif // KLADRINDEX_H
