#pragma once

#include <QHash>
#include <QImage>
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
template <typename Key>
class PictureCache {
  public:
    explicit PictureCache(qsizetype maxPictures,
                          qsizetype maxBytes = std::numeric_limits<qsizetype>::max())
        : maxPictures_(maxPictures), maxBytes_(maxBytes) {}

    // The picture kept for the key, or nullptr; a picture found counts as used again.
    const QImage* find(const Key& key) {
        const auto it = kept_.find(key);
        if (it == kept_.end()) return nullptr;
        it->usedAgain = true;
        return &it->picture;
    }

    // Keeps the picture for the key, making room for it first. The reference holds until the
    // next keep or clear.
    const QImage& keep(const Key& key, QImage picture) {
        makeRoom(picture.sizeInBytes());
        bytes_ += picture.sizeInBytes();
        auto it = kept_.find(key);
        if (it != kept_.end()) bytes_ -= it->picture.sizeInBytes();
        it = kept_.insert(key, Kept{std::move(picture), next_++, false});
        return it->picture;
    }

    // The limit of bytes from now on, for a widget whose pictures grow with the screen's scale.
    void setMaxBytes(qsizetype maxBytes) { maxBytes_ = maxBytes; }

    void clear() {
        kept_.clear();
        bytes_ = 0;
    }

    qsizetype size() const { return kept_.size(); }
    qsizetype bytes() const { return bytes_; }

  private:
    struct Kept {
        QImage picture;
        quint64 order = 0;  // when it was kept
        bool usedAgain = false;
    };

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
    qsizetype bytes_ = 0;
    quint64 next_ = 0;
};

}  // namespace zelmora
