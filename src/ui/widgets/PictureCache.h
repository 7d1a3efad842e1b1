#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <limits>
#include <utility>

namespace zelmora {

// Pictures kept per look, for widgets that paint the same few looks again and again (a caption's
// texts, a button's faces): the key holds everything the picture is drawn from, so a picture
// found for a key has the very pixels that drawing would give. A null picture may be kept too,
// for a look that cannot be copied. Key needs operator== and a qHash overload.
//
// Full (too many pictures, or too many bytes with the next one), the cache first lets go of the
// pictures never found again since they were kept (a score is shown once), then of the oldest.
// With a limit of recent pictures, only so many of those not held for good are kept, the ones
// used last (a caption's last few texts beside its countdown, which is held).
template <typename Key>
class PictureCache {
  public:
    explicit PictureCache(qsizetype maxPictures,
                          qsizetype maxBytes = std::numeric_limits<qsizetype>::max())
        : maxPictures_(maxPictures), maxBytes_(maxBytes) {}

    // The picture kept for the key, or nullptr. A picture found counts as used again, unless
    // it is only painted once more as it shows (a repaint).
    const QImage* find(const Key& key, bool usedAgain = true) {
        const auto it = kept_.find(key);
        if (it == kept_.end()) return nullptr;
        if (usedAgain) {
            it->usedAgain = true;
            it->lastUse = next_++;
        }
        return &it->picture;
    }

    // Keeps the picture for the key, making room for it first; a held one stays, as far as room
    // allows, whatever else is kept later. The reference holds until the next keep or clear.
    const QImage& keep(const Key& key, QImage picture, bool held = false) {
        if (!held) forgetLeastRecent(key);
        makeRoom(picture.sizeInBytes());
        bytes_ += picture.sizeInBytes();
        auto it = kept_.find(key);
        if (it != kept_.end()) bytes_ -= it->picture.sizeInBytes();
        const quint64 order = next_++;
        it = kept_.insert(key, Kept{std::move(picture), order, order, held, held});
        return it->picture;
    }

    // Holds the picture kept for the key, if there is one.
    void hold(const Key& key) {
        const auto it = kept_.find(key);
        if (it != kept_.end()) it->held = it->usedAgain = true;
    }

    // Lets go of the pictures whose keys the predicate picks.
    template <typename Picks>
    void forgetIf(Picks picks) {
        for (auto it = kept_.begin(); it != kept_.end();) {
            if (!picks(it.key())) {
                ++it;
                continue;
            }
            bytes_ -= it->picture.sizeInBytes();
            it = kept_.erase(it);
        }
    }

    // At most so many pictures not held from now on (0: no such limit).
    void setMaxRecent(qsizetype maxRecent) { maxRecent_ = maxRecent; }

    // The limit of bytes from now on, for a widget whose pictures grow with the screen's scale.
    void setMaxBytes(qsizetype maxBytes) { maxBytes_ = maxBytes; }

    void clear() {
        kept_.clear();
        bytes_ = 0;
    }

    qsizetype size() const { return kept_.size(); }
    QList<Key> keys() const { return kept_.keys(); }
    qsizetype bytes() const { return bytes_; }

  private:
    struct Kept {
        QImage picture;
        quint64 order = 0;    // when it was kept
        quint64 lastUse = 0;  // when it was kept or last used again
        bool usedAgain = false;
        bool held = false;
    };

    // Room for one more recent picture: the one used longest ago goes first.
    void forgetLeastRecent(const Key& coming) {
        if (maxRecent_ <= 0) return;
        for (;;) {
            qsizetype recent = 0;
            auto least = kept_.end();
            for (auto it = kept_.begin(); it != kept_.end(); ++it) {
                if (it->held || it.key() == coming) continue;
                ++recent;
                if (least == kept_.end() || it->lastUse < least->lastUse) least = it;
            }
            if (recent < maxRecent_) return;
            bytes_ -= least->picture.sizeInBytes();
            kept_.erase(least);
        }
    }

    bool full(qsizetype more) const {
        return kept_.size() >= maxPictures_ || bytes_ + more > maxBytes_;
    }

    void makeRoom(qsizetype more) {
        if (!full(more)) return;
        for (auto it = kept_.begin(); it != kept_.end();) {
            if (it->usedAgain) {
                ++it;
                continue;
            }
            bytes_ -= it->picture.sizeInBytes();
            it = kept_.erase(it);
        }
        while (!kept_.isEmpty() && full(more)) {
            auto oldest = kept_.begin();
            for (auto it = kept_.begin(); it != kept_.end(); ++it)
                if (it->order < oldest->order) oldest = it;
            bytes_ -= oldest->picture.sizeInBytes();
            kept_.erase(oldest);
        }
    }

    QHash<Key, Kept> kept_;
    qsizetype maxPictures_;
    qsizetype maxBytes_;
    qsizetype maxRecent_ = 0;
    qsizetype bytes_ = 0;
    quint64 next_ = 0;
};

}  // namespace zelmora
