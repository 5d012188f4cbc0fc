#pragma once
// A stand-in for the movie player: it takes a movie's bytes, reports it ready, plays it for
// `duration` seconds of unscaled time and reports it finished. Nothing is decoded or shown; the
// bytes are kept (the caller may hand the same block again, replacing what it had).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class MovieStatus { Stop = 0, Ready = 1, Playing = 2, PlayEnd = 3 };

class MoviePlayer : public Component {
public:
    static constexpr const char* kTypeName = "engine.MoviePlayer";
    std::string TypeName() const override { return kTypeName; }
    template <class D>
    static void DescribeFields(D& d) {
        d.Field("duration", &MoviePlayer::duration);
        d.Field("loop", &MoviePlayer::loop);
    }

    // Seconds a play lasts (0: it ends in the frame after it starts).
    float duration = 0;
    bool loop = false;

    // The movie: the first `length` bytes of `data` (all of them when `length` is larger). Stops
    // a movie that plays; Ready when there are bytes, else Stop.
    void SetData(std::span<const uint8_t> data, int64_t length);
    const std::vector<uint8_t>& Data() const { return data_; }
    void Play();
    void Stop();
    MovieStatus GetStatus() const { return status_; }
    // Seconds played of the current play.
    float GetTime() const { return played_; }

protected:
    void Update() override;

private:
    std::vector<uint8_t> data_;
    MovieStatus status_ = MovieStatus::Stop;
    float played_ = 0;
};

}  // namespace engine
