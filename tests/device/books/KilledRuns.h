#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kasomir::test::writekiller {

// Runs `run` on a fresh copy of the database folder in a child process, killed before its
// first write to the copy, then before its second, and so on until one run ends by itself
// (`run` arms the killer with the number it is given once the database is open). The states
// that `state` reads of each copy afterwards, in order; the test fails unless each run was
// killed or ended well, and unless they are `before` up to some run and `after` from it on,
// ending with `after`: the work lands whole or not at all, and once landed it stays.
QStringList expectWholeOrNothing(const QString& folder, const QString& before, const QString& after,
                                 const std::function<void(const QString& copy, int killAt)>& run,
                                 const std::function<QString(const QString& folder)>& state);

// The same for work that lands in steps, each whole or not at all: the states must be `steps[0]`
// first and the last of `steps` at the end, each one of `steps` and none before the state of
// the run before it.
QStringList expectStepByStep(const QString& folder, const QStringList& steps,
                             const std::function<void(const QString& copy, int killAt)>& run,
                             const std::function<QString(const QString& folder)>& state);

} // namespace kasomir::test::writekiller
