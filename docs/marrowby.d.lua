---@meta
-- Host classes as Lua scripts see them. Generated from the bindings: do not edit.
-- Regenerate: MARROWBY_WRITE_LUA_DOCS=1 build/tests/engine_tests --gtest_filter='LuaAnnotations.*'


---@class engine
engine = {}

---@param a1 any
---@return boolean
function engine.IsNull(a1) end

---@param a1 fun(): boolean
---@return engine.WaitPredicate
function engine.WaitUntil(a1) end

---@param a1 fun(): boolean
---@return engine.WaitPredicate
function engine.WaitWhile(a1) end

---@param a1 function|thread
---@param a2 engine.Object|nil
---@return integer
function engine.StartTask(a1, a2) end

---@param a1 integer
function engine.StopTask(a1) end

---@class engine.Application
---@field targetFrameRate integer
---@field neverSleep boolean
engine.Application = {}

---@class engine.Asset : engine.Object
engine.Asset = {}

---@class engine.AsyncOperation
---@field isDone boolean (read-only)
---@field progress number (read-only)
engine.AsyncOperation = {}

---@class engine.Color
---@overload fun(a1: number, a2: number, a3: number, a4: number|nil): engine.Color
---@field r number
---@field g number
---@field b number
---@field a number
---@field white engine.Color (read-only)
---@field black engine.Color (read-only)
---@field clear engine.Color (read-only)
---@operator add(engine.Color): engine.Color
---@operator sub(engine.Color): engine.Color
---@operator mul(engine.Color): engine.Color
---@operator mul(number): engine.Color
---@operator mul(engine.Color): engine.Color
engine.Color = {}

---@param a1 engine.Color
---@param a2 engine.Color
---@param a3 number
---@return engine.Color
function engine.Color.Lerp(a1, a2, a3) end

---@class engine.Component : engine.Object
---@field enabled boolean
---@field isActiveAndEnabled boolean (read-only)
---@field gameObject engine.SceneObject|nil (read-only)
---@field sceneObject engine.SceneObject|nil (read-only)
---@field transform engine.SceneObject|nil (read-only)
engine.Component = {}

---@param a1 string
---@return engine.Component|nil
function engine.Component:GetComponent(a1) end

function engine.Component:StopAllTasks() end

---@class engine.Folders
---@field install string (read-only)
---@field persistent string (read-only)
---@field temporaryCache string (read-only)
---@field applicationData string (read-only)
engine.Folders = {}

---@class engine.Image : engine.Component
---@field sprite engine.Sprite|nil
---@field color engine.Color
---@field alpha number
---@field isFading boolean (read-only)
engine.Image = {}

---@param a1 number
---@param a2 number
---@param a3 boolean
function engine.Image:CrossFadeAlpha(a1, a2, a3) end

---@enum engine.LoadSceneMode
engine.LoadSceneMode = {
    Single = 0,
    Additive = 1,
}

---@class engine.Log
engine.Log = {}

---@param a1 any
function engine.Log.Info(a1) end

---@param a1 any
function engine.Log.Warning(a1) end

---@param a1 any
function engine.Log.Error(a1) end

---@class engine.Object
---@field name string
---@field typeName string (read-only)
engine.Object = {}

---@return integer
function engine.Object:GetInstanceID() end

function engine.Object:Destroy() end

---@param a1 engine.Object|nil
function engine.Object.Destroy(a1) end

---@param a1 engine.Object|nil
function engine.Object.DestroyImmediate(a1) end

---@class engine.Quaternion
---@overload fun(a1: number, a2: number, a3: number, a4: number): engine.Quaternion
---@field x number
---@field y number
---@field z number
---@field w number
---@field eulerAngles engine.Vector3 (read-only)
---@field identity engine.Quaternion (read-only)
---@operator mul(engine.Quaternion): engine.Quaternion
---@operator mul(engine.Vector3): engine.Vector3
engine.Quaternion = {}

---@param a1 number
---@param a2 number
---@param a3 number
---@return engine.Quaternion
---@overload fun(a1: engine.Vector3): engine.Quaternion
function engine.Quaternion.Euler(a1, a2, a3) end

