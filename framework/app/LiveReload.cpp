#include "framework/app/LiveReload.h"

#include <algorithm>
#include <chrono>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/lua/Lua.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/boot/DEFINE.h"
#include "framework/boot/QENIOSync.h"
#include "framework/boot/ContentSecurity.h"
#include "framework/hotupdate/HotUpdateIO.h"
#include "framework/hotupdate/SRCMain.h"
#include "framework/luahost/LuaBehaviour.h"
#include "framework/luahost/LuaHost.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

namespace {
std::vector<LiveReload::Listener>& Listeners() {
    static std::vector<LiveReload::Listener> listeners;
    return listeners;
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What a server manifest lists: entry name -> MD5 (the served form's).
std::map<std::string, std::string> EntriesOf(const SRCMain& manifest) {
    std::map<std::string, std::string> out;
    for (const auto& e : *manifest.entries) out[e.RelativeName] = e.MD5;
    return out;
}

// Images showing a sprite on a page of `bundle` rebuild their meshes (and the layout around
// them): an atlas repacked in place moved its sprites' rectangles, a page may have a new size.
void RebuildImagesOf(const engine::AssetBundle& bundle) {
    std::set<const engine::Texture2D*> pages;
    for (engine::Asset* asset : bundle.LoadedAssets())
        if (auto* texture = dynamic_cast<engine::Texture2D*>(asset)) pages.insert(texture);
    if (pages.empty()) return;
    for (engine::Image* image : engine::Scenes().FindObjectsOfType<engine::Image>(true)) {
        engine::Sprite* sprite = image->GetSprite();
        if (!sprite || !pages.count(sprite->GetTexture())) continue;
        image->SetAllDirty();
        if (auto* rect = image->GetSceneObject()->GetComponent<engine::RectTransform>())
            engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
    }
}

// Puts each of `written` into `entries`: in place of the entry of the same name, else at the end.
void PutEntries(std::vector<SRCEntry>& entries, const std::vector<SRCEntry>& written) {
    for (const SRCEntry& e : written) {
        auto at = std::find_if(entries.begin(), entries.end(), [&](const SRCEntry& o) { return o.RelativeName == e.RelativeName; });
        if (at != entries.end()) *at = e;
        else entries.push_back(e);
    }
}

// The host's merge of a module's new table into the live one (see the header); runs as a
// protected call so a failing __reload is reported like any script error.
const char* const kMergeChunk = R"(
local old, new = ...
if type(old) ~= "table" or type(new) ~= "table" then return new end
local hook = rawget(new, "__reload")
if type(hook) == "function" then
    hook(old)
    for k, v in next, new do rawset(old, k, v) end
else
    for k, v in next, new do
        if type(v) == "function" or rawget(old, k) == nil then rawset(old, k, v) end
    end
end
return old
)";

// The keys of package.loaded that name `path` ("UI/Login": "UI.Login" or "UI/Login").
std::vector<std::string> LoadedKeysOf(engine::lua::State& lua, const std::string& path) {
    std::vector<std::string> keys;
    lua.Protected([&](lua_State* L) {
        luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                std::string key = lua_tostring(L, -2);
                std::string slashed = key;
                std::replace(slashed.begin(), slashed.end(), '.', '/');
                if (slashed == path) keys.push_back(key);
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    });
    return keys;
}

// Every upvalue of the functions in table `fresh` that holds `fresh` itself is made to hold
// `live` instead (raw access only: script metatables take no part).
void RebindUpvalues(lua_State* L, int fresh, int live) {
    if (!lua_istable(L, fresh) || !lua_istable(L, live) || lua_rawequal(L, fresh, live)) return;
    lua_pushnil(L);
    while (lua_next(L, fresh) != 0) {
        if (lua_type(L, -1) == LUA_TFUNCTION) {
            int fn = lua_gettop(L);
            for (int i = 1; i <= 255 && lua_getupvalue(L, fn, i) != nullptr; ++i) {
                bool self = lua_rawequal(L, -1, fresh);
                lua_pop(L, 1);
                if (!self) continue;
                lua_pushvalue(L, live);
                lua_setupvalue(L, fn, i);
            }
        }
        lua_pop(L, 1);
    }
}

// Runs a changed module again and merges it into package.loaded[key]; false (logged) when its
// chunk fails, leaving the old table.
bool ReloadModule(engine::lua::State& lua, const std::string& key, const std::string& file, const std::string& code) {
    lua_State* L = lua.L();
    int top = lua_gettop(L);
    auto fail = [&](const std::string& why) {
        lua_settop(L, top);
        engine::Log::Error("live: module " + key + " kept its old table: " + why);
        return false;
    };
    // package.loaded[key], read raw (scripts may give the table a metatable).
    auto pushLoaded = [&] {
        lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
        lua_pushlstring(L, key.data(), key.size());
        lua_rawget(L, -2);
        lua_remove(L, -2);
    };
    engine::lua::Result loaded = lua.Load(code, file, {}, LuaHost::ContentChunkMode());
    if (!loaded.ok) return fail(loaded.error);
    lua_pushstring(L, key.c_str());
    lua_pushstring(L, file.c_str());
    engine::lua::Result ran = lua.PCall(2, 1);
    if (!ran.ok) return fail(ran.error);
    // Stack: new value. Merge it into the loaded one.
    const int fresh = lua_gettop(L);
    engine::lua::Result merge = lua.Load(kMergeChunk, "=live reload", {}, "t");
    if (!merge.ok) return fail(merge.error);
    pushLoaded();
    lua_pushvalue(L, fresh);
    engine::lua::Result merged = lua.PCall(2, 1);
    if (!merged.ok) return fail(merged.error);
    // The new functions close over the chunk's own table ("local M = {}"): they are pointed at
    // the live table, which keeps its identity and its state.
    RebindUpvalues(L, fresh, lua_gettop(L));
    if (!lua_isnil(L, -1)) {
        int value = lua_gettop(L);
        lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
        lua_pushlstring(L, key.data(), key.size());
        lua_pushvalue(L, value);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    return true;
}
}  // namespace

LiveReload::LiveReload(std::string url) : url_(std::move(url)) {
    while (!url_.empty() && url_.back() == '/') url_.pop_back();
}

LiveReload::~LiveReload() {
    for (auto* r : {poll_.get(), manifest_.get(), signature_.get()})
        if (r && !r->IsDone()) r->Abort();
    for (auto& f : fetches_) {
        if (f.request && !f.request->IsDone()) f.request->Abort();
        if (f.job) f.job->cancelled = true;
    }
}

void LiveReload::OnChanged(Listener listener) {
    if (listener) Listeners().push_back(std::move(listener));
}

void LiveReload::ClearListeners() { Listeners().clear(); }

bool LiveReload::Ready() const { return !SRC::Local.folder.empty() && !SRC::Source.folder.empty() && LuaHost::Instance().Lua; }

void LiveReload::Fail(const std::string& why) {
    engine::Log::Warning("live: " + why + " (trying again in 2 s)");
    poll_.reset();
    manifest_.reset();
    signature_.reset();
    fetches_.clear();
    phase_ = Phase::Waiting;
    retryAt_ = Now() + 2.0;
}

void LiveReload::Step() {
    switch (phase_) {
        case Phase::Waiting:
            if (!Ready() || Now() < retryAt_) return;
            StartPoll();
            return;
        case Phase::Polling:
            if (poll_ && poll_->IsDone()) OnAnswer();
            return;
        case Phase::Manifest:
            if (manifest_ && manifest_->IsDone() && (!signature_ || signature_->IsDone())) OnManifest();
            return;
        case Phase::Fetching:
            FollowFetches();
            return;
        case Phase::Applying:
            return;
    }
}

void LiveReload::StartPoll() {
    engine::WebRequest::Options options;
    options.timeoutSeconds = WAIT_SECONDS + 10;
    options.maxBodyBytes = 4096;
    poll_ = engine::WebRequest::Get(fmt::format("{0}/live?after={1}", url_, announced_), options);
    phase_ = Phase::Polling;
}

void LiveReload::OnAnswer() {
    auto request = std::move(poll_);
    if (!request->IsSuccess()) return Fail(url_ + "/live: " + request->Error());
    nlohmann::json answer = nlohmann::json::parse(request->Text(), nullptr, false);
    if (!answer.is_object() || !answer.contains("revision") || !answer["revision"].is_number_integer())
        return Fail(url_ + "/live: not a revision answer");
    int revision = answer["revision"].get<int>();
    if (revision <= announced_) {
        phase_ = Phase::Waiting;  // nothing new in the wait: ask again
        return;
    }
    announced_ = revision;
    startedAt_ = Now();
    engine::WebRequest::Options options;
    options.timeoutSeconds = 30;
    manifest_ = engine::WebRequest::Get(url_ + "/" + DEFINE::SRCJSON + "?live=" + std::to_string(revision), options);
    if (!ContentSecurity::PublicKey().empty())
        signature_ = engine::WebRequest::Get(url_ + "/" + ContentSecurity::SIGNATURE_FILE + "?live=" + std::to_string(revision),
                                             options);
    phase_ = Phase::Manifest;
}

void LiveReload::OnManifest() {
    auto request = std::move(manifest_);
    auto signature = std::move(signature_);
    if (!request->IsSuccess()) return Fail(url_ + "/" + DEFINE::SRCJSON + ": " + request->Error());
    const std::string publicKey = ContentSecurity::PublicKey();
    if (!publicKey.empty() &&
        (!signature->IsSuccess() || !ContentSecurity::VerifySignature(publicKey, request->Text(), signature->Text())))
        return Fail("revision " + std::to_string(announced_) + ": the manifest's signature does not verify");
    SRCMain manifest;
    try {
        manifest = SRCMain::FromJson(request->Text());
    } catch (const std::exception& e) {
        return Fail("revision " + std::to_string(announced_) + ": unreadable manifest: " + e.what());
    }
    next_ = EntriesOf(manifest);
    fetches_.clear();
    if (!following_) {
        // The first answer: the game runs this revision already (it booted from the tool's
        // install folder, or its own update fetched the server's content), so it is only noted.
        following_ = true;
        inUse_ = next_;
        applied_ = announced_;
        phase_ = Phase::Waiting;
        return;
    }
    for (const auto& entry : *manifest.entries) {
        auto used = inUse_.find(entry.RelativeName);
        if (used != inUse_.end() && used->second == entry.MD5) continue;
        if (!entry.RelativeName.starts_with(DEFINE::RESOURCES + "/")) continue;  // bundles only
        if (auto why = ContentSecurity::RefuseName(entry.RelativeName)) {
            engine::Log::Error("live: refused entry " + entry.RelativeName + ": " + *why);
            continue;
        }
        // The update driver's finish: CRC, digest when signed, inflation within the limit, an
        // atomic write into the downloaded copy; started on the transfer's thread as the body
        // arrives.
        Fetch fetch;
        fetch.name = entry.RelativeName;
        fetch.entry = std::make_shared<const SRCEntry>(entry);
        fetch.job = std::make_shared<FileJob>();
        fetch.job->crc = entry.crc;
        fetch.job->checkDigest = !publicKey.empty();
        fetch.job->sha256 = entry.sha256;
        fetch.job->inflateLimit = ContentSecurity::InflateLimit();
        fetch.job->savePath = SRC::Local.folder + "/" + entry.RelativeName + ".ab";
        engine::WebRequest::Options options;
        options.timeoutSeconds = 120;
        options.onBody = [job = fetch.job](std::vector<uint8_t>&& body) {
            job->bytes = std::move(body);
            FileJob::Start(job);
        };
        fetch.request = engine::WebRequest::Get(
            ContentSecurity::ContentUrl(url_, entry.RelativeName + ".ab", "live" + std::to_string(announced_)), options);
        fetches_.push_back(std::move(fetch));
    }
    phase_ = Phase::Fetching;
    FollowFetches();
}

void LiveReload::FollowFetches() {
    for (auto& f : fetches_) {
        if (!f.request->IsDone()) return;
        if (!f.request->IsSuccess()) return Fail(f.name + ": " + f.request->Error());
        if (!f.job->done) return;
        if (f.job->outcome != FileJob::Outcome::Written) return Fail(f.name + ": " + f.job->error);
    }
    Apply();
}

void LiveReload::RecordDownloads() {
    std::vector<SRCEntry> written;
    for (const Fetch& f : fetches_)
        if (f.entry && f.job && f.job->outcome == FileJob::Outcome::Written) written.push_back(*f.entry);
    if (written.empty()) return;
    // The manifest of the downloaded copy as the next boot reads it (the install's while the
    // downloaded copy has none), with the written files' entries put in; made on the disk worker
    // after the writes queued before it (an update's own manifest among them).
    const std::string local = SRC::Local.folder + "/" + DEFINE::SRCJSON;
    const std::string install = SRC::Source.folder + "/" + DEFINE::SRCJSON;
    if (SRC::Local.src && SRC::Local.src->entries) PutEntries(*SRC::Local.src->entries, written);
    ManifestDisk::Write(local, [local, install, written = std::move(written)]() -> std::string {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!engine::ReadWholeFile(local, bytes, error)) engine::ReadWholeFile(install, bytes, error);
        SRCMain manifest;
        try {
            if (!bytes.empty()) manifest = SRCMain::FromJson(QENIOSync::Decode(bytes));
        } catch (const std::exception& e) {
            // Unreadable: the written text is the old one, so the next boot checks as before.
            engine::Log::Error(std::string("live: the downloaded copy's manifest is unreadable, not updated: ") + e.what());
            return QENIOSync::Decode(bytes);
        }
        if (!manifest.entries) manifest.entries = std::make_shared<std::vector<SRCEntry>>();
        PutEntries(*manifest.entries, written);
        return manifest.ToJson();
    });
}

void LiveReload::Apply() {
    const std::string code = DEFINE::RESOURCES + "/" + DEFINE::CODE;
    std::vector<std::string> names;
    size_t modules = 0, assets = 0;
    for (const Fetch& f : fetches_) {
        const std::string bundleName = f.name.substr(f.name.rfind('/') + 1);
        if (f.name == code) {
            LuaHost& host = LuaHost::Instance();
            engine::AssetBundle* old = host.codeAB.Get();
            std::string error;
            auto archive = engine::BundleArchive::Open(f.job->savePath, 0, error);
            if (!archive) {
                engine::Log::Error("live: " + f.name + ": " + error);
                continue;
            }
            // The modules whose chunks changed, against the code bundle in use (all, when none
            // is open yet).
            std::vector<std::string> changed;
            for (const auto& e : archive->Entries()) {
                if (e.kind != engine::AssetKind::Lua) continue;
                auto fresh = archive->Payload(e);
                int32_t at = old ? old->Archive().Find(e.name, e.kind) : -1;
                if (at >= 0) {
                    auto before = old->Archive().Payload(old->Archive().Entries()[static_cast<size_t>(at)]);
                    if (std::equal(fresh.begin(), fresh.end(), before.begin(), before.end())) continue;
                }
                changed.push_back(e.name);
            }
            host.ReloadBundle();
            engine::lua::State& lua = *host.Lua;
            const std::string prefix = DEFINE::ASSETSEMMYLUASRC + "/";
            auto behaviours = engine::Scenes().FindObjectsOfType<LuaBehaviour>(true);
            for (const std::string& name : changed) {
                names.push_back(name);
                ++modules;
                const auto& entry = archive->Entries()[static_cast<size_t>(archive->Find(name, engine::AssetKind::Lua))];
                auto payload = archive->Payload(entry);
                std::string chunk(payload.begin(), payload.end());
                std::string path = name.substr(name.starts_with(prefix) ? prefix.size() : 0);
                for (const std::string& key : LoadedKeysOf(lua, path)) ReloadModule(lua, key, name + ".lua", chunk);
                for (LuaBehaviour* b : behaviours) {
                    std::string module = b->luaModule;
                    std::replace(module.begin(), module.end(), '.', '/');
                    if (module == path) b->ReloadModule(chunk);
                }
            }
            continue;
        }
        engine::AssetBundle* open = engine::AssetBundle::FindLoaded(bundleName);
        if (!open) {
            names.push_back(bundleName);  // not open: its next open reads the new file
            ++assets;
            continue;
        }
        std::string error;
        auto archive = engine::BundleArchive::Open(f.job->savePath, 0, error);
        std::vector<std::string> changed;
        if (!archive || !open->ReplaceArchive(archive, changed, error)) {
            engine::Log::Error("live: bundle " + bundleName + " not replaced: " + error);
            continue;
        }
        ResourceManager::ForgetChanged(changed);
        RebuildImagesOf(*open);
        for (auto& n : changed) names.push_back(n);
        assets += changed.size();
    }
    RecordDownloads();
    for (const auto& [name, md5] : next_) inUse_[name] = md5;
    const bool nothing = fetches_.empty();
    fetches_.clear();
    applied_ = announced_;
    phase_ = Phase::Waiting;
    if (nothing) return;  // the revision is the content already in use (the first answer, mostly)
    engine::Log::Info(fmt::format("live: revision {0} applied in {1} ms ({2} modules, {3} assets)", applied_,
                                  static_cast<int64_t>((Now() - startedAt_) * 1000 + 0.5), modules, assets));
    // A listener may start anything (even a new scene): copies, so one added meanwhile waits
    // for the next revision.
    auto listeners = Listeners();
    for (auto& listener : listeners) {
        try {
            listener(names);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("live: a change listener failed: ") + e.what());
        }
    }
}

}  // namespace Marrowby
