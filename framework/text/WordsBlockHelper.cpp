#include "framework/text/WordsBlockHelper.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/ByteAssets.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Text.h"
#include "framework/resources/ResourceManager.h"

namespace Marrowby {

std::shared_ptr<const WordFilter> WordsBlockHelper::hashSet;

// Built on the first call and shared afterwards. Sign and digits are both optional, so "[-5#shop]"
// and "[#x]" match, while "[#]" alone does not, as one character is required before the closing
// bracket.
const TextPattern& WordsBlockHelper::_inputTagRegex() {
    static const TextPattern pattern(R"(\[(\-{0,1}\d{0,})#(.+?)\])", TextPattern::SingleLine);
    return pattern;
}

namespace {
std::vector<std::string> ReadNameList(const std::string& text) {
    nlohmann::json doc = engine::ParseBoundedJson(text);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("it is not a JSON object");
    auto list = doc.find("NameList");
    if (list == doc.end() || !list->is_array()) throw std::runtime_error("it has no \"NameList\" array");
    std::vector<std::string> names;
    names.reserve(list->size());
    for (const auto& item : *list) {
        if (!item.is_string()) throw std::runtime_error("\"NameList\" holds a value that is not a string");
        names.push_back(item.get<std::string>());
    }
    return names;
}
}  // namespace

const WordFilter& WordsBlockHelper::Words() {
    if (hashSet) return *hashSet;
    auto* asset = ResourceManager::Load<engine::TextAsset>(path, "", false);
    if (!asset) throw std::runtime_error(fmt::format("WordsBlockHelper: the word list {0} could not be loaded", path));
    std::string text = asset->Text();
    ResourceManager::Unload(asset);
    try {
        // Assigned only once the filter is fully built, so a throw leaves hashSet empty.
        hashSet = std::make_shared<const WordFilter>(ReadNameList(text));
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("WordsBlockHelper: the word list {0} is unreadable: {1}", path, e.what()));
    }
    return *hashSet;
}

// The link pattern read as a scan: "[", an optional "-", digits and "#" fix where a tag's text
// starts; the shortest run of at least one unit then ends at the first "]" two or more units
// after the "#". When no "]" follows there, no later tag can end either. Each unit is looked at
// a bounded number of times, so a long message costs linear time and is masked whole (the
// pattern itself would search to the end of the text from every "[#").
std::vector<TextPattern::Match> WordsBlockHelper::FindHrefTags(std::u16string_view text) {
    std::vector<TextPattern::Match> tags;
    size_t from = 0;
    for (size_t open = text.find(u'['); open != std::u16string_view::npos; open = text.find(u'[', from)) {
        size_t hash = open + 1;
        if (hash < text.size() && text[hash] == u'-') ++hash;
        while (hash < text.size() && text[hash] >= u'0' && text[hash] <= u'9') ++hash;
        if (hash >= text.size() || text[hash] != u'#') {
            from = open + 1;
            continue;
        }
        size_t close = hash + 2 < text.size() ? text.find(u']', hash + 2) : std::u16string_view::npos;
        if (close == std::u16string_view::npos) break;
        tags.push_back({open, close + 1});
        from = close + 1;
    }
    return tags;
}

std::string WordsBlockHelper::ShieldHref(const std::string& txt) {
    std::u16string units = engine::Text::ToUtf16(txt);
    std::u16string out;
    size_t copied = 0;
    for (const auto& tag : FindHrefTags(units)) {
        out.append(units, copied, tag.begin - copied);
        out.append(WordFilter::MASK);
        copied = tag.end;
    }
    out.append(units, copied);
    return engine::Text::FromUtf16(out);
}

std::string WordsBlockHelper::ConvertToFilterWords(const std::string& raw) {
    const WordFilter& words = Words();
    return engine::Text::FromUtf16(words.Mask(engine::Text::ToUtf16(raw)));
}

bool WordsBlockHelper::HasBlockWords(const std::string& raw) { return Words().Contains(engine::Text::ToUtf16(raw)); }

// Finds words split by separators: "b-a d" is searched as "bad". A listed word that itself holds a
// space or punctuation cannot be found this way.
bool WordsBlockHelper::HasBlockWordsByDelStr(const std::string& raw) { return HasBlockWords(DelStr(raw)); }

std::string WordsBlockHelper::DelStr(const std::string& str) {
    std::u16string kept;
    // Works on UTF-16 units; surrogate halves lie outside these ranges, so characters beyond
    // U+FFFF are dropped whole.
    for (char16_t u : engine::Text::ToUtf16(str)) {
        bool ideograph = u >= 0x4E00 && u <= 0x9FBB;
        bool ascii = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (ideograph || ascii) kept += u;
    }
    return engine::Text::FromUtf16(kept);
}

}  // namespace Marrowby
