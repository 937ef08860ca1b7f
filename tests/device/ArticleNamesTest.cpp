/*
 * Pins the fixed-width name field that articleNameField builds for each model code. The
 * Windows-1251 text is cut or padded, and for models 1 and 5 also passes through kodiraj. The
 * field is 33 bytes for model 4, 37 for models 1 and 5, and 38 for models 2 and 3.
 */
#include "device/ArticleNames.h"

#include "device/DeviceCharset.h"

#include <QString>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kasomir;

namespace {

QByteArray zeros(qsizetype n)
{
    return QByteArray(n, '\0');
}

} // namespace

TEST(ArticleNameField, LaysOutTheNamePerModel)
{
    const QString name = QStringLiteral("ХЛЕБ");
    const QByteArray cp = "\xD5\xCB\xC5\xC1";
    EXPECT_EQ(articleNameField(4, name), cp + zeros(29));
    EXPECT_EQ(articleNameField(1, name), kodiraj(cp) + zeros(32) + '\xFF');
    EXPECT_EQ(articleNameField(5, name), articleNameField(1, name));
    EXPECT_EQ(articleNameField(2, name), cp + zeros(34));
    EXPECT_EQ(articleNameField(3, name), cp + zeros(34));
    EXPECT_EQ(articleNameField(1, name).left(4).toHex(' '), QByteArray("95 8b 85 81"));
}

TEST(ArticleNameField, CutsLongNamesAndSplitsTheModel3Lines)
{
    const QString name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789xyz"); // 39 characters
    const QByteArray bytes = name.toLatin1();
    EXPECT_EQ(articleNameField(4, name), bytes.left(32) + '\0');
    EXPECT_EQ(articleNameField(1, name), bytes.left(36) + '\xFF');
    EXPECT_EQ(articleNameField(2, name), bytes.left(37) + '\0');
    // Model 3 gets two lines of 18 characters, each closed by a zero: 2 * 19 = 38 bytes, so the
    // last 3 of the 39 characters are dropped.
    EXPECT_EQ(articleNameField(3, name), bytes.left(18) + '\0' + bytes.mid(18, 18) + '\0');
    EXPECT_EQ(articleNameField(3, u"KRATKO"), QByteArray("KRATKO") + zeros(13) + zeros(19));
}

TEST(ArticleNameField, EmptyNameOnModels1And5IsAllFiller)
{
    // Unlike a short name, which is padded with zeros up to one closing FF, an empty one fills all
    // 37 bytes with FF.
    EXPECT_EQ(articleNameField(1, u""), QByteArray(37, '\xFF'));
    EXPECT_EQ(articleNameField(5, u""), QByteArray(37, '\xFF'));
    EXPECT_EQ(articleNameField(4, u""), zeros(33));
    EXPECT_EQ(articleNameField(2, u""), zeros(38));
    EXPECT_EQ(articleNameField(3, u""), zeros(38));
    EXPECT_THROW(articleNameField(0, u"X"), std::invalid_argument);
}
