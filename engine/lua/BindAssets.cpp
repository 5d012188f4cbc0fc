// Bundles, asset kinds, web requests and curves as scripts see them (engine.*). See docs/lua-api.md.
#include "engine/core/AnimationCurve.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKindRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/lua/Class.h"
#include "engine/lua/ScriptAccess.h"
#include "engine/net/WebRequest.h"

namespace engine::lua {

// Registers the asset, web request and curve types with the Lua state, so scripts reach them by
// the names given here. Most entries are thin adapters: they fill in arguments a script left out,
// check or resolve a path or address, and then hand over to the C++ class. Loading runs from a
// bundle to its assets, either directly or through request objects derived from AsyncOperation.
// Kind constants come from the same table that describes the asset kinds, and scripts pass them
// back as plain integers when loading.
void BindAssets(State& lua) {
    // Every kind that can be loaded, by the name of its entry in the kind table.
    Namespace kinds(lua, "engine.AssetKind");
    // Any is registered by hand, apart from the loop below, which admits a kind by its decode
    // entry. Scripts can therefore name it whatever the table says about it.
    kinds.Constant("Any", static_cast<int>(AssetKind::Any));
    // A kind without a decode function gets no constant, so scripts see no name for something that
    // cannot be decoded. A new table entry with a decoder appears here without any change to this
    // function.
    for (const AssetKindInfo* k : AssetKinds::All())
        if (k->decode) kinds.Constant(k->name, static_cast<int>(k->kind));

    // Text is bound straight to its getter, while bytes builds a new vector from the asset's range
    // on each read. A script that needs the bytes repeatedly should keep the result in a local,
    // since every access copies the whole content again.
    Class<TextAsset, Asset>(lua, "engine.TextAsset")
        .Property("text", &TextAsset::Text)
        .Property("bytes", [](const TextAsset& t) { return std::vector<uint8_t>(t.Bytes().begin(), t.Bytes().end()); });
    // This name has no engine prefix, unlike most classes here, and the same holds for the five
    // data kinds below. Scripts use these exact strings, so adding a prefix would break them.
    Class<LuaAsset, Asset>(lua, "LuaAsset").Field("bytes", &LuaAsset::bytes);
    Class<DataAsset, Asset>(lua, "engine.DataAsset").Field("datas", &DataAsset::datas).Field("num", &DataAsset::num);
    // This class and the four after it add no members. They name DataAsset as their base, whose
    // datas and num are bound just above, and differ to scripts by type name.
    Class<BinaryAsset, DataAsset>(lua, "BinaryAsset");
    Class<ACBAsset, DataAsset>(lua, "ACBAsset");
    Class<ACFAsset, DataAsset>(lua, "ACFAsset");
    Class<AWBAsset, DataAsset>(lua, "AWBAsset");
    Class<USMAsset, DataAsset>(lua, "USMAsset");
    Class<Template, Asset>(lua, "engine.Template")
        .Property("rootName", &Template::RootName)
        .Method("Instantiate", [](const Template& t, SceneObject* parent) { return t.Instantiate(parent); })
        .Doc("Builds a live copy under `parent` (or at the root).", {"parent"});
    Class<AssetBundleManifest, Asset>(lua, "engine.AssetBundleManifest")
        .Method("GetAllDependencies", &AssetBundleManifest::GetAllDependencies)
        .Doc("All bundles `bundleName` depends on (transitively).", {"bundleName"})
        .Method("GetAllAssetBundles", &AssetBundleManifest::GetAllAssetBundles)
        .Doc("Every bundle the manifest lists, sorted by name.");

    // Functions such as LoadFromFile are called on the class and produce or list bundles, while
    // methods such as LoadAsset work on one open bundle. Both unload entries take a flag that
    // decides whether loaded assets are destroyed too.
    Class<AssetBundle, Object>(lua, "engine.AssetBundle")
        .Function("LoadFromFile", [](const std::string& path, std::optional<uint64_t> offset) {
            // The script's path goes through ScriptFilePath with read access before the bundle
            // code sees it, and only the result is opened. The first argument is the name of the
            // API entry being called, so keep it in step with the function's name. Without an
            // offset the archive is taken to start at byte 0.
            return AssetBundle::LoadFromFile(ScriptFilePath("engine.AssetBundle.LoadFromFile", path, FileAccess::Read),
                                             offset.value_or(0));
        })
        .Doc("Opens the bundle in file `path` whose archive starts at byte `offset`; none when it fails.", {"path", "offset"})
        .Function("LoadFromFileAsync", [](const std::string& path, std::optional<uint64_t> offset) {
            // The path is resolved here, on the calling thread, before the asynchronous load is
            // started. It follows the same rule as LoadFromFile, so the two entries must change
            // together.
            return AssetBundle::LoadFromFileAsync(
                ScriptFilePath("engine.AssetBundle.LoadFromFileAsync", path, FileAccess::Read), offset.value_or(0));
        })
        .Doc("Opens a bundle on a worker thread; the request gives the bundle when done.", {"path", "offset"})
        .Function("UnloadAllAssetBundles", &AssetBundle::UnloadAllAssetBundles)
        .Doc("Closes every open bundle (destroying their loaded assets when asked).", {"unloadAllObjects"})
        .Function("GetAllLoadedAssetBundles", &AssetBundle::GetAllLoadedAssetBundles)
        .Doc("Every open bundle.")
        .Property("bundleName", &AssetBundle::BundleName)
        .Method("Contains", [](const AssetBundle& b, const std::string& name) { return b.Contains(name); })
        .Doc("True when the bundle holds an asset of that name.", {"name"})
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Doc("The names of every asset in the bundle.")
        .Method("LoadAsset", [](AssetBundle& b, const std::string& name, std::optional<int> kind) {
            // The kind arrives as an optional integer and is cast as it stands; leaving it out
            // gives the kind whose value is 0. Scripts are meant to pass the constants registered
            // under engine.AssetKind, which are cast from the same enum.
            return b.LoadAsset(name, static_cast<AssetKind>(kind.value_or(0)));
        })
        .Doc("Loads an asset of the bundle by name (and kind); none when missing.", {"name", "kind"})
        .Method("LoadAssetAsync", [](AssetBundle& b, const std::string& name, std::optional<int> kind) {
            return b.LoadAssetAsync(name, static_cast<AssetKind>(kind.value_or(0)));
        })
        .Doc("Loads an asset of the bundle on a worker.", {"name", "kind"})
        .Method("Unload", &AssetBundle::Unload)
        .Doc("Closes the bundle (destroying its loaded assets when asked).", {"unloadAllLoadedObjects"});
    // This is what LoadFromFileAsync hands to scripts. Waiting comes from the AsyncOperation base,
    // and the bundle is then read from assetBundle.
    Class<AssetBundleCreateRequest, AsyncOperation>(lua, "engine.AssetBundleCreateRequest")
        .Property("assetBundle", &AssetBundleCreateRequest::GetAssetBundle);
    Class<AssetBundleRequest, AsyncOperation>(lua, "engine.AssetBundleRequest")
        .Property("asset", [](const AssetBundleRequest& r) { return r.GetAsset(); });
    // The count is cast to a signed 64-bit integer, the form in which counts are passed to Lua
    // throughout these bindings.
    Namespace(lua, "engine.Assets").Function("UnloadUnusedAssets", [] { return static_cast<int64_t>(Assets::UnloadUnusedAssets()); })
        .Doc("Frees the assets nothing refers to; gives how many.");

    using W = WebRequest;
    // The three starters share one pattern: check the address, then move the arguments into the
    // request. Progress and results are read from the returned object, which is also an
    // AsyncOperation.
    Class<W, AsyncOperation>(lua, "engine.WebRequest")
        .Function("Get",
                  [](std::string uri, std::optional<int> timeout) {
                      // The check must come before the move on the next line, because a moved-from
                      // string no longer has a dependable value. It also has to run before the
                      // request starts.
                      RequireWebAddress("engine.WebRequest.Get", uri);
                      return W::Get(std::move(uri), timeout.value_or(0));
                  })
        .Doc("Starts a GET request (http or https); wait on it or use OnCompleted.", {"uri", "timeout"})
        .Function("Post",
                  [](std::string uri, std::vector<uint8_t> body, std::optional<W::Headers> headers, std::optional<int> timeout) {
                      RequireWebAddress("engine.WebRequest.Post", uri);
                      // Missing headers become an empty set and a missing timeout becomes 0. The
                      // body is not optional, so a script that wants to send nothing passes an
                      // empty one.
                      return W::Post(std::move(uri), std::move(body), headers.value_or(W::Headers{}), timeout.value_or(0));
                  })
        .Doc("Starts a POST request with a body and headers.", {"uri", "body", "headers", "timeout"})
        .Function("PostForm",
                  [](std::string uri, const WebForm& form, std::optional<W::Headers> headers, std::optional<int> timeout) {
                      RequireWebAddress("engine.WebRequest.PostForm", uri);
                      // The form is taken by const reference and only its parts are passed on, so
                      // the script's form object is not altered by sending it.
                      return W::PostForm(std::move(uri), form.Parts(), headers.value_or(W::Headers{}), timeout.value_or(0));
                  })
        .Doc("Starts a POST request with a form body.", {"uri", "form", "headers", "timeout"})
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
        .Doc("A response header's value (empty when absent).", {"name"})
        .Method("Abort", &W::Abort)
        .Doc("Stops the request; it completes with an error.")
        .Method("OnCompleted", &W::OnCompleted)
        .Doc("Calls the function once the request is done (at once when it is done already).", {"callback"});
    // Forms are created through a shared pointer. A script fills one with AddField and
    // AddBinaryData and then gives it to PostForm.
    Class<WebForm>(lua, "engine.WebForm")
        .Constructor([] { return std::make_shared<WebForm>(); })
        .Doc("An empty form for PostForm.")
        .Method("AddField", &WebForm::AddField)
        .Doc("Adds a text field to the form.", {"name", "value"})
        .Method("AddBinaryData", [](WebForm& f, std::string name, std::vector<uint8_t> data, std::string fileName,
                                    std::optional<std::string> contentType) {
            // When no content type is given, the part is labelled application/octet-stream, the
            // general type for arbitrary binary data.
            f.AddBinaryData(std::move(name), std::move(data), std::move(fileName),
                            contentType.value_or("application/octet-stream"));
        })
        .Doc("Adds a file part to the form.", {"name", "data", "fileName", "contentType"});

    Class<Keyframe>(lua, "engine.Keyframe")
        .ByValue()
        .Constructor([](std::optional<float> t, std::optional<float> v, std::optional<float> in, std::optional<float> out) {
            // Each argument left out becomes 0. For example, a key made with only time 1 and value
            // 5 has both tangents 0, which makes the curve flat as it passes through that key.
            return Keyframe{t.value_or(0), v.value_or(0), in.value_or(0), out.value_or(0)};
        })
        .Doc("A curve key: time, value and the tangents in and out.", {"time", "value", "inTangent", "outTangent"})
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // A curve can be built from a list of keys, from none at all, which gives an empty curve to
    // fill with AddKey, or by the Linear and EaseInOut functions. Keyframe is bound before it
    // because the constructor and the keys property exchange lists of that type.
    Class<AnimationCurve>(lua, "engine.AnimationCurve")
        .Constructor([](std::optional<std::vector<Keyframe>> keys) { return AnimationCurve(keys.value_or(std::vector<Keyframe>{})); })
        .Doc("A curve through the keys (sorted by time).", {"keys"})
        .Property("keys", &AnimationCurve::Keys)
        .Property("length", [](const AnimationCurve& c) { return static_cast<int64_t>(c.Length()); })
        .Method("AddKey", [](AnimationCurve& c, float time, float value) { return c.AddKey(time, value); })
        .Doc("Inserts a key in time order; gives its index.", {"time", "value"})
        .Method("Evaluate", &AnimationCurve::Evaluate)
        .Doc("The curve's value at a time.", {"time"})
        .Function("Linear", &AnimationCurve::Linear)
        .Doc("A straight curve between two points.", {"timeStart", "valueStart", "timeEnd", "valueEnd"})
        .Function("EaseInOut", &AnimationCurve::EaseInOut)
        .Doc("An eased (smooth-step) curve between two points.", {"timeStart", "valueStart", "timeEnd", "valueEnd"});
}

}  // namespace engine::lua