---@param a1 number
---@param a2 engine.Vector3
---@return engine.Quaternion
function engine.Quaternion.AngleAxis(a1, a2) end

---@param a1 engine.Quaternion
---@return engine.Quaternion
function engine.Quaternion.Inverse(a1) end

---@class engine.Rect
---@overload fun(a1: number, a2: number, a3: number, a4: number): engine.Rect
---@field x number
---@field y number
---@field width number
---@field height number
engine.Rect = {}

---@class engine.Scene : engine.Object
---@field isLoaded boolean (read-only)
---@field handle integer (read-only)
engine.Scene = {}

---@return (engine.SceneObject|nil)[]
function engine.Scene:GetRootObjects() end

---@param a1 string
---@return engine.SceneObject|nil
function engine.Scene:FindRoot(a1) end

---@class engine.SceneLoadOperation : engine.AsyncOperation
---@field sceneName string (read-only)
engine.SceneLoadOperation = {}

---@class engine.SceneManager
---@field sceneCount integer (read-only)
engine.SceneManager = {}

---@param a1 string
---@param a2 integer|nil
---@return engine.SceneLoadOperation|nil
function engine.SceneManager.LoadSceneAsync(a1, a2) end

---@param a1 engine.Scene|nil
---@return engine.SceneLoadOperation|nil
function engine.SceneManager.UnloadSceneAsync(a1) end

---@param a1 string
---@return engine.Scene|nil
function engine.SceneManager.CreateScene(a1) end

---@return engine.Scene|nil
function engine.SceneManager.GetActiveScene() end

---@param a1 engine.Scene|nil
---@return boolean
function engine.SceneManager.SetActiveScene(a1) end

---@param a1 string
---@return engine.Scene|nil
function engine.SceneManager.GetSceneByName(a1) end

---@param a1 integer
---@return engine.Scene|nil
function engine.SceneManager.GetSceneAt(a1) end

---@param a1 engine.SceneObject|nil
function engine.SceneManager.DontDestroyOnLoad(a1) end

---@class engine.SceneObject : engine.Object
---@overload fun(a1: string|nil, a2: engine.SceneObject|nil): engine.SceneObject|nil
---@field gameObject engine.SceneObject|nil (read-only)
---@field transform engine.SceneObject|nil (read-only)
---@field activeSelf boolean (read-only)
---@field activeInHierarchy boolean (read-only)
---@field parent engine.SceneObject|nil
---@field childCount integer (read-only)
---@field children (engine.SceneObject|nil)[] (read-only)
---@field siblingIndex integer
---@field root engine.SceneObject|nil (read-only)
---@field scene engine.Scene|nil (read-only)
---@field localPosition engine.Vector3
---@field localRotation engine.Quaternion
---@field localScale engine.Vector3
---@field position engine.Vector3
---@field rotation engine.Quaternion
---@field eulerAngles engine.Vector3
---@field localEulerAngles engine.Vector3
---@field lossyScale engine.Vector3 (read-only)
engine.SceneObject = {}

---@param a1 string
---@param a2 engine.SceneObject|nil
---@return engine.SceneObject|nil
function engine.SceneObject.Create(a1, a2) end

---@param a1 string
---@return engine.SceneObject|nil
function engine.SceneObject.Find(a1) end

---@param a1 boolean
function engine.SceneObject:SetActive(a1) end

---@param a1 engine.SceneObject|nil
---@param a2 boolean|nil
function engine.SceneObject:SetParent(a1, a2) end

---@param a1 integer
---@return engine.SceneObject|nil
function engine.SceneObject:GetChild(a1) end

---@param a1 string
---@return engine.SceneObject|nil
function engine.SceneObject:Find(a1) end

---@param a1 string
---@return engine.SceneObject|nil
function engine.SceneObject:FindChild(a1) end

---@param a1 string
---@return engine.Component|nil
function engine.SceneObject:GetComponent(a1) end

---@param a1 string
---@return (engine.Component|nil)[]
function engine.SceneObject:GetComponents(a1) end

---@param a1 engine.SceneObject|nil
---@return engine.SceneObject|nil
function engine.SceneObject:Clone(a1) end

