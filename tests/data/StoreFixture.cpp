#include "tests/data/StoreFixture.h"

#include "tools/InitDb.h"

namespace kasomir::test {

std::vector<DatabaseKind> storeKinds()
{
#if __has_include("data/dbf/DbfModule.h")
    return {DatabaseKind::Mdb, DatabaseKind::Dbf};
#else
    return {DatabaseKind::Mdb};
#endif
}

std::string kindName(const testing::TestParamInfo<DatabaseKind>& info)
{
    return info.param == DatabaseKind::Dbf ? "Dbf" : "Mdb";
}

void StoreTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    createDatabase(GetParam(), dir.path(), demo);
}

} // namespace kasomir::test
