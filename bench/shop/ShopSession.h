#pragma once

#include "data/Database.h"

#include <QDateTime>
#include <QString>

#include <map>

namespace kasomir::bench {

// The actions of a shop's day as the program runs them, each timed on the wall clock (ms), and
// the process's resident and peak memory (MB) at the end.
using Figures = std::map<QString, double>;

// One run of the program on the store in `databaseFolder`, on a cash register simulator and
// the virtual clock at `now`, settings and owner file in `workFolder`: start-up until "&KASA" is
// usable, the log-in, "&KASOMIR" until the screen's opening is acknowledged, the first line of
// the bill (from Enter until it is booked), the bill paid, the first line of the next bill, F9
// until the bills list is shown, "&ARTIKLI" until the catalogue is shown, and the daily turnover
// of the last day from the print button until its pages are laid out.
// Throws std::runtime_error naming the step that did not happen.
Figures runShopSession(DatabaseKind kind, const QString& databaseFolder, const QString& workFolder, const QDateTime& now);

} // namespace kasomir::bench
