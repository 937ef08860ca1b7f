#pragma once

#include <QString>

struct sqlite3;

namespace kasomir {

// Registers the SQLite virtual-table module "dbf" on `db`; its tables are the .dbf files of `folder`.
//
//   CREATE VIRTUAL TABLE temp.artikli USING dbf(artikli)
//
// opens the file of the folder named artikli.dbf in any letter case (ARTIKLI.DBF, Artikli.dbf).
// The argument is a bare table name, never a path. A missing or damaged file makes the CREATE fail
// with the file's error. Columns: C -> TEXT (trailing blanks trimmed), N with decimals, B, Y -> REAL,
// N without decimals, I -> INTEGER, L -> INTEGER 0/1, D -> TEXT 'YYYY-MM-DD',
// T -> TEXT 'YYYY-MM-DD HH:MM:SS'; NULL where the field's null flag is set. rowid is the record
// number from 1. Rows marked deleted are hidden; DELETE marks a row deleted. INSERT, UPDATE and
// DELETE write to the file at once and are not undone by ROLLBACK. Dropping the virtual table
// leaves the file alone. Throws DbfError when the module cannot be registered.
void registerDbfModule(sqlite3* db, const QString& folder);

} // namespace kasomir
