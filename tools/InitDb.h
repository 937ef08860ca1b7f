#pragma once

#include "data/Database.h"

#include <QString>

namespace kasomir {

// Creates the store's empty database of that kind in the folder (made when missing): the
// thirteen tables with their columns, required columns and unique keys. A folder that already
// holds a database (kasa.mdb, or any of the tables' DBF files) is refused with DataError and
// left as it was. With demo, the database gets the demo data of insertDemoData.
void createDatabase(DatabaseKind kind, const QString& folder, bool demo);

// The demo installation: tax groups 0..8, two operators, articles (one with a bill of
// materials), ten free tables, places, partners and article groups.
void insertDemoData(Database& db);

} // namespace kasomir
