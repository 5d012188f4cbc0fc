/*
 * Runs a small state machine in which SetData and Stop rest at Ready or Stop, Play restarts the
 * clock, and Update moves it on to PlayEnd.
 */
#include "engine/audio/MoviePlayer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void MoviePlayer::SetData(std::span<const uint8_t> data, int64_t length) {
    size_t n = length <= 0 ? 0 : std::min(data.size(), static_cast<size_t>(length));
    data_.assign(data.begin(), data.begin() + static_cast<long>(n));
    played_ = 0;
    status_ = data_.empty() ? MovieStatus::Stop : MovieStatus::Ready;
}

void MoviePlayer::Play() {
    if (data_.empty()) return;
    played_ = 0;
    status_ = MovieStatus::Playing;
}

void MoviePlayer::Stop() {
    played_ = 0;
    status_ = data_.empty() ? MovieStatus::Stop : MovieStatus::Ready;
}

void MoviePlayer::Update() {
    if (status_ != MovieStatus::Playing) return;
    played_ += static_cast<float>(Time::UnscaledDeltaTime());
    if (played_ < duration) return;
    // Looping needs a positive duration; at 0 the play ends instead. The overshoot is dropped, so
    // 2.03 of 2 seconds restarts at 0.
    if (loop && duration > 0) {
        played_ = 0;
        return;
    }
    played_ = std::max(duration, 0.0f);
    status_ = MovieStatus::PlayEnd;
}

}  // namespace engine
