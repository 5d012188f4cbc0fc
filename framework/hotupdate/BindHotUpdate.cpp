/*
 * Registers the hot update's data types and planning functions with Lua, then hands over to
 * BindHotUpdateDrivers for the parts that download. Scripts can read manifests and revisions from
 * JSON and write them back. The GameUtility table leads from two manifests to a difference, from
 * that to a revision of pending items, and from the revision to a byte count. Manifests and
 * revisions are created as shared objects, while entries, items and package records are created as
 * plain values.
 */
#include "framework/hotupdate/BindHotUpdate.h"

#include "engine/lua/Lua.h"
#include "framework/boot/GameUtility.h"
#include "framework/hotupdate/SRCMain.h"

namespace Marrowby {

void BindHotUpdate(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    // RelativeName is the key by which DownloadABIfNoExist finds a bundle's entry. There a crc of
    // 0 skips the CRC comparison, but an empty sha256 makes the fetch fail once a public key is
    // configured.
    Class<SRCEntry>(lua, "Marrowby.SRCEntry")
        .Constructor([] { return SRCEntry(); })
        .Doc("An empty manifest entry.")
        .Field("RelativeName", &SRCEntry::RelativeName)
        .Field("Size", &SRCEntry::Size)
        .Field("MD5", &SRCEntry::MD5)
        .Field("crc", &SRCEntry::crc)
        .Field("sha256", &SRCEntry::sha256);
    // version, entries and extras are pointers that may be null, so their getters return a copy,
    // or a default value when nothing is set. Editing a returned list therefore does not change
    // the manifest; the script has to assign it back. Each setter allocates a new object, so C++
    // code holding the old pointer keeps the old contents. The leading :: is needed because plain
    // Version means Marrowby::Version in this namespace.
    Class<SRCMain>(lua, "Marrowby.SRCMain")
        .Constructor([] { return std::make_shared<SRCMain>(); })
        .Doc("An empty manifest.")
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
        .Doc("The manifest as JSON text.")
        .Function("FromJson", [](const std::string& text) { return std::make_shared<SRCMain>(SRCMain::FromJson(text)); })
        .Doc("A manifest from JSON text; an error when it does not read.", {"text"});
    Class<SRCRevision::Item>(lua, "Marrowby.SRCRevision.Item")
        .Constructor([](std::optional<std::string> name, std::optional<int32_t> size, std::optional<std::string> md5,
                        std::optional<uint32_t> crc, std::optional<int32_t> over) {
            // Arguments left out become an empty text or 0. An omitted `over` thus gives a pending
            // item, since DownloadLoop queues the items whose Over is 0.
            return SRCRevision::Item{name.value_or(""), size.value_or(0), md5.value_or(""), crc.value_or(0), over.value_or(0)};
        })
        .Doc("A revision item: name, size, MD5, CRC and whether it is downloaded.", {"name", "size", "md5", "crc", "over"})
        .Field("Name", &SRCRevision::Item::Name)
        .Field("Size", &SRCRevision::Item::Size)
        .Field("MD5", &SRCRevision::Item::MD5)
        .Field("Crc", &SRCRevision::Item::Crc)
        .Field("Over", &SRCRevision::Item::Over);
    Class<SRCRevision>(lua, "Marrowby.SRCRevision")
        .Constructor([] { return std::make_shared<SRCRevision>(); })
        .Doc("An empty revision.")
        .Field("version", &SRCRevision::version)
        .Field("overCount", &SRCRevision::overCount)
        .Field("entries", &SRCRevision::entries)
        .Method("AllDownloadOver", &SRCRevision::AllDownloadOver)
        .Doc("True when every item is downloaded.")
        .Method("DownloadOver", [](SRCRevision& r, int64_t index) {
            // The index counts from 0, unlike Lua's own tables: with three entries, 0 to 2 are
            // accepted and 3 throws. The comparison is done in signed 64-bit before the cast to
            // size_t, so that -1 is caught rather than turned into a huge index.
            if (index < 0 || index >= static_cast<int64_t>(r.entries.size())) throw std::out_of_range("no item " + std::to_string(index));
            // Passes the element inside the revision's own vector, as DownloadLoop::MarkDownloaded
            // does, not an item the script holds.
            r.DownloadOver(r.entries[static_cast<size_t>(index)]);
        })
        .Doc("Marks item `index` downloaded.", {"index"})
        .Method("ToJson", &SRCRevision::ToJson)
        .Doc("The revision as JSON text.")
        .Function("FromJson", [](const std::string& text) { return std::make_shared<SRCRevision>(SRCRevision::FromJson(text)); })
        .Doc("A revision from JSON text; an error when it does not read.", {"text"});
    Class<PKG>(lua, "Marrowby.PKG")
        .Constructor([] { return PKG(); })
        .Doc("An empty package record.")
        .Field("type", &PKG::type)
        .Field("name", &PKG::name)
        .Field("TDID", &PKG::TDID)
        .Field("host", &PKG::host)
        .Field("channel", &PKG::channel);

    Namespace(lua, "Marrowby.GameUtility")
        .Function("MakeDifference", [](const SRCMain& c, const SRCMain& t) { return GameUtility::MakeDifference(c, t); })
        .Doc("The entries of `target` that differ from `current`.", {"current", "target"})
        .Function("MakeRevision", [](const SRCMain& p, bool ext) { return GameUtility::MakeRevision(p, ext); })
        .Doc("One pending item per entry of `patch` (its extras when `ext`).", {"patch", "ext"})
        .Function("CombineRevision", [](const SRCMain& c, std::shared_ptr<SRCRevision> r, const SRCMain& p, bool ext) {
            // A null revision makes the call do nothing, without an error. Otherwise the script's
            // own object is changed, so there is no result to return.
            if (r) GameUtility::CombineRevision(c, *r, p, ext);
        })
        .Doc("Updates a half-done revision in place for a new patch.", {"current", "revision", "patch", "ext"})
        .Function("MakeSize", [](const SRCRevision& r) { return GameUtility::MakeSize(r); })
        .Doc("Bytes still to fetch.", {"revision"})
        .Function("MakeAllSize", [](const SRCRevision& r) { return GameUtility::MakeAllSize(r); })
        .Doc("Bytes of every item.", {"revision"})
        .Function("CopySRCMain", [](const SRCMain& t) { return GameUtility::CopySRCMain(t); })
        .Doc("A copy of a manifest.", {"target"});

    BindHotUpdateDrivers(lua);
}

}  // namespace Marrowby
