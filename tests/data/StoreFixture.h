#pragma once

#include "data/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kasomir::test {

// The database kinds this build serves; every storage test runs once per kind.
std::vector<DatabaseKind> storeKinds();
std::string kindName(const testing::TestParamInfo<DatabaseKind>& info);

// A temporary folder with a freshly created database of the test's kind.
class StoreTest : public testing::TestWithParam<DatabaseKind> {
protected:
    void SetUp() override;
    int tipBaze() const { return int(GetParam()); }
    QString folder() const { return dir.path(); }

    QTemporaryDir dir;
    bool demo = true;
};

} // namespace kasomir::test
