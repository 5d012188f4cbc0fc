/*
 * Reads a text of timed pointer, wheel and gyro actions and plays them into the input by frame
 * number. ParseInputScript checks the text and sorts the actions by frame. Queue relies on that
 * order, because it walks forward and stops at the first action of a later frame.
 */
#include "engine/device/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/device/Gyroscope.h"

namespace engine {

namespace {

// The words are views into `line` and live only as long as its text. Runs of blanks give no empty
// words, and '\r' counts as a blank so that Windows line ends are accepted.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number: "12x" stops at the x and fails, as does "1.5" for an integer.
template <class T>
bool Number(std::string_view word, T& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

bool Phase(std::string_view word, TouchPhase& phase) {
    if (word == "down") phase = TouchPhase::Began;
    else if (word == "move") phase = TouchPhase::Moved;
    else if (word == "up") phase = TouchPhase::Ended;
    else if (word == "cancel") phase = TouchPhase::Canceled;
    else return false;
    return true;
}

}  // namespace

// All or nothing: the first bad line empties `actions` and sets `error`, which is left untouched
// on success.
bool ParseInputScript(std::string_view text, std::vector<PointerAction>& actions, std::string& error) {
    actions.clear();
    size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so errors give the line's place in
        // the text.
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            actions.clear();
            return false;
        };
        if (words.size() != 4 && words.size() != 5) return fail("expected FRAME ACTION X Y [ID]");
        PointerAction a;
        if (!Number(words[0], a.frame) || a.frame < 1) return fail("the frame must be a whole number from 1");
        // Handled before the pointer forms, because here the fifth word is the z rate and not a
        // pointer id.
        if (words[1] == "gyro") {
            a.gyro = true;
            if (words.size() != 5 || !Number(words[2], a.rates.x) || !Number(words[3], a.rates.y) ||
                !Number(words[4], a.rates.z) || !std::isfinite(a.rates.x) || !std::isfinite(a.rates.y) ||
                !std::isfinite(a.rates.z))
                return fail("expected FRAME gyro RX RY RZ (three numbers)");
            actions.push_back(a);
            continue;
        }
        a.wheel = words.size() > 1 && words[1] == "wheel";
        if (a.wheel && words.size() != 4) return fail("expected FRAME wheel DX DY");
        if (!a.wheel && !Phase(words[1], a.phase)) return fail("the action must be down, move, up, cancel or wheel");
        if (!Number(words[2], a.position.x) || !Number(words[3], a.position.y) || !std::isfinite(a.position.x) ||
            !std::isfinite(a.position.y))
            return fail("the position must be two numbers");
        if (words.size() == 5 && (!Number(words[4], a.id) || a.id < 0)) return fail("the pointer id must be a whole number from 0");
        actions.push_back(a);
    }
    // The sort must be stable: a down and an up written for the same frame keep their order, and
    // swapped they would leave the finger down.
    std::stable_sort(actions.begin(), actions.end(), [](const PointerAction& a, const PointerAction& b) { return a.frame < b.frame; });
    return true;
}

// `next_` only moves forward, so an action goes out once, even if the same frame is passed again.
void InputScript::Queue(int64_t frame) {
    // Actions of frames already past (a script starting late) go out with this frame.
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        const PointerAction& a = actions_[next_++];
        // Rates take effect at once, while the other actions wait in the input queue until it is
        // applied.
        if (a.gyro) Gyroscope::SetRates(a.rates);
        else if (a.wheel) Input::InjectScroll(a.position);
        else Input::InjectPointer(a.id, a.phase, a.position);
    }
}

}  // namespace engine
