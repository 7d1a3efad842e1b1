#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QStringList>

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

QStringList keptKeys(const PictureCache<QString>& cache) {
    QStringList keys = cache.keys();
    keys.sort();
    return keys;
}

// With a limit of recent pictures, those not held are the last ones kept or found; the held ones
// (a countdown) stay whatever comes after them.
TEST(PictureCache, WithARecentLimitKeepsTheHeldOnesAndTheLastUsedOthers) {
    PictureCache<QString> cache(100);
    cache.setMaxRecent(2);
    cache.keep(QStringLiteral("t1"), picture(1), true);
    cache.keep(QStringLiteral("a"), picture(2));
    cache.keep(QStringLiteral("t2"), picture(3));
    cache.hold(QStringLiteral("t2"));
    cache.keep(QStringLiteral("b"), picture(4));
    ASSERT_NE(cache.find(QStringLiteral("a")), nullptr);  // a used after b
    cache.keep(QStringLiteral("c"), picture(5));
    EXPECT_EQ(keptKeys(cache), QStringList({"a", "c", "t1", "t2"}));
    cache.keep(QStringLiteral("d"), picture(6));
    cache.keep(QStringLiteral("e"), picture(7));
    EXPECT_EQ(keptKeys(cache), QStringList({"d", "e", "t1", "t2"}));
    EXPECT_EQ(cache.bytes(), 4 * 16);
}

// A picture only painted again as it shows is not used again: it is neither the last used nor
// spared when the full cache lets go of the pictures never used again.
TEST(PictureCache, AFindThatIsNoUseAgainChangesNothing) {
    const struct Case {
        const char* what;
        qsizetype maxPictures;
        qsizetype maxRecent;
        QStringList kept;
    } cases[] = {{"with a recent limit", 100, 2, {"b", "c"}}, {"full", 2, 0, {"c"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureCache<QString> cache(c.maxPictures);
        cache.setMaxRecent(c.maxRecent);
        cache.keep(QStringLiteral("a"), picture(1));
        cache.keep(QStringLiteral("b"), picture(2));
        ASSERT_NE(cache.find(QStringLiteral("a"), false), nullptr);
        cache.keep(QStringLiteral("c"), picture(3));
        EXPECT_EQ(keptKeys(cache), c.kept);
    }
}

TEST(PictureCache, ForgetsThePicturesOfTheKeysPicked) {
    PictureCache<QString> cache(100);
    for (const char* key : {"pad 1", "dialog 1", "dialog 2"})
        cache.keep(QString::fromLatin1(key), picture(1));
    cache.forgetIf([](const QString& key) { return key.startsWith(QStringLiteral("dialog")); });
    EXPECT_EQ(keptKeys(cache), QStringList({"pad 1"}));
    EXPECT_EQ(cache.bytes(), 16);
}

}  // namespace
}  // namespace zelmora::testing
