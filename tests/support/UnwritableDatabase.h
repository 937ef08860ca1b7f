#pragma once

#include "data/Database.h"
#include "data/dbf/DbfJournal.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace kasomir::test {

// Makes the database of a folder refuse writes until release(): another program holds the
// SQLite database's lock (by default an exclusive one; "BEGIN IMMEDIATE" still lets readers in);
// for the DBF tables no file grows past the tables' step journal, as on a disk that is full but
// for a few bytes (a small file beside the tables can still be written).
class UnwritableDatabase {
public:
    ~UnwritableDatabase() { release(); }

    void lock(DatabaseKind kind, const QString& folder, const char* sqliteLock = "BEGIN EXCLUSIVE")
    {
        if (kind == DatabaseKind::Dbf) {
            std::signal(SIGXFSZ, SIG_IGN);
            setFileSizeLimit(rlim_t(QFileInfo(QDir(folder).filePath(DbfJournal::fileName())).size()));
            full_ = true;
            return;
        }
        other_ = std::make_unique<Database>();
        other_->open(int(DatabaseKind::Mdb), folder);
        other_->execute(QString::fromLatin1(sqliteLock));
    }
    void release()
    {
        if (full_)
            setFileSizeLimit(RLIM_INFINITY);
        full_ = false;
        if (other_)
            other_->execute(QStringLiteral("ROLLBACK"));
        other_.reset();
    }
    bool locked() const { return full_ || other_; }

private:
    static void setFileSizeLimit(rlim_t bytes)
    {
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }

    std::unique_ptr<Database> other_;
    bool full_ = false;
};

} // namespace kasomir::test
