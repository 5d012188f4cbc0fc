// Bundles, asset kinds, web requests and curves as scripts see them (engine.*). See docs/lua-api.md.
#include "engine/core/AnimationCurve.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/Class.h"
#include "engine/lua/ScriptAccess.h"
#include "engine/net/WebRequest.h"

namespace engine::lua {

void BindAssets(State& lua) {
    // Every kind that can be loaded, by the name of its entry in the kind table.
    Namespace kinds(lua, "engine.AssetKind");
    kinds.Constant("Any", static_cast<int>(AssetKind::Any));
    for (const AssetKindInfo* k : AssetKinds::All())
        if (k->decode) kinds.Constant(k->name, static_cast<int>(k->kind));

    Class<TextAsset, Asset>(lua, "engine.TextAsset")
        .Property("text", &TextAsset::Text)
        .Property("bytes", [](const TextAsset& t) { return std::vector<uint8_t>(t.Bytes().begin(), t.Bytes().end()); });
    Class<LuaAsset, Asset>(lua, "LuaAsset").Field("bytes", &LuaAsset::bytes);
    Class<DataAsset, Asset>(lua, "engine.DataAsset").Field("datas", &DataAsset::datas).Field("num", &DataAsset::num);
    Class<BinaryAsset, DataAsset>(lua, "BinaryAsset");
    Class<ACBAsset, DataAsset>(lua, "ACBAsset");
    Class<ACFAsset, DataAsset>(lua, "ACFAsset");
    Class<AWBAsset, DataAsset>(lua, "AWBAsset");
    Class<USMAsset, DataAsset>(lua, "USMAsset");
    Class<Template, Asset>(lua, "engine.Template")
        .Property("rootName", &Template::RootName)
        .Method("Instantiate", [](const Template& t, SceneObject* parent) { return t.Instantiate(parent); });
    Class<AssetBundleManifest, Asset>(lua, "engine.AssetBundleManifest")
        .Method("GetAllDependencies", &AssetBundleManifest::GetAllDependencies)
        .Method("GetAllAssetBundles", &AssetBundleManifest::GetAllAssetBundles);

    Class<AssetBundle, Object>(lua, "engine.AssetBundle")
        .Function("LoadFromFile", [](const std::string& path, std::optional<uint64_t> offset) {
            return AssetBundle::LoadFromFile(ScriptFilePath("engine.AssetBundle.LoadFromFile", path, FileAccess::Read),
                                             offset.value_or(0));
        })
        .Function("LoadFromFileAsync", [](const std::string& path, std::optional<uint64_t> offset) {
            return AssetBundle::LoadFromFileAsync(
                ScriptFilePath("engine.AssetBundle.LoadFromFileAsync", path, FileAccess::Read), offset.value_or(0));
        })
        .Function("UnloadAllAssetBundles", &AssetBundle::UnloadAllAssetBundles)
        .Function("GetAllLoadedAssetBundles", &AssetBundle::GetAllLoadedAssetBundles)
        .Property("bundleName", &AssetBundle::BundleName)
        .Method("Contains", [](const AssetBundle& b, const std::string& name) { return b.Contains(name); })
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("LoadAsset", [](AssetBundle& b, const std::string& name, std::optional<int> kind) {
            return b.LoadAsset(name, static_cast<AssetKind>(kind.value_or(0)));
        })
        .Method("LoadAssetAsync", [](AssetBundle& b, const std::string& name, std::optional<int> kind) {
            return b.LoadAssetAsync(name, static_cast<AssetKind>(kind.value_or(0)));
        })
        .Method("Unload", &AssetBundle::Unload);
    Class<AssetBundleCreateRequest, AsyncOperation>(lua, "engine.AssetBundleCreateRequest")
        .Property("assetBundle", &AssetBundleCreateRequest::GetAssetBundle);
    Class<AssetBundleRequest, AsyncOperation>(lua, "engine.AssetBundleRequest")
        .Property("asset", [](const AssetBundleRequest& r) { return r.GetAsset(); });
    Namespace(lua, "engine.Assets").Function("UnloadUnusedAssets", [] { return static_cast<int64_t>(Assets::UnloadUnusedAssets()); });

    using W = WebRequest;
    Class<W, AsyncOperation>(lua, "engine.WebRequest")
        .Function("Get",
                  [](std::string uri, std::optional<int> timeout) {
                      RequireWebAddress("engine.WebRequest.Get", uri);
                      return W::Get(std::move(uri), timeout.value_or(0));
                  })
        .Function("Post",
                  [](std::string uri, std::vector<uint8_t> body, std::optional<W::Headers> headers, std::optional<int> timeout) {
                      RequireWebAddress("engine.WebRequest.Post", uri);
                      return W::Post(std::move(uri), std::move(body), headers.value_or(W::Headers{}), timeout.value_or(0));
                  })
        .Function("PostForm",
                  [](std::string uri, const WebForm& form, std::optional<W::Headers> headers, std::optional<int> timeout) {
                      RequireWebAddress("engine.WebRequest.PostForm", uri);
                      return W::PostForm(std::move(uri), form.Parts(), headers.value_or(W::Headers{}), timeout.value_or(0));
                  })
        .Property("method", &W::Method)
        .Property("uri", &W::Uri)
        .Property("error", &W::Error)
        .Property("isSuccess", &W::IsSuccess)
        .Property("responseCode", &W::ResponseCode)
        .Property("data", &W::Data)
        .Property("text", &W::Text)
        .Property("downloadedBytes", &W::DownloadedBytes)
        .Property("expectedBytes", &W::ExpectedBytes)
        .Property("responseHeaders", &W::ResponseHeaders)
        .Method("GetResponseHeader", &W::GetResponseHeader)
        .Method("Abort", &W::Abort)
        .Method("OnCompleted", &W::OnCompleted);
    Class<WebForm>(lua, "engine.WebForm")
        .Constructor([] { return std::make_shared<WebForm>(); })
        .Method("AddField", &WebForm::AddField)
        .Method("AddBinaryData", [](WebForm& f, std::string name, std::vector<uint8_t> data, std::string fileName,
                                    std::optional<std::string> contentType) {
            f.AddBinaryData(std::move(name), std::move(data), std::move(fileName),
                            contentType.value_or("application/octet-stream"));
        });

    Class<Keyframe>(lua, "engine.Keyframe")
        .ByValue()
        .Constructor([](std::optional<float> t, std::optional<float> v, std::optional<float> in, std::optional<float> out) {
            return Keyframe{t.value_or(0), v.value_or(0), in.value_or(0), out.value_or(0)};
        })
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    Class<AnimationCurve>(lua, "engine.AnimationCurve")
        .Constructor([](std::optional<std::vector<Keyframe>> keys) { return AnimationCurve(keys.value_or(std::vector<Keyframe>{})); })
        .Property("keys", &AnimationCurve::Keys)
        .Property("length", [](const AnimationCurve& c) { return static_cast<int64_t>(c.Length()); })
        .Method("AddKey", [](AnimationCurve& c, float time, float value) { return c.AddKey(time, value); })
        .Method("Evaluate", &AnimationCurve::Evaluate)
        .Function("Linear", &AnimationCurve::Linear)
        .Function("EaseInOut", &AnimationCurve::EaseInOut);
}

}  // namespace engine::lua
