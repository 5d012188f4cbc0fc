/*
 * Exposes the running parts of the hot update to scripts: the two fixers, the downloaders, the
 * ZERO search and the on-demand bundle fetch. The fixers are tables over static C++ fields, so
 * scripts and C++ work on the same state, and a property registered without a setter gives scripts
 * a view of progress or results. The downloaders are reached through their shared instances.
 * Wrappers pass an address through RequireWebAddress before using it and turn left-out callbacks
 * into empty functions.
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
    // The pointer is captured and read at call time, so a script sees the current value, not the
    // one from registration. The lambda returns by value, which hands out a copy. The pointer must
    // stay valid as long as the script state can call this, which holds for static fields.
    return [field] { return *field; };
}
// Pairs with Get to make a property writable; leaving it out of a StaticProperty call keeps that
// field without a setter for scripts.
template <class V>
auto Set(V* field) {
    // Taking the value by copy and moving it into the field spares a second copy for strings and
    // callbacks.
    return [field](V value) { *field = std::move(value); };
}
}  // namespace

void BindHotUpdateDrivers(engine::lua::State& lua) {
    using engine::lua::Class;
    using engine::lua::Namespace;

    // Settings and callbacks carry a setter, while sizes, offsets, manifests and completion flags
    // have a getter alone, so the driver's own bookkeeping can't be assigned from here. Host has a
    // hand-written setter because Set would store the text without the address check.
    Namespace(lua, "Marrowby.SRCFixer")
        .StaticProperty("Host", Get(&SRCFixer::Host),
                        [](const std::string& host) {
                            // The check comes before the assignment, so if it throws, the previous
                            // Host stays in place. The first argument names the property the
                            // script used.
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
                      engine::lua::RequireWebAddress("Marrowby.SRCFixer.SetURL", host);
                      SRCFixer::SetURL(host);
                  })
        .Function("NeedRevise", [](std::function<void(int32_t)> onNeed, std::optional<std::function<void()>> onNeedNot,
                                   std::optional<std::function<void()>> onFail) {
            // onNeed is required, the other two may be left out. value_or(nullptr) then yields an
            // empty std::function, which tests false; calling one unchecked would throw
            // std::bad_function_call.
            SRCFixer::NeedRevise(std::move(onNeed), onNeedNot.value_or(nullptr), onFail.value_or(nullptr));
        })
        .Function("Revise", &SRCFixer::Revise)
        .Function("GetCurOffset", &SRCFixer::GetCurOffset)
        .Function("Repair", &SRCFixer::Repair)
        .Function("SaveSrc", &SRCFixer::SaveSrc);

    // The same pattern as for SRCFixer, but over the separate static fields of SRCFixerExt:
    // setting Max or SavePerCount here doesn't change the field of the same name there.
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
        .Function("NeedDownloadingInPlay", &SRCFixerExt::NeedDownloadingInPlay)
        .Function("SetPause", &SRCFixerExt::SetPause)
        .Function("IsPause", &SRCFixerExt::IsPause)
        .Function("Revise", &SRCFixerExt::Revise)
        .Function("GetCurOffset", &SRCFixerExt::GetCurOffset)
        .Function("SaveSrc", &SRCFixerExt::SaveSrc);

    // No constructor is registered, so scripts get the object through Instance, Ins or
    // GetInstance. All three ask WWW2Files::Instance() anew on each access and keep no pointer
    // from registration time. Results are reported through the four callback fields, which belong
    // to the instance and are thus shared by its downloads.
    Class<WWW2Files, engine::Component>(lua, "Marrowby.WWW2Files")
        .StaticProperty("Instance", [] { return WWW2Files::Instance(); })
        .StaticProperty("Ins", [] { return WWW2Files::Instance(); })
        .Function("GetInstance", [] { return WWW2Files::Instance(); })
        .Field("OnSuccess", &WWW2Files::OnSuccess)
        .Field("OnFailed", &WWW2Files::OnFailed)
        .Field("OnSaveSuccess", &WWW2Files::OnSaveSuccess)
        .Field("OnSaveFailed", &WWW2Files::OnSaveFailed)
        .Method("StartDownLoadText",
                [](WWW2Files& w, const std::string& url, int timeout) {
                    engine::lua::RequireWebAddress("Marrowby.WWW2Files:StartDownLoadText", url);
                    w.StartDownLoadText(url, timeout);
                })
        .Method("StartDownLoadAndSave", &WWW2Files::StartDownLoadAndSave)
        .Method("DownloadingCnt", &WWW2Files::DownloadingCnt)
        .Method("GetDownloadingOffset", &WWW2Files::GetDownloadingOffset);
    // Unlike WWW2Files, the download calls here take their own success and failure callbacks, so
    // requests with different handlers can be started on the one instance.
    Class<WWW2FilesEx, engine::Component>(lua, "Marrowby.WWW2FilesEx")
        .StaticProperty("Instance", [] { return WWW2FilesEx::Instance(); })
        .StaticProperty("Ins", [] { return WWW2FilesEx::Instance(); })
        .Function("GetInstance", [] { return WWW2FilesEx::Instance(); })
        .Method("StartDownLoadText",
                [](WWW2FilesEx& w, const std::string& url, std::function<void(const std::string&)> ok,
                   std::function<void(const std::string&)> failed, int timeout) {
                    engine::lua::RequireWebAddress("Marrowby.WWW2FilesEx:StartDownLoadText", url);
                    w.StartDownLoadText(url, std::move(ok), std::move(failed), timeout);
                })
        .Method("StartDownLoadBinary", [](WWW2FilesEx& w, const std::string& url, std::function<void(std::vector<uint8_t>)> ok,
                                          std::function<void(const std::string&)> failed, int timeout) {
            engine::lua::RequireWebAddress("Marrowby.WWW2FilesEx:StartDownLoadBinary", url);
            // The downloader passes the bytes by const reference while the script callback takes a
            // vector by value, so this lambda bridges the two and costs one copy of the data. An
            // empty ok is skipped, since calling it would throw.
            w.StartDownLoadBinary(url, [ok](const std::vector<uint8_t>& bytes) { if (ok) ok(bytes); }, std::move(failed), timeout);
        });
    Namespace(lua, "Marrowby.ZERO")
        .Function("Search", [](const std::string& zeroConfigPath, std::function<void(const std::string&)> ok,
                               std::function<void(const std::string&)> failed, int timeout) {
            // The check runs before the search starts, and the callbacks are then moved on, so
            // they must not be used here afterwards.
            engine::lua::RequireWebAddress("Marrowby.ZERO.Search", zeroConfigPath);
            ZERO::Search(zeroConfigPath, std::move(ok), std::move(failed), timeout);
        });
    Namespace(lua, "Marrowby.SRC")
        .Function("DownloadABIfNoExist", [](const std::string& fullName, std::optional<std::function<void()>> ok,
                                            std::optional<std::function<void()>> fail) {
            // Both callbacks are optional, as DownloadABIfNoExist tests each one before calling
            // it. They can run before this call returns: a bundle that GetBundle finds reports
            // success at once, and a refused name reports failure at once. Otherwise they follow
            // the manifest lookup and the download.
            SRC::DownloadABIfNoExist(fullName, ok.value_or(nullptr), fail.value_or(nullptr));
        });
}

}  // namespace Marrowby
