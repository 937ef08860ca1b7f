#pragma once

#include <QString>

namespace kasomir::test::writekiller {

// This test program's own write, pwrite, fsync and fdatasync, which the database engines' and
// the article file's writes and syncs go through: after arm(folder, n) the n-th write to a file
// of that folder kills the process with SIGKILL before it is made, as a program killed between
// two of its writes would be. With n = 0 the writes are only counted. Syncs of the folder's files are counted.
void arm(const QString& folder, int n);
int writes();
int syncs();

} // namespace kasomir::test::writekiller
