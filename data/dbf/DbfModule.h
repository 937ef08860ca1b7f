#pragma once

#include <QString>

struct sqlite3;

namespace kasomir {

// Registers the SQLite virtual-table module "dbf" on `db`; its tables are the .dbf files of `folder`.
// First the steps a killed program left in the folder's step journal are completed (DbfJournal).
//
//   CREATE VIRTUAL TABLE temp.prodato USING dbf(prodato, 'godina brrac', 'rbr')
//
// opens the file of the folder named prodato.dbf in any letter case (PRODATO.DBF, Prodato.dbf).
// The first argument is a bare table name, never a path; each further one lists the fields of an
// index. Equality and range constraints on an index's leading fields, and an ORDER BY of its
// numeric or date fields, are answered from the index; every other statement reads the records
// in order. Columns are decoded only when SQLite asks for them. A missing or damaged file makes the CREATE fail
// with the file's error. Columns: C -> TEXT (trailing blanks trimmed), N with decimals, B, Y -> REAL,
// N without decimals, I -> INTEGER, L -> INTEGER 0/1, D -> TEXT 'YYYY-MM-DD',
// T -> TEXT 'YYYY-MM-DD HH:MM:SS'; NULL where the field's null flag is set. rowid is the record
// number from 1. Rows marked deleted are hidden; DELETE marks a row deleted. INSERT, UPDATE and
// DELETE take part in SQLite's transactions and savepoints: a transaction's writes stay in
// memory (every statement sees them) until it commits, when the changes of all its tables go
// into the step journal in one synced entry and then into the files; a rollback forgets them.
// Dropping the virtual table leaves the file alone.
// The functions dbf_rows('prodato') and dbf_last_rowid('prodato') give what count(*) and
// max(rowid) over the virtual table of that name give, without reading its records once the
// table was read through (for an index, or by the first of these calls).
// Throws DbfError when the module cannot be registered or the journal cannot be completed.
void registerDbfModule(sqlite3* db, const QString& folder);

} // namespace kasomir
