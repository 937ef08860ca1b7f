#pragma once

#include "data/dbf/DbfLayout.h"

#include <QString>

namespace kasomir::dbf {

// Checks, before the records are read into memory, that the file really holds the records its
// header counts: a file of the right length whose records lie in a hole (a sparse file, or one
// whose header count was damaged and its length then made to match) holds no data where a
// record begins. Throws DbfError naming `file`. `fd` is the open file; `header` its parsed header.
void checkRecordsHeld(int fd, const Header& header, const QString& file);

} // namespace kasomir::dbf
