/*
 * Exposes the parts of the hot update that reach the network: the two update drivers, the two
 * downloaders, the zero configuration fetch and the on-demand bundle fetch. Driver state lives in
 * static C++ fields, which scripts see as table properties through the Get and Set helpers; a
 * property given only a getter has no write access. Wherever a script hands in an address,
 * RequireWebAddress is called before the value is stored or used, and a new binding that takes an
 * address needs the same step. Results come back through callbacks or through properties the
 * script polls.
 */
#include "framework/hotupdate/BindHotUpdate.h"

#include "engine/lua/Lua.h"
#include "engine/lua/ScriptAccess.h"
#include "framework/hotupdate/SRCFixer.h"
#include "framework/hotupdate/SRCFixerExt.h"
#include "framework/hotupdate/WWW2Files.h"
#include "framework/resources/SRC.h"

namespace Marrowby {

namespace {
// Static fields of the drivers as read/write properties of their tables.
template <class V>
auto Get(V* field) {
    // Captures the field's address, not its value, so each read sees the current state. This
    // relies on the field outliving the Lua binding, which holds for the static members passed
    // here. The script receives a copy of the field; if the field is a pointer, the copy leads to
    // the same object.
    return [field] { return *field; };
}
// Stores whatever the script gives, with no check of range or content. A field that needs one gets
// its own setter, as Host does below. The value is taken by copy and then moved, which spares a
// second copy of texts and functions.
template <class V>
auto Set(V* field) {
    return [field](V value) { *field = std::move(value); };
}
}  // namespace

void BindHotUpdateDrivers(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    // The counters, flags and revisions have getters only, because the driver maintains them;
    // scripts may set the folder, the tuning numbers and the callbacks. The usual order of calls
    // is NeedRevise, then Revise, then SaveSrc once the run has succeeded.
    Namespace(lua, "Marrowby.SRCFixer")
        .StaticProperty("Host", Get(&SRCFixer::Host),
                        [](const std::string& host) {
                            // Comes before the assignment so that a throw leaves the old Host in
                            // place. DownloadLoop::BeginRun copies Host, so a change made during a
                            // run does not affect that run's downloads.
                            engine::lua::RequireWebAddress("Marrowby.SRCFixer.Host", host);
                            SRCFixer::Host = host;
                        })
        .StaticProperty("Folder", Get(&SRCFixer::Folder), Set(&SRCFixer::Folder))
        .StaticProperty("Max", Get(&SRCFixer::Max), Set(&SRCFixer::Max))
        .StaticProperty("Size", Get(&SRCFixer::Size))
        .StaticProperty("downloadedOffset", Get(&SRCFixer::downloadedOffset))
        .StaticProperty("downloadingSize", Get(&SRCFixer::downloadingSize))
        .StaticProperty("allSize", Get(&SRCFixer::allSize))
        .StaticProperty("Revision", Get(&SRCFixer::Revision))
        .StaticProperty("Remote", Get(&SRCFixer::Remote))
        .StaticProperty("ExtRevision", Get(&SRCFixer::ExtRevision))
        .StaticProperty("onComplete", Get(&SRCFixer::onComplete), Set(&SRCFixer::onComplete))
        .StaticProperty("onSuccess", Get(&SRCFixer::onSuccess), Set(&SRCFixer::onSuccess))
        .StaticProperty("onError", Get(&SRCFixer::onError), Set(&SRCFixer::onError))
        .StaticProperty("isComplete", Get(&SRCFixer::isComplete))
        .StaticProperty("downloadErrorHappen", Get(&SRCFixer::downloadErrorHappen))
        .StaticProperty("extraPackageDownloadedOver", Get(&SRCFixer::extraPackageDownloadedOver))
        .StaticProperty("SavePerCount", Get(&SRCFixer::SavePerCount), Set(&SRCFixer::SavePerCount))
        .Function("SetURL",
                  [](const std::string& host) {
                      // SetURL is the second way to change the address, so it needs the same check
                      // as assigning Host.
                      engine::lua::RequireWebAddress("Marrowby.SRCFixer.SetURL", host);
                      SRCFixer::SetURL(host);
                  })
        .Doc("Sets the content server's address.", {"host"})
        .Function("NeedRevise", [](std::function<void(int32_t)> onNeed, std::optional<std::function<void()>> onNeedNot,
                                   std::optional<std::function<void()>> onFail) {
            // onNeed is required. An omitted onNeedNot or onFail arrives as an empty
            // std::function, which throws std::bad_function_call if called without a test.
            SRCFixer::NeedRevise(std::move(onNeed), onNeedNot.value_or(nullptr), onFail.value_or(nullptr));
        })
        .Doc("Checks for an update: `onNeed` gets the bytes to fetch, else `onNeedNot` or `onFail` runs.", {"onNeed", "onNeedNot", "onFail"})
        .Function("Revise", &SRCFixer::Revise)
        .Doc("Downloads the pending items.")
        .Function("GetCurOffset", &SRCFixer::GetCurOffset)
        .Doc("Bytes downloaded so far.")
        .Function("Repair", &SRCFixer::Repair)
        .Doc("Deletes the revision record so the next check starts afresh.")
        .Function("SaveSrc", &SRCFixer::SaveSrc)
        .Doc("Installs the server manifest and version (the end of a successful run).");

    // This table has no callback properties, so scripts follow the run by polling isComplete,
    // downloadErrorHappen and the size counters. CheckExtStatus has to come before Revise, as it
    // prepares what Revise downloads.
    Namespace(lua, "Marrowby.SRCFixerExt")
        .StaticProperty("ExtRevision", Get(&SRCFixerExt::ExtRevision))
        .StaticProperty("Max", Get(&SRCFixerExt::Max), Set(&SRCFixerExt::Max))
        .StaticProperty("Size", Get(&SRCFixerExt::Size))
        .StaticProperty("downloadedOffset", Get(&SRCFixerExt::downloadedOffset))
        .StaticProperty("downloadingSize", Get(&SRCFixerExt::downloadingSize))
        .StaticProperty("allSize", Get(&SRCFixerExt::allSize))
        .StaticProperty("isComplete", Get(&SRCFixerExt::isComplete))
        .StaticProperty("downloadErrorHappen", Get(&SRCFixerExt::downloadErrorHappen))
        .StaticProperty("SavePerCount", Get(&SRCFixerExt::SavePerCount), Set(&SRCFixerExt::SavePerCount))
        .Function("CheckExtStatus", [](const SRCMain& patch) { SRCFixerExt::CheckExtStatus(patch); })
        .Doc("Prepares the extension download from a check's difference.", {"patch"})
        .Function("NeedDownloadingInPlay", &SRCFixerExt::NeedDownloadingInPlay)
        .Doc("True when extension items are waiting.")
        .Function("SetPause", &SRCFixerExt::SetPause)
        .Doc("Pauses or resumes the extension download.", {"pause"})
        .Function("IsPause", &SRCFixerExt::IsPause)
        .Doc("True while paused.")
        .Function("Revise", &SRCFixerExt::Revise)
        .Doc("Downloads the extension items.")
        .Function("GetCurOffset", &SRCFixerExt::GetCurOffset)
        .Doc("Bytes of the extension downloaded so far.")
        .Function("SaveSrc", &SRCFixerExt::SaveSrc)
        .Doc("Adds the downloaded files to the local manifest and writes it.", {"copyVersionNum"});

    // No constructor is registered: Instance, Ins and GetInstance all return the one downloader,
    // looked up at each access rather than while binding. Its four callbacks are fields of that
    // shared object, so they serve all its downloads, and replacing one affects other users of the
    // downloader too.
    Class<WWW2Files, engine::Component>(lua, "Marrowby.WWW2Files")
        .StaticProperty("Instance", [] { return WWW2Files::Instance(); })
        .StaticProperty("Ins", [] { return WWW2Files::Instance(); })
        .Function("GetInstance", [] { return WWW2Files::Instance(); })
        .Doc("The downloader, made on first use.")
        .Field("OnSuccess", &WWW2Files::OnSuccess)
        .Field("OnFailed", &WWW2Files::OnFailed)
        .Field("OnSaveSuccess", &WWW2Files::OnSaveSuccess)
        .Field("OnSaveFailed", &WWW2Files::OnSaveFailed)
        .Method("StartDownLoadText",
                [](WWW2Files& w, const std::string& url, int timeout) {
                    // Wrapped only to check the address. StartDownLoadAndSave below is bound
                    // directly because it takes a revision item instead of a URL.
                    engine::lua::RequireWebAddress("Marrowby.WWW2Files:StartDownLoadText", url);
                    w.StartDownLoadText(url, timeout);
                })
        .Doc("Starts a GET of a text.", {"url", "timeout"})
        .Method("StartDownLoadAndSave", &WWW2Files::StartDownLoadAndSave)
        .Doc("Starts a GET of a bundle and saves it.", {"item", "versionCode", "timeout"})
        .Method("DownloadingCnt", &WWW2Files::DownloadingCnt)
        .Doc("Number of downloads running.")
        .Method("GetDownloadingOffset", &WWW2Files::GetDownloadingOffset)
        .Doc("Bytes received so far by the running downloads.");
    // Unlike WWW2Files, this downloader takes its callbacks with each call, so separate requests
    // do not share handlers. DownloadABIfNoExist fetches through the same instance.
    Class<WWW2FilesEx, engine::Component>(lua, "Marrowby.WWW2FilesEx")
        .StaticProperty("Instance", [] { return WWW2FilesEx::Instance(); })
        .StaticProperty("Ins", [] { return WWW2FilesEx::Instance(); })
        .Function("GetInstance", [] { return WWW2FilesEx::Instance(); })
        .Doc("The downloader, made on first use.")
        .Method("StartDownLoadText",
                [](WWW2FilesEx& w, const std::string& url, std::function<void(const std::string&)> ok,
                   std::function<void(const std::string&)> failed, int timeout) {
                    engine::lua::RequireWebAddress("Marrowby.WWW2FilesEx:StartDownLoadText", url);
                    w.StartDownLoadText(url, std::move(ok), std::move(failed), timeout);
                })
        .Doc("GETs a text; `ok` gets it, `failed` the error.", {"url", "ok", "failed", "timeout"})
        .Method("StartDownLoadBinary", [](WWW2FilesEx& w, const std::string& url, std::function<void(std::vector<uint8_t>)> ok,
                                          std::function<void(const std::string&)> failed, int timeout) {
            engine::lua::RequireWebAddress("Marrowby.WWW2FilesEx:StartDownLoadBinary", url);
            // Adapts the script's callback, which takes its bytes by value, to the downloader's
            // const reference, at the cost of copying the body. An empty `ok` is tested here, so
            // the bytes are then dropped quietly; `failed` is passed on as it came.
            w.StartDownLoadBinary(url, [ok](const std::vector<uint8_t>& bytes) { if (ok) ok(bytes); }, std::move(failed), timeout);
        })
        .Doc("GETs bytes; `ok` gets them, `failed` the error.", {"url", "ok", "failed", "timeout"});
    Namespace(lua, "Marrowby.ZERO")
        .Function("Search", [](const std::string& zeroConfigPath, std::function<void(const std::string&)> ok,
                               std::function<void(const std::string&)> failed, int timeout) {
            // Despite the parameter's name, the value goes through the same web address check as
            // the URLs above.
            engine::lua::RequireWebAddress("Marrowby.ZERO.Search", zeroConfigPath);
            ZERO::Search(zeroConfigPath, std::move(ok), std::move(failed), timeout);
        })
        .Doc("Fetches the zero configuration; `ok` gets it, `failed` the error.", {"zeroConfigPath", "ok", "failed", "timeout"});
    Namespace(lua, "Marrowby.SRC")
        .Function("DownloadABIfNoExist", [](const std::string& fullName, std::optional<std::function<void()>> ok,
                                            std::optional<std::function<void()>> fail) {
            // Needs no address check, since the script gives only an asset name and the URL is
            // built from SRCFixer::Host. Omitted callbacks become empty functions, which
            // DownloadABIfNoExist tests before calling. When the bundle is already there, or its
            // name is refused, the callback runs before this call returns. A fetched bundle named
            // "ui/main" is saved as resources/ui/main.ab under the local folder.
            SRC::DownloadABIfNoExist(fullName, ok.value_or(nullptr), fail.value_or(nullptr));
        })
        .Doc("Fetches the bundle of an asset from the content server when no copy exists.", {"fullName", "ok", "fail"});
}

}  // namespace Marrowby