function engine.SceneObject:DontDestroyOnLoad() end

---@param a1 engine.Vector3
---@return engine.Vector3
function engine.SceneObject:TransformPoint(a1) end

---@param a1 engine.Vector3
---@return engine.Vector3
function engine.SceneObject:InverseTransformPoint(a1) end

---@class engine.Sprite : engine.Asset
---@field texture engine.Texture2D|nil (read-only)
---@field rect engine.Rect (read-only)
---@field pivot engine.Vector2 (read-only)
engine.Sprite = {}

---@param a1 engine.Texture2D|nil
---@param a2 engine.Rect
---@param a3 engine.Vector2|nil
---@return engine.Sprite|nil
function engine.Sprite.Create(a1, a2, a3) end

---@class engine.Texture2D : engine.Asset
---@overload fun(a1: integer, a2: integer): engine.Texture2D|nil
---@field width integer (read-only)
---@field height integer (read-only)
engine.Texture2D = {}

---@param a1 integer
---@param a2 integer
---@return engine.Color
function engine.Texture2D:GetPixel(a1, a2) end

---@param a1 integer
---@param a2 integer
---@param a3 engine.Color
function engine.Texture2D:SetPixel(a1, a2, a3) end

---@param a1 string
---@return boolean
function engine.Texture2D:LoadImage(a1) end

---@return string
function engine.Texture2D:EncodeToPNG() end

---@class engine.Time
---@field time number (read-only)
---@field deltaTime number (read-only)
---@field unscaledTime number (read-only)
---@field unscaledDeltaTime number (read-only)
---@field fixedDeltaTime number
---@field fixedTime number (read-only)
---@field timeScale number
---@field realtimeSinceStartup number (read-only)
---@field frameCount integer (read-only)
---@field inFixedTimeStep boolean (read-only)
engine.Time = {}

---@class engine.Vector2
---@overload fun(a1: number|nil, a2: number|nil): engine.Vector2
---@field x number
---@field y number
---@field magnitude number (read-only)
---@field zero engine.Vector2 (read-only)
---@field one engine.Vector2 (read-only)
---@operator add(engine.Vector2): engine.Vector2
---@operator sub(engine.Vector2): engine.Vector2
---@operator mul(number): engine.Vector2
---@operator mul(engine.Vector2): engine.Vector2
---@operator div(number): engine.Vector2
---@operator unm: engine.Vector2
engine.Vector2 = {}

---@class engine.Vector3
---@overload fun(a1: number|nil, a2: number|nil, a3: number|nil): engine.Vector3
---@field x number
---@field y number
---@field z number
---@field magnitude number (read-only)
---@field normalized engine.Vector3 (read-only)
---@field zero engine.Vector3 (read-only)
---@field one engine.Vector3 (read-only)
---@field up engine.Vector3 (read-only)
---@field right engine.Vector3 (read-only)
---@field forward engine.Vector3 (read-only)
---@operator add(engine.Vector3): engine.Vector3
---@operator sub(engine.Vector3): engine.Vector3
---@operator mul(number): engine.Vector3
---@operator mul(engine.Vector3): engine.Vector3
---@operator div(number): engine.Vector3
---@operator unm: engine.Vector3
engine.Vector3 = {}

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@return number
function engine.Vector3.Dot(a1, a2) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@return engine.Vector3
function engine.Vector3.Cross(a1, a2) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@return number
function engine.Vector3.Distance(a1, a2) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@param a3 number
---@return engine.Vector3
function engine.Vector3.Lerp(a1, a2, a3) end

---@param a1 engine.Vector3
---@param a2 engine.Vector3
---@return engine.Vector3
function engine.Vector3.Scale(a1, a2) end

---@class engine.WaitForSeconds
---@overload fun(a1: number): engine.WaitForSeconds
---@field seconds number
engine.WaitForSeconds = {}

---@class engine.WaitForSecondsRealtime
---@overload fun(a1: number): engine.WaitForSecondsRealtime
---@field seconds number
engine.WaitForSecondsRealtime = {}

---@class engine.WaitPredicate
engine.WaitPredicate = {}

