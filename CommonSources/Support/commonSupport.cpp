/*
 * Fills two parallel lists of Russian month names, nominative and genitive, which stay empty until
 * initMonthNames has run, so it has to be called before any date text is built.
 */
#include "commonSupport.h"

namespace spaceCommonSupport {

QStringList monthNames;
QStringList monthNamesGenitive;

void initMonthNames()
{
    monthNames = QStringList { QStringLiteral("Январь"),   QStringLiteral("Февраль"),
                               QStringLiteral("Март"),     QStringLiteral("Апрель"),
                               QStringLiteral("Май"),      QStringLiteral("Июнь"),
                               QStringLiteral("Июль"),     QStringLiteral("Август"),
                               QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"),
                               QStringLiteral("Ноябрь"),   QStringLiteral("Декабрь") };
    // Must keep the order of the list above, since a month number minus one indexes either list:
    // for month 3, index 2 gives "Март" there and "Марта" here.
    monthNamesGenitive = QStringList { QStringLiteral("Января"),   QStringLiteral("Февраля"),
                                       QStringLiteral("Марта"),    QStringLiteral("Апреля"),
                                       QStringLiteral("Мая"),      QStringLiteral("Июня"),
                                       QStringLiteral("Июля"),     QStringLiteral("Августа"),
                                       QStringLiteral("Сентября"), QStringLiteral("Октября"),
                                       QStringLiteral("Ноября"),   QStringLiteral("Декабря") };
}

} // namespace spaceCommonSupport
