/*
 * Registers the data side of the hot update with a script state: manifests, their entries,
 * revisions and packages, then the GameUtility calls that compare and combine them. Manifests and
 * revisions are created as shared objects, while entries, items and packages are plain values.
 * Lambdas stand in wherever a C++ signature doesn't suit a script, mostly to deal with null
 * pointers, left-out arguments and list positions. The drivers that consume these types are
 * registered at the end on the same state.
 */
#include "framework/hotupdate/BindHotUpdate.h"

#include "engine/lua/Lua.h"
#include "framework/boot/GameUtility.h"
#include "framework/hotupdate/SRCMain.h"

namespace Marrowby {

void BindHotUpdate(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    Class<SRCEntry>(lua, "Marrowby.SRCEntry")
        .Constructor([] { return SRCEntry(); })
        .Field("RelativeName", &SRCEntry::RelativeName)
        .Field("Size", &SRCEntry::Size)
        .Field("MD5", &SRCEntry::MD5)
        .Field("crc", &SRCEntry::crc)
        .Field("sha256", &SRCEntry::sha256);
    // The version and both lists sit behind shared pointers that may be null, so the getters turn
    // null into a default Version or an empty list. Getters hand out copies: changing a fetched
    // list leaves the manifest alone until the list is assigned back. Setters allocate a new
    // object, so another holder of the old pointer keeps the old content.
    Class<SRCMain>(lua, "Marrowby.SRCMain")
        .Constructor([] { return std::make_shared<SRCMain>(); })
        .Field("assetType", &SRCMain::assetType)
        .Property("version", [](const SRCMain& m) { return m.version ? *m.version : ::Version(); },
                  [](SRCMain& m, const ::Version& v) { m.version = std::make_shared<::Version>(v); })
        .Field("description", &SRCMain::description)
        .Field("tag", &SRCMain::tag)
        .Property("entries", [](const SRCMain& m) { return m.entries ? *m.entries : std::vector<SRCEntry>{}; },
                  [](SRCMain& m, std::vector<SRCEntry> e) { m.entries = std::make_shared<std::vector<SRCEntry>>(std::move(e)); })
        .Property("extras", [](const SRCMain& m) { return m.extras ? *m.extras : std::vector<SRCEntry>{}; },
                  [](SRCMain& m, std::vector<SRCEntry> e) { m.extras = std::make_shared<std::vector<SRCEntry>>(std::move(e)); })
        .Method("ToJson", &SRCMain::ToJson)
        .Function("FromJson", [](const std::string& text) { return std::make_shared<SRCMain>(SRCMain::FromJson(text)); });
    Class<SRCRevision::Item>(lua, "Marrowby.SRCRevision.Item")
        .Constructor([](std::optional<std::string> name, std::optional<int32_t> size, std::optional<std::string> md5,
                        std::optional<uint32_t> crc, std::optional<int32_t> over) {
            // Aggregate initialisation goes by position, so this order must follow the member
            // order of Item. Left-out arguments become "" or 0: name "a" with size 10 gives {"a",
            // 10, "", 0, 0}.
            return SRCRevision::Item{name.value_or(""), size.value_or(0), md5.value_or(""), crc.value_or(0), over.value_or(0)};
        })
        .Field("Name", &SRCRevision::Item::Name)
        .Field("Size", &SRCRevision::Item::Size)
        .Field("MD5", &SRCRevision::Item::MD5)
        .Field("Crc", &SRCRevision::Item::Crc)
        .Field("Over", &SRCRevision::Item::Over);
    Class<SRCRevision>(lua, "Marrowby.SRCRevision")
        .Constructor([] { return std::make_shared<SRCRevision>(); })
        .Field("version", &SRCRevision::version)
        .Field("overCount", &SRCRevision::overCount)
        .Field("entries", &SRCRevision::entries)
        .Method("AllDownloadOver", &SRCRevision::AllDownloadOver)
        .Method("DownloadOver", [](SRCRevision& r, int64_t index) {
            // Positions count from 0: with three entries 0 to 2 pass and 3 throws. The test runs
            // on the signed value, because -1 cast to size_t first would become a huge index.
            if (index < 0 || index >= static_cast<int64_t>(r.entries.size())) throw std::out_of_range("no item " + std::to_string(index));
            r.DownloadOver(r.entries[static_cast<size_t>(index)]);
        })
        .Method("ToJson", &SRCRevision::ToJson)
        .Function("FromJson", [](const std::string& text) { return std::make_shared<SRCRevision>(SRCRevision::FromJson(text)); });
    Class<PKG>(lua, "Marrowby.PKG")
        .Constructor([] { return PKG(); })
        .Field("type", &PKG::type)
        .Field("name", &PKG::name)
        .Field("TDID", &PKG::TDID)
        .Field("host", &PKG::host)
        .Field("channel", &PKG::channel);

    Namespace(lua, "Marrowby.GameUtility")
        .Function("MakeDifference", [](const SRCMain& c, const SRCMain& t) { return GameUtility::MakeDifference(c, t); })
        .Function("MakeRevision", [](const SRCMain& p, bool ext) { return GameUtility::MakeRevision(p, ext); })
        .Function("CombineRevision", [](const SRCMain& c, std::shared_ptr<SRCRevision> r, const SRCMain& p, bool ext) {
            // The revision is the target being combined into, so without one the call does
            // nothing.
            if (r) GameUtility::CombineRevision(c, *r, p, ext);
        })
        .Function("MakeSize", [](const SRCRevision& r) { return GameUtility::MakeSize(r); })
        .Function("MakeAllSize", [](const SRCRevision& r) { return GameUtility::MakeAllSize(r); })
        .Function("CopySRCMain", [](const SRCMain& t) { return GameUtility::CopySRCMain(t); });

    BindHotUpdateDrivers(lua);
}

}  // namespace Marrowby
