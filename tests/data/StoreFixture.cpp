/*
 * Builds the database that each storage test starts from, in a temporary folder.
 */
#include "tests/data/StoreFixture.h"

#include "tools/InitDb.h"

namespace kasomir::test {

std::vector<DatabaseKind> storeKinds()
{
    return {DatabaseKind::Mdb, DatabaseKind::Dbf};
}

std::string kindName(const testing::TestParamInfo<DatabaseKind>& info)
{
    return info.param == DatabaseKind::Dbf ? "Dbf" : "Mdb";
}

void StoreTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // demo is read here, so a subclass must set it before calling this.
    createDatabase(GetParam(), dir.path(), demo);
}

} // namespace kasomir::test
