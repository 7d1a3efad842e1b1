#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "ui/widgets/PictureCache.h"

namespace zelmora::testing {
namespace {

// A picture of 4 × 1 pixels (16 bytes) in a colour of its own.
QImage picture(QRgb colour) {
    QImage image(4, 1, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool holds(PictureCache<QString>& cache, const char* key) {
    return cache.find(QString::fromLatin1(key)) != nullptr;
}

TEST(PictureCache, FindsWhatWasKeptForTheSameKeyOnly) {
    PictureCache<QString> cache(4);
    cache.keep(QStringLiteral("137"), picture(0xff0000));
    cache.keep(QStringLiteral("138"), picture(0x00ff00));
    const QImage* found = cache.find(QStringLiteral("137"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->pixel(0, 0), picture(0xff0000).pixel(0, 0));
    EXPECT_EQ(cache.find(QStringLiteral("139")), nullptr);
    // A look that cannot be copied is kept as a null picture, not drawn again and again.
    cache.keep(QStringLiteral("round"), QImage());
    ASSERT_NE(cache.find(QStringLiteral("round")), nullptr);
    EXPECT_TRUE(cache.find(QStringLiteral("round"))->isNull());
}

// Full, the cache lets go first of the pictures never shown again, then of the oldest.
TEST(PictureCache, WhenFullLetsGoOfTheUnusedFirstThenOfTheOldest) {
    PictureCache<QString> cache(3);
    cache.keep(QStringLiteral("a"), picture(1));
    cache.keep(QStringLiteral("b"), picture(2));
    cache.keep(QStringLiteral("c"), picture(3));
    ASSERT_TRUE(holds(cache, "a"));  // a and c shown again, b only once
    ASSERT_TRUE(holds(cache, "c"));
    cache.keep(QStringLiteral("d"), picture(4));
    EXPECT_FALSE(holds(cache, "b"));
    EXPECT_TRUE(holds(cache, "a"));
    EXPECT_TRUE(holds(cache, "c"));
    EXPECT_EQ(cache.size(), 3);
    // Now every one was shown again (d just now): a, the oldest, goes.
    ASSERT_TRUE(holds(cache, "d"));
    cache.keep(QStringLiteral("e"), picture(5));
    EXPECT_FALSE(holds(cache, "a"));
    EXPECT_TRUE(holds(cache, "c"));
    EXPECT_TRUE(holds(cache, "d"));
    EXPECT_TRUE(holds(cache, "e"));
}

// The bytes count what is kept: a key kept again replaces its picture, and a picture that would
// pass the limit makes room first.
TEST(PictureCache, KeepsItsBytesWithinTheLimit) {
    PictureCache<QString> cache(100, 48);
    cache.keep(QStringLiteral("a"), picture(1));
    cache.keep(QStringLiteral("a"), picture(2));
    EXPECT_EQ(cache.bytes(), 16);
    EXPECT_EQ(cache.find(QStringLiteral("a"))->pixel(0, 0), picture(2).pixel(0, 0));
    cache.keep(QStringLiteral("b"), picture(3));
    cache.keep(QStringLiteral("c"), picture(4));
    EXPECT_EQ(cache.bytes(), 48);
    cache.keep(QStringLiteral("d"), picture(5));
    EXPECT_LE(cache.bytes(), 48);
    EXPECT_TRUE(holds(cache, "a"));  // found again above
    EXPECT_TRUE(holds(cache, "d"));
    cache.setMaxBytes(16);
    cache.keep(QStringLiteral("e"), picture(6));
    EXPECT_EQ(cache.bytes(), 16);
    EXPECT_EQ(cache.size(), 1);
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0);
    EXPECT_FALSE(holds(cache, "e"));
}

}  // namespace
}  // namespace zelmora::testing
