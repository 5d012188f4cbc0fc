#pragma once
// The one parser for JSON from outside the program: server answers, bundle payloads, native
// answers, the dev services' request bodies. Nesting costs memory far beyond the text's size (a
// run of '[' takes about 80 bytes per byte), so the text's size and its depth are checked
// before and while it is parsed; the parse stops at the first level past the limit.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/JsonLimits.h"

namespace engine {

namespace detail {

// The library's tree builder, stopped at the first array or object past the depth limit.
template <class Json>
class DepthBoundedSax : public nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;

public:
    DepthBoundedSax(Json& root, int maxDepth) : Base(root, false), maxDepth_(maxDepth) {}
    bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
    bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    bool tooDeep = false;

private:
    bool Enter() {
        if (++depth_ > maxDepth_) tooDeep = true;
        return !tooDeep;
    }
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace detail

// The value of the JSON text [first, last), or a discarded value (is_discarded()) with `error`
// saying why: not JSON, larger than limits.maxBytes, or nested deeper than limits.maxDepth.
template <class Json = nlohmann::json, class It>
Json ParseBoundedJson(It first, It last, std::string* error = nullptr, JsonLimits limits = {}) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return Json(nlohmann::json::value_t::discarded);
    };
    const auto size = static_cast<size_t>(std::distance(first, last));
    if (size > limits.maxBytes)
        return fail("JSON text of " + std::to_string(size) + " bytes is larger than the limit of " +
                    std::to_string(limits.maxBytes));
    Json root;
    detail::DepthBoundedSax<Json> sax(root, limits.maxDepth);
    bool ok = Json::sax_parse(first, last, &sax, nlohmann::detail::input_format_t::json, true, false);
    if (sax.tooDeep) return fail("JSON nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    if (!ok || sax.is_errored()) return fail("not valid JSON");
    return root;
}

template <class Json = nlohmann::json>
Json ParseBoundedJson(std::string_view text, std::string* error = nullptr, JsonLimits limits = {}) {
    return ParseBoundedJson<Json>(text.begin(), text.end(), error, limits);
}

// The same, throwing std::runtime_error with the reason, for callers that report failures by
// exception.
template <class Json = nlohmann::json>
Json ParseBoundedJsonOrThrow(std::string_view text, JsonLimits limits = {}) {
    std::string error;
    Json value = ParseBoundedJson<Json>(text, &error, limits);
    if (value.is_discarded()) throw std::runtime_error(error);
    return value;
}

}  // namespace engine
