// The movie player stand-in: ready once it has bytes, finished after its duration of unscaled
// time, and given new bytes in place of the old.
#include <gtest/gtest.h>

#include "engine/audio/MoviePlayer.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class MoviePlayerTest : public testsupport::EngineTest {};

TEST_F(MoviePlayerTest, ReadyPlayingFinishedAndReplaced) {
    auto* movie = SceneObject::Create("movie")->AddComponent<MoviePlayer>();
    movie->Play();
    EXPECT_EQ(movie->GetStatus(), MovieStatus::Stop) << "nothing to play yet";

    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
    struct Case {
        int64_t length;
        size_t kept;
        MovieStatus status;
    };
    for (const Case& c : {Case{3, 3, MovieStatus::Ready}, Case{99, 5, MovieStatus::Ready}, Case{0, 0, MovieStatus::Stop},
                          Case{-1, 0, MovieStatus::Stop}}) {
        SCOPED_TRACE(c.length);
        movie->SetData(bytes, c.length);
        EXPECT_EQ(movie->Data().size(), c.kept);
        EXPECT_EQ(movie->GetStatus(), c.status);
    }

    movie->SetData(bytes, 5);
    movie->duration = 0.5f;
    Time::SetTimeScale(0);  // a paused game does not hold the movie
    movie->Play();
    Step(29);
    EXPECT_EQ(movie->GetStatus(), MovieStatus::Playing);
    Step();
    EXPECT_EQ(movie->GetStatus(), MovieStatus::PlayEnd);

    movie->Play();
    Step();
    movie->SetData(std::vector<uint8_t>{9}, 1);
    EXPECT_EQ(movie->GetStatus(), MovieStatus::Ready) << "new bytes stop the playing movie";
    EXPECT_EQ(movie->Data(), std::vector<uint8_t>{9});
}

}  // namespace
