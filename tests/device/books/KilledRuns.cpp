/*
 * Replays one piece of work again and again, each time in a child process on its own folder copy
 * and killed one write later, then checks the list of states left behind. The whole-or-nothing
 * check is the stepwise one with two steps.
 */
#include "tests/device/books/KilledRuns.h"

#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace kasomir::test::writekiller {

QStringList expectWholeOrNothing(const QString& folder, const QString& before, const QString& after,
                                 const std::function<void(const QString& copy, int killAt)>& run,
                                 const std::function<QString(const QString& folder)>& state)
{
    return expectStepByStep(folder, {before, after}, run, state);
}

QStringList expectStepByStep(const QString& folder, const QStringList& steps,
                             const std::function<void(const QString& copy, int killAt)>& run,
                             const std::function<QString(const QString& folder)>& state)
{
    // The fast style forks right at the statement, so the child has the open fixture and the
    // captured variables as they are.
    GTEST_FLAG_SET(death_test_style, "fast");
    QStringList found;
    bool completed = false;
    // The bound ends the loop when no run ever finishes; `completed` then fails the test.
    for (int killAt = 1; !completed && killAt < 300; ++killAt) {
        SCOPED_TRACE(killAt);
        QTemporaryDir copy;
        testfiles::copyFolder(folder, copy.path());
        int status = 0;
        EXPECT_EXIT(
            {
                run(copy.path(), killAt);
                _exit(0);
            },
            [&status](int s) {
                status = s;
                return WIFSIGNALED(s) ? WTERMSIG(s) == SIGKILL : WIFEXITED(s) && WEXITSTATUS(s) == 0;
            },
            "");
        completed = WIFEXITED(status);
        found << state(copy.path());
    }
    EXPECT_TRUE(completed);
    if (found.isEmpty())
        return found;
    EXPECT_EQ(found.first(), steps.first());
    EXPECT_EQ(found.last(), steps.last());
    qsizetype reached = 0;
    for (qsizetype i = 0; i < found.size(); ++i) {
        // Searching from `reached` allows repeats but no way back: for steps A, B, C the states A,
        // B, B, C pass, while in A, C, B the last gives -1.
        const qsizetype step = steps.indexOf(found[i], reached);
        EXPECT_GE(step, reached) << "killed before write " << i + 1 << ": " << found[i].toStdString()
                                 << " is no step after " << steps[reached].toStdString();
        if (step >= reached)
            reached = step;
    }
    return found;
}

} // namespace kasomir::test::writekiller
